// Helpers that address a dialog's controls by id, and dialog units.
#include <cstdio>
#include <cwchar>
#include <mutex>
#include <optional>
#include <string>

#include "platform/kernel/last_error.h"
#include "platform/kernel/lock_probe.h"
#include "platform/kernel/suspension.h"
#include "platform/user/dialogs/dialog_state.h"

using namespace handheld::dialogs;

namespace {

constexpr UINT kGetCheck = 0x00F0; // BM_GETCHECK
constexpr UINT kSetCheck = 0x00F1; // BM_SETCHECK

// The last error is set here so that callers can return a plain FALSE or 0 and still let their own
// caller tell a missing control from a control whose real answer is 0.
HWND item_or_fail(HWND dialog, int id) {
    HWND item = GetDlgItem(dialog, id);
    if (!item)
        SetLastError(ERROR_CONTROL_ID_NOT_FOUND);
    return item;
}

// Measured at the first call under a kernel lock, not a function-local static's guard: a thread
// suspended inside that call stops only once it lets go, so no other caller waits for its resume.
constinit handheld::KernelMutex system_units_lock;
// Empty until the first measurement, then never changed. Read and written only with
// system_units_lock held.
constinit std::optional<SIZE> system_units;

// Returns a copy made while the lock is held. Callers that arrive together during the first
// measurement wait on the lock and then find the value filled in, so the font is measured once.
SIZE system_base_units() {
    std::lock_guard guard(system_units_lock);
    if (!system_units) {
        const SIZE units = base_units_of(nullptr);
        handheld::lock_probe::inside(handheld::lock_probe::Table::dialog_base_units);
        system_units = units;
    }
    return *system_units;
}

} // namespace

BOOL SetDlgItemTextW(HWND dialog, int id, LPCWSTR text) {
    HWND item = item_or_fail(dialog, id);
    return item ? SetWindowTextW(item, text) : FALSE;
}

// When the control is missing, the buffer is still made an empty string, so a caller that ignores
// the return value does not read leftover text. A null buffer or a count of 0 or less is left
// alone in that case.
UINT GetDlgItemTextW(HWND dialog, int id, LPWSTR buffer, int count) {
    HWND item = item_or_fail(dialog, id);
    if (!item) {
        if (buffer && count > 0)
            buffer[0] = 0;
        return 0;
    }
    return static_cast<UINT>(GetWindowTextW(item, buffer, count));
}

BOOL SetDlgItemInt(HWND dialog, int id, UINT value, BOOL is_signed) {
    // The longest result is "-2147483648", 11 characters and a terminator, so 16 is enough. The
    // value 0xFFFFFFFF becomes "-1" when signed and "4294967295" when not.
    wchar_t text[16];
    if (is_signed)
        std::swprintf(text, 16, L"%d", static_cast<int>(value));
    else
        std::swprintf(text, 16, L"%u", value);
    return SetDlgItemTextW(dialog, id, text);
}

