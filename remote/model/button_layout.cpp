/*
 * Loads, stores, searches and edits the ordered button list of one device. The constructor either
 * reads a file through ReadFile and Serialize or builds the default layout of a kind. Loading
 * takes the header, then the buttons, then checks for a voice button, and leaves its outcome in
 * m_modified and m_readInPart. Searches and visitors work on the stored buttons themselves, not on
 * copies.
 */
#include "remote/model/button_layout.h"

#include <cstring>

#include "platform/classlib/file.h"
#include "remote/model/archive_string.h"
#include "remote/model/button_visitor.h"
#include "remote/model/model_strings.h"
#include "remote/model/replacing_file.h"

IMPLEMENT_DYNAMIC(CButtonLayout, CPersistentObject)

namespace {

BOOL IsLayoutMagic(const BYTE* magic) {
    return std::memcmp(magic, "ZCR", 3) == 0;
}

CButtonModel& SharedEmptyButton() {
    // A function-local static gives every failed search the same object, so the returned reference
    // stays valid. It is built as not loaded.
    static CButtonModel empty(FALSE);
    return empty;
}

} // namespace

CButtonLayout::CButtonLayout(const CString& name, LONG kind, const CString& path, BOOL clearCodes)
    : m_kind(kind), m_name(name) {
    // With a path, the header's kind and name replace the arguments as far as they can be read. If
    // the file does not open, the arguments stay and the list is empty, without even a voice
    // button, since Serialize never runs.
    if (!path.IsEmpty()) {
        ReadFile(path);
        if (clearCodes) {
            for (POSITION pos = m_buttons.GetHeadPosition(); pos;)
                m_buttons.GetNext(pos).ClearCodes();
        }
        return;
    }
    switch (kind) {
    case kReceiverDevice:
        BuildReceiver();
        break;
    case kPlayerDevice:
        BuildPlayer();
        break;
    case kCustomDevice:
        BuildCustom();
        break;
    default:
        break;
    }
}

void CButtonLayout::ReadFile(const CString& path) {
    RestoreInterruptedReplace(path);
    CFile file;
    if (!file.Open(path, CFile::modeRead | CFile::shareDenyWrite))
        return;
    // Declared after `file`, so the archive is destroyed first, while its file is still open.
    CArchive ar(&file, CArchive::load, 4096);
    Serialize(ar);
}

void CButtonLayout::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        SaveHeader(ar);
        for (POSITION pos = m_buttons.GetHeadPosition(); pos;)
            m_buttons.GetNext(pos).Save(ar);
        m_modified = FALSE;
        return;
    }
    m_buttons.RemoveAll();
    // A failed header stops the load before any button is read; the list is then empty until the
    // voice button is added below.
    m_readInPart = !LoadHeader(ar) || !LoadButtons(ar);
    BOOL has_voice_button = FALSE;
    for (POSITION pos = m_buttons.GetHeadPosition(); pos && !has_voice_button;)
        has_voice_button = m_buttons.GetNext(pos).GetCommandName() == VoiceCommandName();
    m_modified = FALSE;
    if (!has_voice_button) {
        AddVoiceButton();
        m_modified = TRUE;
    }
}

BOOL CButtonLayout::LoadButtons(CArchive& ar) {
    for (;;) {
        // Tested only between records, which separates a proper end from a record cut short: one
        // stray byte here makes Load fail, and the result is FALSE.
        if (IsArchiveAtEnd(ar))
            return TRUE;
        // A new button for each record, because a stored string of length 0 leaves its target as
        // it is and a reused button would keep the previous one's text.
        CButtonModel button(FALSE);
        BOOL complete = button.Load(ar);
        if (!button.IsLoaded())
            return FALSE;
        // A button whose strings were read but whose codes broke off is still kept, with the codes
        // that arrived; loading ends after it.
        m_buttons.AddTail(button);
        if (!complete)
            return FALSE;
    }
}

