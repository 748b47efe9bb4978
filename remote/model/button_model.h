// One button of a remote device: its place on the panel, colour, face and label bitmap names,
// hardware key, voice command name and its list of codes and pauses.
//
// Record in a device file: 16-bit record size S (24 + 2 × the units of the four strings + the
// code records; S counts itself but not the code count), reserved, colour, hardware key, x, y,
// kind (16 bits), key name, command name, face, label; then, only when there are codes, the
// 16-bit code count and the code records.
#pragma once

#include "platform/classlib/collections.h"
#include "platform/classlib/cstring.h"
#include "remote/model/ir_code.h"
#include "remote/model/layout_row.h"
#include "remote/model/persistent_object.h"

class CPausePrompt;

// Button kinds: drawn on the main panel, or on the function-key panel.
constexpr LONG kMainButton = 0;
constexpr LONG kFunctionKeyButton = 1;

class CButtonModel : public CPersistentObject {
    DECLARE_DYNAMIC(CButtonModel)
  public:
    explicit CButtonModel(BOOL loaded = FALSE);
    explicit CButtonModel(const LayoutRow& row);
    // Copies every stored member and the codes; the toggle starts afresh.
    CButtonModel(const CButtonModel& other);
    CButtonModel& operator=(const CButtonModel& other);
    ~CButtonModel() override = default;

    // Equal when all stored members but the codes are equal.
    friend bool operator==(const CButtonModel& a, const CButtonModel& b);

    // Reads one record. IsLoaded() tells whether the button itself was read whole; the result
    // is false when loading must stop here (a short read anywhere, or a damaged code, whose
    // button then keeps the codes read before it).
    BOOL Load(CArchive& ar) override;
    BOOL Save(CArchive& ar) override;

    // Sends the codes: each once in order, or, with exactly two codes, three sends that
    // alternate between them from where the previous press stopped.
    void Send();
    // Learns one code from the driver and appends it; false (button unchanged) when nothing
    // was received.
    BOOL Learn();
    // Learns one code; when nothing comes and pauses are allowed, asks `prompt` for a pause and
    // appends that instead.
    BOOL LearnOrPause(BOOL pausesAllowed, CPausePrompt* prompt);
    // Removes the codes and the command name.
    void ClearCodes();
    // Takes copies of the source's codes in place of its own; the command name stays.
    void SetCodes(const CButtonModel& source);
    void SetSingleCode(const CString& commandName, const CIrCode& code);
    void AddCode(const CIrCode& code) { m_codes.AddTail(code); }
    void MoveBy(int dx, int dy);
    // True takes the "FLAT_" prefix off the face; false puts it in front.
    void SetFaceStyle(BOOL threeDimensional);
    void UpdateFaceColor();

    BOOL IsLoaded() const { return m_loaded; }
    WORD GetReserved() const { return m_reserved; }
    COLORREF GetColor() const { return m_color; }
    void SetColor(COLORREF color) { m_color = color; }
    COLORREF GetFaceColor() const { return m_faceColor; }
    WORD GetHardwareKey() const { return m_hardwareKey; }
    void SetHardwareKey(WORD key) { m_hardwareKey = key; }
    WORD GetX() const { return m_x; }
    WORD GetY() const { return m_y; }
    void SetPosition(WORD x, WORD y) {
        m_x = x;
        m_y = y;
    }
    LONG GetKind() const { return m_kind; }
    void SetKind(LONG kind) { m_kind = kind; }
    const CString& GetKeyName() const { return m_keyName; }
    void SetKeyName(const CString& name) { m_keyName = name; }
    const CString& GetCommandName() const { return m_commandName; }
    void SetCommandName(const CString& name) { m_commandName = name; }
    const CString& GetFace() const { return m_face; }
    void SetFace(const CString& face) { m_face = face; }
    const CString& GetLabel() const { return m_label; }
    void SetLabel(const CString& label) { m_label = label; }

    INT_PTR GetCodeCount() const { return m_codes.GetCount(); }
    const CList<CIrCode>& GetCodes() const { return m_codes; }

  private:
    void CopyFrom(const CButtonModel& other);
    void SendNextOfTwo();

    BOOL m_loaded;
    WORD m_reserved = 0;
    COLORREF m_color = 0;
    COLORREF m_faceColor = 0;
    WORD m_hardwareKey = 0;
    WORD m_x = 0;
    WORD m_y = 0;
    LONG m_kind = -1;
    CString m_keyName;
    CString m_commandName;
    CString m_face;
    CString m_label;
    int m_toggle = 0;
    CList<CIrCode> m_codes;
};