// Parses the control's whole text as one decimal number. A return of 0 can be a real zero or a
// failure, and only *translated tells them apart. It is therefore cleared before anything can fail
// and set to TRUE only on the two successful returns.
UINT GetDlgItemInt(HWND dialog, int id, BOOL* translated, BOOL is_signed) {
    if (translated)
        *translated = FALSE;
    HWND item = item_or_fail(dialog, id);
    if (!item)
        return 0;
    int length = GetWindowTextLengthW(item);
    // One extra place is needed for the terminator that GetWindowTextW writes. The resize below
    // cuts it off again, so that the final check against text.size() sees only real characters.
    std::wstring text(static_cast<size_t>(length) + 1, L'\0');
    GetWindowTextW(item, text.data(), length + 1);
    text.resize(static_cast<size_t>(length));
    // Blanks around the number are allowed; anything else, or a value that does not fit,
    // is no number.
    size_t i = 0;
    while (i < text.size() && text[i] == L' ')
        ++i;
    bool negative = false;
    // A sign is consumed only for signed reads. Unsigned "-5" stops at the minus with no digits
    // read and is rejected below.
    if (is_signed && i < text.size() && (text[i] == L'-' || text[i] == L'+'))
        negative = text[i++] == L'-';
    size_t digits_start = i;
    unsigned long long value = 0;
    while (i < text.size() && text[i] >= L'0' && text[i] <= L'9') {
        value = value * 10 + static_cast<unsigned>(text[i] - L'0');
        // Checked after each digit, not at the end: value is at most 0xFFFFFFFF before the next
        // step, so value * 10 + 9 always fits in 64 bits and a very long row of digits cannot wrap
        // round to a small number.
        if (value > 0xFFFFFFFFull)
            return 0;
        ++i;
    }
    while (i < text.size() && text[i] == L' ')
        ++i;
    // Rejects text without digits, such as "" or "-", and text with something left over, such as
    // "12a" or "1 2".
    if (i == digits_start || i != text.size())
        return 0;
    if (is_signed) {
        // The negative side reaches one further than the positive: "-2147483648" is accepted,
        // while "2147483648" is refused.
        if ((!negative && value > 0x7FFFFFFFull) || (negative && value > 0x80000000ull))
            return 0;
        long long v = negative ? -static_cast<long long>(value) : static_cast<long long>(value);
        if (translated)
            *translated = TRUE;
        return static_cast<UINT>(static_cast<int>(v));
    }
    if (translated)
        *translated = TRUE;
    return static_cast<UINT>(value);
}

// TRUE means that the control exists and was sent the message; the control's answer is not looked
// at.
BOOL CheckDlgButton(HWND dialog, int id, UINT check) {
    HWND item = item_or_fail(dialog, id);
    if (!item)
        return FALSE;
    SendMessageW(item, kSetCheck, check, 0);
    return TRUE;
}

UINT IsDlgButtonChecked(HWND dialog, int id) {
    HWND item = item_or_fail(dialog, id);
    return item ? static_cast<UINT>(SendMessageW(item, kGetCheck, 0, 0)) : 0;
}

// Walks every id from first to last, setting the one equal to check and clearing the others. Ids
// without a control are skipped. With 10, 12 and 11, button 11 is set and 10 and 12 are cleared; a
// check outside the range clears them all.
BOOL CheckRadioButton(HWND dialog, int first, int last, int check) {
    if (first > last)
        return FALSE;
    for (int id = first; id <= last; ++id) {
        if (HWND item = GetDlgItem(dialog, id))
            SendMessageW(item, kSetCheck, id == check ? 1 : 0, 0);
    }
    return TRUE;
}

LRESULT SendDlgItemMessageW(HWND dialog, int id, UINT msg, WPARAM wp, LPARAM lp) {
    HWND item = item_or_fail(dialog, id);
    return item ? SendMessageW(item, msg, wp, lp) : 0;
}

LONG GetDialogBaseUnits() {
    const SIZE units = system_base_units();
    // The width goes in the low word and the height in the high word: 7 by 16 pixels gives
    // 0x00100007.
    return static_cast<LONG>(MAKELONG(static_cast<WORD>(units.cx), static_cast<WORD>(units.cy)));
}

BOOL MapDialogRect(HWND dialog, LPRECT rect) {
    auto state = state_of(dialog);
    if (!state || !rect) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    // These are the units kept for this dialog, not the system font's from GetDialogBaseUnits.
    // Horizontal values count quarters of the character width and vertical ones eighths of the
    // height. With units of 6 by 13, a left of 10 becomes 60 / 4 = 15 and a top of 10 becomes 130
    // / 8 = 16.25, rounded to 16.
    SIZE u = state->base_units;
    rect->left = mul_div(rect->left, u.cx, 4);
    rect->right = mul_div(rect->right, u.cx, 4);
    rect->top = mul_div(rect->top, u.cy, 8);
    rect->bottom = mul_div(rect->bottom, u.cy, 8);
    return TRUE;
}
