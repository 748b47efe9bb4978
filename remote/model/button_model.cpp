/*
 * Keeps one button's look, names, hardware key and codes, and handles its binary record, sending
 * and learning. Load and Save must agree on the record: 16 bytes of fixed fields, four strings,
 * then a count and the codes if there are any. Copies go through CopyFrom, so a new field needs a
 * line there, and one in operator== if it is to count for equality. Learning appends to m_codes,
 * which Send plays in list order, except that exactly two codes take turns.
 */
#include "remote/model/button_model.h"

#include <algorithm>
#include <vector>

#include "remote/model/archive_string.h"
#include "remote/model/pause_prompt.h"

IMPLEMENT_DYNAMIC(CButtonModel, CPersistentObject)

namespace {

// The fixed fields of a record with its four string lengths: S of a button without text or
// codes.
constexpr DWORD kFixedRecordSize = 24;
constexpr DWORD kMaxRecordSize = 0xFFFF;
// Four strings of this many units always fit the 16-bit record size.
constexpr int kMaxButtonStringUnits = static_cast<int>((kMaxRecordSize - kFixedRecordSize) / 8);

const wchar_t* const kFlatPrefix = L"FLAT_";

// Faces drawn in their own colour whatever the button's colour is.
bool IsFunctionFace(const CString& face) {
    static const wchar_t* const faces[] = {L"F1",      L"F2",      L"F3",      L"F4",
                                           L"F5",      L"F6",      L"FLAT_F1", L"FLAT_F2",
                                           L"FLAT_F3", L"FLAT_F4", L"FLAT_F5", L"FLAT_F6"};
    for (const wchar_t* candidate : faces) {
        if (face == candidate)
            return true;
    }
    return false;
}

void PutWord(std::vector<BYTE>& out, WORD value) {
    out.push_back(LOBYTE(value));
    out.push_back(HIBYTE(value));
}

void PutDword(std::vector<BYTE>& out, DWORD value) {
    PutWord(out, LOWORD(value));
    PutWord(out, HIWORD(value));
}

} // namespace

CButtonModel::CButtonModel(BOOL loaded) : m_loaded(loaded) {}

// The row brings no command name and no codes, so both start empty until a code is learned or
// assigned.
CButtonModel::CButtonModel(const LayoutRow& row)
    : m_loaded(TRUE), m_color(row.color), m_faceColor(row.color), m_x(row.x), m_y(row.y),
      m_kind(row.kind), m_keyName(row.keyName), m_face(row.face), m_label(row.label) {
    UpdateFaceColor();
}

CButtonModel::CButtonModel(const CButtonModel& other) : CPersistentObject(other) {
    CopyFrom(other);
}

CButtonModel& CButtonModel::operator=(const CButtonModel& other) {
    if (this != &other)
        CopyFrom(other);
    return *this;
}

// m_toggle is left out: whose turn it is among two codes belongs to the object, not to the copied
// content.
void CButtonModel::CopyFrom(const CButtonModel& other) {
    m_loaded = other.m_loaded;
    m_reserved = other.m_reserved;
    m_color = other.m_color;
    m_faceColor = other.m_faceColor;
    m_hardwareKey = other.m_hardwareKey;
    m_x = other.m_x;
    m_y = other.m_y;
    m_kind = other.m_kind;
    m_keyName = other.m_keyName;
    m_commandName = other.m_commandName;
    m_face = other.m_face;
    m_label = other.m_label;
    SetCodes(other);
}

bool operator==(const CButtonModel& a, const CButtonModel& b) {
    return a.m_loaded == b.m_loaded && a.m_reserved == b.m_reserved && a.m_color == b.m_color &&
           a.m_faceColor == b.m_faceColor && a.m_hardwareKey == b.m_hardwareKey && a.m_x == b.m_x &&
           a.m_y == b.m_y && a.m_kind == b.m_kind && a.m_keyName == b.m_keyName &&
           a.m_commandName == b.m_commandName && a.m_face == b.m_face && a.m_label == b.m_label;
}