BOOL CButtonLayout::LoadHeader(CArchive& ar) {
    BYTE kind = 0;
    BYTE ignored = 0;
    UINT name_bytes = 0;
    if (!ReadArchiveMagic(ar, IsLayoutMagic) || !ReadArchiveByte(ar, m_version[0]) ||
        !ReadArchiveByte(ar, m_version[1]) || !ReadArchiveByte(ar, kind))
        return FALSE;
    // The kind counts as read even when the header ends right after it.
    m_kind = kind;
    if (!ReadArchiveByte(ar, ignored) || !ReadArchiveString(ar, m_name, &name_bytes))
        return FALSE;
    // 9 bytes precede the name's text; a longer name than the header holds (a file written
    // elsewhere) leaves nothing to skip.
    UINT used = 7 + name_bytes;
    return used >= kLayoutHeaderSize || SkipArchiveBytes(ar, kLayoutHeaderSize - used);
}

BOOL CButtonLayout::SaveHeader(CArchive& ar) {
    BYTE head[7] = {'Z', 'C', 'R', m_version[0], m_version[1], static_cast<BYTE>(m_kind), 0};
    ar.Write(head, sizeof head);
    // The header has room for 19 units: a longer name is stored cut so that the buttons still
    // start at offset 48.
    CString name = m_name.Left(kMaxHeaderNameUnits);
    WriteArchiveString(ar, name);
    BYTE padding[kLayoutHeaderSize] = {};
    // The longest name takes 2 + 38 = 40 bytes, leaving 48 - 7 - 40 = 1 byte of padding, so this
    // unsigned subtraction cannot wrap as long as the cut name is measured.
    ar.Write(padding, kLayoutHeaderSize - 7 - ArchiveStringSize(name));
    return TRUE;
}

void CButtonLayout::AddButton(const CButtonModel& button, CButtonVisitor* observer) {
    m_buttons.AddTail(button);
    if (observer)
        observer->VisitButton(&m_buttons.GetTail());
}

void CButtonLayout::RemoveButton(const CButtonModel* button) {
    if (!button)
        return;
    // A stored button itself goes, not the first one equal to it: equality ignores codes, so two
    // identical buttons would otherwise lose the wrong one, and its view would keep a freed model.
    for (POSITION pos = m_buttons.GetHeadPosition(); pos;) {
        // GetNext moves `pos` on, so the position to remove has to be saved first.
        POSITION at = pos;
        if (&m_buttons.GetNext(pos) == button) {
            m_buttons.RemoveAt(at);
            m_modified = TRUE;
            return;
        }
    }
    // Reached only when the argument is not itself stored; it is then a separate copy and is
    // matched by value.
    for (POSITION pos = m_buttons.GetHeadPosition(); pos;) {
        POSITION at = pos;
        if (m_buttons.GetNext(pos) == *button) {
            m_buttons.RemoveAt(at);
            m_modified = TRUE;
            return;
        }
    }
}

void CButtonLayout::ForEachButton(CButtonVisitor* visitor) {
    if (!visitor)
        return;
    // `pos` already stands on the next button when the visitor is called.
    for (POSITION pos = m_buttons.GetHeadPosition(); pos;)
        visitor->VisitButton(&m_buttons.GetNext(pos));
}

CButtonModel& CButtonLayout::FindByCommandName(const CString& name) {
    for (POSITION pos = m_buttons.GetHeadPosition(); pos;) {
        CButtonModel& button = m_buttons.GetNext(pos);
        if (button.GetCommandName() == name) {
            // Set on a hit only; a miss returns the shared button and leaves the layout's flag
            // alone.
            m_modified = TRUE;
            return button;
        }
    }
    return SharedEmptyButton();
}

CButtonModel& CButtonLayout::FindByKeyName(const CString& name) {
    for (POSITION pos = m_buttons.GetHeadPosition(); pos;) {
        CButtonModel& button = m_buttons.GetNext(pos);
        if (button.GetKeyName() == name) {
            m_modified = TRUE;
            return button;
        }
    }
    return SharedEmptyButton();
}

void CButtonLayout::AssignHardwareKey(WORD virtualKey, const CString& commandName) {
    bool unbind = commandName == EmptyCommandName();
    for (POSITION pos = m_buttons.GetHeadPosition(); pos;) {
        CButtonModel& button = m_buttons.GetNext(pos);
        if (unbind) {
            // Unbinding goes through the whole list, since several buttons can carry the same key:
            // binding does not take it from an earlier holder. A key of 0 means none.
            if (button.GetHardwareKey() == virtualKey)
                button.SetHardwareKey(0);
        } else if (button.GetCommandName() == commandName) {
            button.SetHardwareKey(virtualKey);
            return;
        }
    }
}
