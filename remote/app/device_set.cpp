/*
 * Keeps an ordered list of devices, to which loading, Add and Retain admit each name once, and
 * remembers the current one by name, so the list can be rebuilt freely. Load and Save handle only
 * the header; Serialize and LoadAll add the entries, port and rotation in the same order both
 * ways. The stored current name may match no entry after a load, Retain or RemoveAll:
 * GetCurrentName repairs it, while SelectNext and SelectPrevious refuse to move.
 */
#include "remote/app/device_set.h"

#include <cstring>

#include "remote/model/archive_string.h"

IMPLEMENT_DYNAMIC(CDeviceSet, CPersistentObject)

namespace {

constexpr WORD kShowHints = 1;
constexpr WORD kUnmapButtons = 4;

BOOL IsConfigurationMagic(const BYTE* magic) {
    return std::memcmp(magic, "QvC", 3) == 0;
}

bool IsInList(const CList<CDeviceEntry>& devices, const CString& name) {
    for (POSITION pos = devices.GetHeadPosition(); pos;) {
        if (devices.GetNext(pos).m_name == name)
            return true;
    }
    return false;
}

CDeviceEntry& SharedDefaultEntry() {
    static CDeviceEntry entry;
    return entry;
}

} // namespace

void CDeviceSet::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        Save(ar);
        for (POSITION pos = m_devices.GetHeadPosition(); pos;)
            m_devices.GetNext(pos).Save(ar);
        WriteArchiveString(ar, m_irPort);
        ar << m_buttonRotation;
        return;
    }
    m_readInPart = !LoadAll(ar) || !IsArchiveAtEnd(ar);
}

BOOL CDeviceSet::LoadAll(CArchive& ar) {
    if (!Load(ar))
        return FALSE;
    // Emptied only once the header is accepted: a file with a wrong mark or version leaves the
    // earlier entries in place.
    m_devices.RemoveAll();
    // The count is the file's own: stored entries A, B, A take three rounds and leave two in the
    // list.
    for (WORD i = 0; i < m_deviceCount; ++i) {
        CDeviceEntry entry;
        if (!entry.Load(ar))
            return FALSE;
        if (!Contains(entry.m_name))
            m_devices.AddTail(entry);
    }
    DWORD rotation = 0;
    if (!ReadArchiveString(ar, m_irPort) || !ReadArchiveDword(ar, rotation))
        return FALSE;
    m_buttonRotation = rotation;
    return TRUE;
}

BOOL CDeviceSet::Load(CArchive& ar) {
    if (!ReadArchiveMagic(ar, IsConfigurationMagic))
        return FALSE;
    // The member takes the byte before the comparison, so GetVersion tells the foreign version
    // after a refused load.
    if (!ReadArchiveByte(ar, m_version) || m_version != kVersion)
        return FALSE;
    WORD flags = 0;
    if (!ReadArchiveWord(ar, flags))
        return FALSE;
    m_showHints = (flags & kShowHints) != 0;
    m_unmapButtons = (flags & kUnmapButtons) != 0;
    return ReadArchiveWord(ar, m_deviceCount) && ReadArchiveString(ar, m_currentName);
}

BOOL CDeviceSet::Save(CArchive& ar) {
    // A set read from a file of another version is written as this program's version, which
    // its reader takes back at the next start.
    BYTE head[4] = {'Q', 'v', 'C', kVersion};
    ar.Write(head, sizeof head);
    ar << static_cast<WORD>((m_unmapButtons ? kUnmapButtons : 0) | (m_showHints ? kShowHints : 0));
    // Counted from the list, since m_deviceCount holds the number last loaded and does not follow
    // Add or Retain.
    ar << static_cast<WORD>(m_devices.GetCount());
    WriteArchiveString(ar, m_currentName);
    return TRUE;
}

POSITION CDeviceSet::FindStoredCurrent() const {
    for (POSITION pos = m_devices.GetHeadPosition(); pos;) {
        // GetNext moves pos on before the name is compared, so the entry's own position is saved
        // first.
        POSITION at = pos;
        if (m_devices.GetNext(pos).m_name == m_currentName)
            return at;
    }
    return nullptr;
}

CString CDeviceSet::GetCurrentName() {
    if (!FindStoredCurrent()) {
        if (m_devices.IsEmpty())
            m_currentName.Empty();
        else
            m_currentName = m_devices.GetHead().m_name;
    }
    return m_currentName;
}

void CDeviceSet::SetCurrentName(const CString& name) {
    if (Contains(name))
        m_currentName = name;
}

CDeviceEntry& CDeviceSet::GetCurrentEntry() {
    CString name = GetCurrentName();
    for (POSITION pos = m_devices.GetHeadPosition(); pos;) {
        CDeviceEntry& entry = m_devices.GetNext(pos);
        if (entry.m_name == name)
            return entry;
    }
    return SharedDefaultEntry();
}

BOOL CDeviceSet::Contains(const CString& name) const {
    return IsInList(m_devices, name);
}

void CDeviceSet::Add(const CString& name) {
    if (!Contains(name))
        m_devices.AddTail(CDeviceEntry(name));
}

void CDeviceSet::Retain(const CStringArray& names) {
    // Built apart because the old entries must last until every name is looked up. With A and B in
    // the set, the names B, C, B give the old B, then a fresh C.
    CList<CDeviceEntry> kept;
    for (INT_PTR i = 0; i < names.GetSize(); ++i) {
        if (IsInList(kept, names[i]))
            continue;
        CDeviceEntry entry(names[i]);
        for (POSITION pos = m_devices.GetHeadPosition(); pos;) {
            const CDeviceEntry& old = m_devices.GetNext(pos);
            if (old.m_name == names[i]) {
                entry = old;
                break;
            }
        }
        kept.AddTail(entry);
    }
    m_devices.RemoveAll();
    for (POSITION pos = kept.GetHeadPosition(); pos;)
        m_devices.AddTail(kept.GetNext(pos));
}

void CDeviceSet::ForEach(CDeviceEntryVisitor* visitor) const {
    if (!visitor)
        return;
    for (POSITION pos = m_devices.GetHeadPosition(); pos;) {
        // The visitor sees a copy that lasts only for its call, so it must not keep the reference.
        CDeviceEntry copy = m_devices.GetNext(pos);
        visitor->VisitDevice(copy);
    }
}

BOOL CDeviceSet::SelectNext() {
    POSITION at = FindStoredCurrent();
    if (!at)
        return FALSE;
    // Called only to step: past the tail it leaves null, which then selects the head. In A, B, C,
    // the one after C is A.
    m_devices.GetNext(at);
    m_currentName = (at ? m_devices.GetAt(at) : m_devices.GetHead()).m_name;
    return TRUE;
}

BOOL CDeviceSet::SelectPrevious() {
    POSITION at = FindStoredCurrent();
    if (!at)
        return FALSE;
    // Stepping back from the head leaves null, which selects the tail: before A comes C.
    m_devices.GetPrev(at);
    m_currentName = (at ? m_devices.GetAt(at) : m_devices.GetTail()).m_name;
    return TRUE;
}
