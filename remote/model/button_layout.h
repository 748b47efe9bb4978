// The content of one remote-device file (".qdv"): a 48-byte header, then the buttons in panel
// order, which is also the drawing order and the order of every search.
//
// Header: "ZCR", two version bytes (1, 0), the device kind as one byte, one 0 byte, the name as
// an archive string (at most 19 units), zero bytes up to offset 48.
#pragma once

#include "platform/classlib/collections.h"
#include "platform/classlib/cstring.h"
#include "remote/model/button_model.h"
#include "remote/model/layout_row.h"
#include "remote/model/persistent_object.h"

class CButtonVisitor;

// Device kinds.
constexpr LONG kReceiverDevice = 0;
constexpr LONG kPlayerDevice = 1;
constexpr LONG kCustomDevice = 100;

// The header's size, and the most name units it has room for.
constexpr UINT kLayoutHeaderSize = 48;
constexpr int kMaxHeaderNameUnits = 19;

class CButtonLayout : public CPersistentObject {
    DECLARE_DYNAMIC(CButtonLayout)
  public:
    // With a path: read that file when it opens (then, with `clearCodes`, drop every button's
    // codes and command name). Without one: the default layout of the kind (an unknown kind
    // stays empty).
    CButtonLayout(const CString& name, LONG kind, const CString& path, BOOL clearCodes);
    CButtonLayout(const CButtonLayout&) = delete;
    CButtonLayout& operator=(const CButtonLayout&) = delete;
    ~CButtonLayout() override = default;

    // Loading empties the layout, reads the header and the buttons up to the first incomplete
    // one, and adds the voice button when the file had none. Storing writes the whole file.
    // Either way the modified flag then tells only whether the voice button was added, and
    // IsReadInPart whether the file held more than could be read.
    void Serialize(CArchive& ar) override;
    BOOL Load(CArchive& ar) override { return LoadHeader(ar); }
    BOOL Save(CArchive& ar) override { return SaveHeader(ar); }
    BOOL LoadHeader(CArchive& ar);
    BOOL SaveHeader(CArchive& ar);

    // Appends a copy and hands the copy to `observer` when given.
    void AddButton(const CButtonModel& button, CButtonVisitor* observer);
    // Removes `button` when it is one of the stored buttons, else the first button equal to it,
    // and marks the layout modified.
    void RemoveButton(const CButtonModel* button);
    void ForEachButton(CButtonVisitor* visitor);
    // The first button with that command name (the layout is then marked modified, since the
    // caller changes it), or a shared empty button when there is none.
    CButtonModel& FindByCommandName(const CString& name);
    CButtonModel& FindByKeyName(const CString& name);
    // Binds the key to the first button of that command name; "<Empty>" unbinds it everywhere.
    void AssignHardwareKey(WORD virtualKey, const CString& commandName);

    // Default layouts.
    void BuildReceiver();
    void BuildPlayer();
    void BuildCustom();
    void AddRows(const LayoutRow* rows, int count);
    void AddFunctionKeys();
    void AddVoiceButton();

    BOOL IsModified() const { return m_modified; }
    // Whether the last load stopped before the end of its file: the file is damaged, and
    // storing this layout over it would drop what could not be read.
    BOOL IsReadInPart() const { return m_readInPart; }
    LONG GetKind() const { return m_kind; }
    const CString& GetName() const { return m_name; }
    BYTE GetVersion(int index) const { return m_version[index & 1]; }
    CList<CButtonModel>& GetButtons() { return m_buttons; }
    const CList<CButtonModel>& GetButtons() const { return m_buttons; }

  private:
    // FALSE when a button could not be read whole.
    BOOL LoadButtons(CArchive& ar);
    void ReadFile(const CString& path);

    BYTE m_version[2] = {1, 0};
    LONG m_kind;
    CString m_name;
    CList<CButtonModel> m_buttons;
    BOOL m_modified = FALSE;
    BOOL m_readInPart = FALSE;
};