// Failure has two grades, which the caller tells apart through IsLoaded: not loaded means the
// fields or strings broke off, while loaded with a FALSE result means only the codes are
// incomplete.
BOOL CButtonModel::Load(CArchive& ar) {
    m_loaded = FALSE;
    // Counts the bytes of the record read so far, as the record size does (16 bits).
    WORD counter = 0;
    WORD record_size = 0;
    WORD kind = 0;
    if (!ReadArchiveWord(ar, record_size))
        return FALSE;
    counter += 2;
    if (!ReadArchiveWord(ar, m_reserved))
        return FALSE;
    counter += 2;
    if (!ReadArchiveDword(ar, m_color))
        return FALSE;
    counter += 4;
    if (!ReadArchiveWord(ar, m_hardwareKey) || !ReadArchiveWord(ar, m_x) ||
        !ReadArchiveWord(ar, m_y) || !ReadArchiveWord(ar, kind))
        return FALSE;
    counter += 8;
    m_kind = kind;
    // The order has to match the `texts` array in Save, as nothing in the record names the
    // strings.
    for (CString* text : {&m_keyName, &m_commandName, &m_face, &m_label}) {
        UINT bytes = 0;
        if (!ReadArchiveString(ar, *text, &bytes))
            return FALSE;
        // `bytes` includes each string's length field, so four empty strings bring the counter
        // from 16 to 24, the size of a record without text or codes.
        counter = static_cast<WORD>(counter + bytes);
    }
    UpdateFaceColor();
    m_loaded = TRUE;

    m_codes.RemoveAll();
    // The size does not include the count field. A key name of 2 units and no codes gives a size
    // of 28, which the counter has reached here, so no count is read; codes would make the size
    // larger.
    if (counter >= record_size)
        return TRUE;
    WORD code_count = 0;
    if (!ReadArchiveWord(ar, code_count))
        return FALSE;
    for (WORD i = 0; i < code_count; ++i) {
        CIrCode code;
        // Codes read before the one that fails stay in the list.
        if (!code.Load(ar))
            return FALSE;
        m_codes.AddTail(code);
    }
    return TRUE;
}

BOOL CButtonModel::Save(CArchive& ar) {
    // The record size is 16 bits: strings are cut so that they alone always fit. The reader uses
    // the size only to tell whether codes follow and never skips by it, so a record whose codes
    // would make it wrap says 0xFFFF and still holds every code.
    CString texts[4] = {m_keyName.Left(kMaxButtonStringUnits),
                        m_commandName.Left(kMaxButtonStringUnits),
                        m_face.Left(kMaxButtonStringUnits), m_label.Left(kMaxButtonStringUnits)};
    DWORD record_size = kFixedRecordSize;
    for (const CString& text : texts)
        record_size += 2 * static_cast<DWORD>(text.GetLength());
    for (POSITION pos = m_codes.GetHeadPosition(); pos;)
        record_size += m_codes.GetNext(pos).GetRecordSize();
    // The count field is 16 bits as well: more codes than it holds cannot be stored.
    WORD stored_codes = static_cast<WORD>(std::min<INT_PTR>(m_codes.GetCount(), 0xFFFF));

    std::vector<BYTE> head;
    // Capped before the cast, because casting 65537 directly would store 1 and the reader would
    // take the record as having no codes.
    PutWord(head, static_cast<WORD>(std::min(record_size, kMaxRecordSize)));
    PutWord(head, m_reserved);
    PutDword(head, m_color);
    PutWord(head, m_hardwareKey);
    PutWord(head, m_x);
    PutWord(head, m_y);
    PutWord(head, static_cast<WORD>(m_kind));
    ar.Write(head.data(), static_cast<UINT>(head.size()));
    for (const CString& text : texts)
        WriteArchiveString(ar, text);
    // The count field is left out entirely: the reader would take a stored 0 for the start of the
    // next record.
    if (stored_codes == 0)
        return TRUE;
    BYTE count[2] = {LOBYTE(stored_codes), HIBYTE(stored_codes)};
    ar.Write(count, 2);
    POSITION pos = m_codes.GetHeadPosition();
    for (WORD i = 0; i < stored_codes; ++i)
        m_codes.GetNext(pos).Save(ar);
    return TRUE;
}

// Needs a list of exactly two codes, which Send checks; with an empty list there would be no
// position to read.
void CButtonModel::SendNextOfTwo() {
    POSITION pos = m_codes.GetHeadPosition();
    if (m_toggle == 0) {
        m_codes.GetAt(pos).Send();
        m_toggle = 1;
    } else {
        m_codes.GetNext(pos);
        m_codes.GetAt(pos).Send();
        m_toggle = 0;
    }
}

void CButtonModel::Send() {
    if (m_codes.GetCount() == 2) {
        // An odd number of turns makes successive presses differ: starting with m_toggle at 0, the
        // first press sends codes 1, 2, 1 and leaves it at 1, so the next sends 2, 1, 2.
        for (int i = 0; i < 3; ++i)
            SendNextOfTwo();
        return;
    }
    for (POSITION pos = m_codes.GetHeadPosition(); pos;)
        m_codes.GetNext(pos).Send();
}

BOOL CButtonModel::Learn() {
    // Zeroed first, so a buffer that Learn leaves unfilled has a count of 0 and reads as nothing
    // learned.
    IrCodeBuffer buffer{};
    Tarvel::GetInstance().Learn(&buffer, true);
    if (buffer.count <= 0)
        return FALSE;
    m_codes.AddTail(CIrCode(buffer));
    return TRUE;
}

BOOL CButtonModel::LearnOrPause(BOOL pausesAllowed, CPausePrompt* prompt) {
    IrCodeBuffer buffer{};
    Tarvel::GetInstance().Learn(&buffer, true);
    if (buffer.count > 0) {
        m_codes.AddTail(CIrCode(buffer));
        return TRUE;
    }
    // Only a failed learn gets here, so the prompt is never shown after a code was received.
    if (!pausesAllowed || !prompt)
        return FALSE;
    WORD milliseconds = 0;
    if (!prompt->AskForPause(milliseconds))
        return FALSE;
    // A pause is stored as a code with period and count 0 and its milliseconds in repeatStart. The
    // first two are reset because the failed learn had the same buffer.
    buffer.period = 0;
    buffer.count = 0;
    buffer.repeatStart = milliseconds;
    m_codes.AddTail(CIrCode(buffer));
    return TRUE;
}

void CButtonModel::ClearCodes() {
    m_codes.RemoveAll();
    m_commandName.Empty();
}

void CButtonModel::SetCodes(const CButtonModel& source) {
    // Without this test, RemoveAll would empty the very list that is about to be copied.
    if (&source == this)
        return;
    m_codes.RemoveAll();
    m_codes.AddTail(&source.m_codes);
}

void CButtonModel::SetSingleCode(const CString& commandName, const CIrCode& code) {
    m_codes.RemoveAll();
    m_codes.AddTail(code);
    m_commandName = commandName;
}

void CButtonModel::MoveBy(int dx, int dy) {
    // Positions are unsigned 16-bit values: 10 moved by -3 gives 7, but 2 moved by -5 wraps to
    // 65533, so callers have to keep the result in range.
    m_x = static_cast<WORD>(m_x + dx);
    m_y = static_cast<WORD>(m_y + dy);
}

void CButtonModel::SetFaceStyle(BOOL threeDimensional) {
    // The prefix is added or removed only when the style really changes, so repeated calls do not
    // stack it. "F1" and "FLAT_F1" both count as function faces, so the face colour needs no
    // update here.
    bool flat = m_face.Left(5) == kFlatPrefix;
    if (threeDimensional && flat)
        m_face = m_face.Mid(5);
    else if (!threeDimensional && !flat)
        m_face = CString(kFlatPrefix) + m_face;
}

void CButtonModel::UpdateFaceColor() {
    // Depends on m_face and m_color, so it has to run after either is set. m_color keeps the
    // button's own colour, and that is the one Save stores.
    m_faceColor = IsFunctionFace(m_face) ? 0x000000FF : m_color;
}
