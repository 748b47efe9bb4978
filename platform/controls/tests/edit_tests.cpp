/*
 * Exercises the edit control with the keys, stylus and messages it gets in use: typing, selecting,
 * clipboard, undo, limits, wrapping and its disabled look. Most tests make a field on the
 * fixture's dialog, act on it, and compare its text, its selection or the commands the host
 * recorded. Where notifications are counted, host.events is cleared after the set-up so that
 * earlier ones do not count. The last test makes dialogs of its own and judges by the pixels on
 * the screen, for combo boxes too.
 */
#include <algorithm>
#include <cstring>
#include <tuple>
#include <utility>

#include "platform/controls/tests/control_fixture.h"
#include "platform/user/dialogs/dialogs.h"
#include "platform/user/keys.h"

namespace handheld::controls::test {
namespace {

class Edits : public ControlTest {
  protected:
    // Reads both ends through pointers, as the message's return value has only 16 bits for each.
    std::pair<DWORD, DWORD> selection(HWND e) {
        DWORD lo = 0, hi = 0;
        SendMessageW(e, EM_GETSEL, reinterpret_cast<WPARAM>(&lo), reinterpret_cast<LPARAM>(&hi));
        return {lo, hi};
    }
};

TEST_F(Edits, TypingBackspaceAndNotificationsInOrder) {
    HWND e = make(WC_EDIT, L"", WS_BORDER, {10, 10, 200, 30}, 5);
    driver.run_until_idle();
    tap(e, 5, 5);
    // The tap gave the field the focus; its notification is dropped here so that only the edits
    // are counted.
    host.events.clear();
    type(L"Tv 2");
    EXPECT_EQ(text_of(e), L"Tv 2");
    driver.press_key(VK_BACK);
    EXPECT_EQ(text_of(e), L"Tv ");
    // Each change: EN_UPDATE before EN_CHANGE.
    auto codes = host.codes(WM_COMMAND);
    // Four characters and one backspace are five changes with two codes each. Shift for the
    // capital adds none.
    ASSERT_EQ(codes.size(), 10u);
    for (size_t i = 0; i < codes.size(); i += 2) {
        EXPECT_EQ(codes[i], EN_UPDATE);
        EXPECT_EQ(codes[i + 1], EN_CHANGE);
    }
}

TEST_F(Edits, ShiftArrowsSelectAndTypingReplacesTheSelection) {
    HWND e = make(WC_EDIT, L"power", WS_BORDER, {10, 10, 200, 30}, 5);
    SetFocus(e);
    // Equal ends select nothing and put the caret after the last letter; two steps left with Shift
    // then reach 3.
    SendMessageW(e, EM_SETSEL, 5, 5);
    press_with(VK_SHIFT, VK_LEFT);
    press_with(VK_SHIFT, VK_LEFT);
    EXPECT_EQ(selection(e), (std::pair<DWORD, DWORD>{3, 5}));
    // Replaces the selected "er".
    type(L"x");
    EXPECT_EQ(text_of(e), L"powx");
    driver.press_key(VK_HOME);
    press_with(VK_SHIFT, VK_END);
    EXPECT_EQ(selection(e), (std::pair<DWORD, DWORD>{0, 4}));
    driver.press_key(VK_DELETE);
    EXPECT_EQ(text_of(e), L"");
}

TEST_F(Edits, ClipboardRoundTripThroughKeysAndMessages) {
    HWND from = make(WC_EDIT, L"Volume up", WS_BORDER, {10, 10, 200, 30}, 5);
    HWND to = make(WC_EDIT, L"", WS_BORDER, {10, 40, 200, 60}, 6);
    SetFocus(from);
    // The end is exclusive: 0 to 6 is "Volume".
    SendMessageW(from, EM_SETSEL, 0, 6);
    press_with(VK_CONTROL, 'C');
    EXPECT_EQ(clipboard::text(), L"Volume");
    EXPECT_EQ(text_of(from), L"Volume up") << "Ctrl+C types nothing";
    SetFocus(to);
    press_with(VK_CONTROL, 'V');
    // The first paste leaves the caret behind what it put in, so the second goes after it.
    press_with(VK_CONTROL, 'V');
    EXPECT_EQ(text_of(to), L"VolumeVolume");
    // An end of -1 means the end of the text, so " up" is selected.
    SendMessageW(from, EM_SETSEL, 6, -1);
    SendMessageW(from, WM_CUT, 0, 0);
    EXPECT_EQ(text_of(from), L"Volume");
    EXPECT_EQ(clipboard::text(), L" up");
    // Undo brings the cut text back into the field.
    SendMessageW(from, WM_UNDO, 0, 0);
    EXPECT_EQ(text_of(from), L"Volume up");
    SendMessageW(from, EM_SETSEL, 0, -1);
    SendMessageW(from, WM_CLEAR, 0, 0);
    EXPECT_EQ(text_of(from), L"");
    EXPECT_EQ(clipboard::text(), L" up") << "clear leaves the clipboard";
}

TEST_F(Edits, PasteIntoASingleLineStopsAtTheLineBreak) {
    HWND e = make(WC_EDIT, L"", WS_BORDER, {10, 10, 200, 30}, 5);
    clipboard::set_text(L"first\r\nsecond");
    SendMessageW(e, WM_PASTE, 0, 0);
    EXPECT_EQ(text_of(e), L"first");
}

TEST_F(Edits, NumberOnlyReadOnlyAndLimit) {
    HWND number = make(WC_EDIT, L"", WS_BORDER | ES_NUMBER, {10, 10, 100, 30}, 5);
    HWND locked = make(WC_EDIT, L"fixed", WS_BORDER | ES_READONLY, {10, 40, 100, 60}, 6);
    SetFocus(number);
    type(L"3a7");
    // The letter is dropped and the digits around it stay.
    EXPECT_EQ(text_of(number), L"37");
    // With "37" in the field there is room for one more: the first 9 goes in, the second is
    // refused and gives the one EN_MAXTEXT.
    SendMessageW(number, EM_LIMITTEXT, 3, 0);
    host.events.clear();
    type(L"99");
    EXPECT_EQ(text_of(number), L"379");
    EXPECT_EQ(host.count(WM_COMMAND, EN_MAXTEXT), 1);
    SetFocus(locked);
    type(L"x");
    // Backspace is tried too, as it changes text without typing a character.
    driver.press_key(VK_BACK);
    EXPECT_EQ(text_of(locked), L"fixed");
    SendMessageW(locked, EM_SETSEL, 0, -1);
    SendMessageW(locked, WM_COPY, 0, 0);
    EXPECT_EQ(clipboard::text(), L"fixed") << "a read-only field still copies";
}

TEST_F(Edits, StylusDragSelectsAndFocusNotifies) {
    HWND e = make(WC_EDIT, L"abcdefghij", WS_BORDER, {10, 10, 200, 30}, 5);
    driver.run_until_idle();
    host.events.clear();
    // From before the first letter to right of the last, so all ten are selected.
    POINT from = at(e, 2, 8), to = at(e, 190, 8);
    driver.drag(from, to);
    EXPECT_EQ(selection(e), (std::pair<DWORD, DWORD>{0, 10}));
    EXPECT_EQ(host.count(WM_COMMAND, EN_SETFOCUS), 1);
    // Moving the focus to the dialog is what makes the field report its loss.
    SetFocus(dialog);
    EXPECT_EQ(host.count(WM_COMMAND, EN_KILLFOCUS), 1);
}

TEST_F(Edits, MultiLineWrapsCountsLinesAndScrollsToTheCaret) {
    HWND e = make(WC_EDIT, L"", ES_MULTILINE | WS_VSCROLL | WS_BORDER, {10, 10, 110, 60}, 5);
    std::wstring text = L"one two three four five six seven eight nine ten\r\neleven";
    SetWindowTextW(e, text.c_str());
    LRESULT lines = SendMessageW(e, EM_GETLINECOUNT, 0, 0);
    EXPECT_GT(lines, 3) << "long text wraps in a narrow field";
    // "eleven" follows the only hard break and is short, so it is the last line. Its index counts
    // the break's two characters, as find does.
    EXPECT_EQ(SendMessageW(e, EM_LINEINDEX, static_cast<WPARAM>(lines - 1), 0),
              static_cast<LRESULT>(text.find(L"eleven")));
    // Putting the caret at the end must scroll the field, which is too low for all lines, so its
    // first visible line is no longer 0.
    SendMessageW(e, EM_SETSEL, static_cast<WPARAM>(text.size()), static_cast<LPARAM>(text.size()));
    EXPECT_GT(SendMessageW(e, EM_GETFIRSTVISIBLELINE, 0, 0), 0);
    SetFocus(e);
    driver.press_key(VK_RETURN);
    // The caret still stands at the end, so the break is added there.
    EXPECT_EQ(text_of(e), text + L"\r\n") << "Enter breaks the line in a multi-line field";
}

// Labels on the dialog's white, as the class library's dialogs give them.
INT_PTR CALLBACK WhiteLabelsDialog(HWND, UINT msg, WPARAM wp, LPARAM) {
    // FALSE leaves a message to the dialog's default handling. For the colour messages a dialog
    // procedure returns the brush itself.
    if (msg != WM_CTLCOLORSTATIC)
        return FALSE;
    SetTextColor(reinterpret_cast<HDC>(wp), GetSysColor(COLOR_WINDOWTEXT));
    return reinterpret_cast<INT_PTR>(GetSysColorBrush(COLOR_WINDOW));
}

// A disabled field shows grey text on the face grey, also in a dialog that gives its labels
// white; enabled again, dark text on white. Combo boxes of every kind grey their field as an edit
// does (one made without a kind drops a list).
TEST_F(Edits, ADisabledFieldIsGreyInADialog) {
    struct Field {
        const char* name;
        const wchar_t* cls;
        DWORD style;
    } fields[] = {
        {"edit", WC_EDIT, WS_BORDER},
        {"combo box without a kind", WC_COMBOBOX, WS_VSCROLL},
        {"drop-down list", WC_COMBOBOX, WS_BORDER | CBS_DROPDOWNLIST},
        {"drop-down", WC_COMBOBOX, WS_BORDER | CBS_DROPDOWN},
    };
    // A template without controls: the three zero words after the header stand for no menu, the
    // standard dialog class and an empty title.
    std::vector<WORD> empty(sizeof(DLGTEMPLATE) / sizeof(WORD) + 3, 0);
    DLGTEMPLATE header{};
    header.style = WS_POPUP | WS_VISIBLE;
    std::memcpy(empty.data(), &header, sizeof header);
    for (const Field& field : fields) {
        SCOPED_TRACE(field.name);
        HWND page =
            CreateDialogIndirectParamW(nullptr, reinterpret_cast<const DLGTEMPLATE*>(empty.data()),
                                       nullptr, WhiteLabelsDialog, 0);
        ASSERT_NE(page, nullptr);
        // The template gives no size, so the page gets its place here, in pixels.
        MoveWindow(page, 0, 30, 240, 200, TRUE);
        // A combo box's height includes its dropped list, hence 120 where the edit has 20.
        HWND e = CreateWindowExW(
            0, field.cls, L"MMMM", WS_CHILD | WS_VISIBLE | WS_DISABLED | field.style, 10, 10, 190,
            field.cls == std::wstring(WC_EDIT) ? 20 : 120, page, nullptr, nullptr, nullptr);
        // The combo box gets the text to show from a selected item.
        if (field.cls != std::wstring(WC_EDIT)) {
            SendMessageW(e, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(L"MMMM"));
            SendMessageW(e, CB_SETCURSEL, 0, 0);
        }
        driver.run_until_idle();
        auto darkest_and_filled = [&](COLORREF background) {
            // The field inside any frame of its own, without a combo box's button.
            RECT r{};
            GetClientRect(e, &r);
            InflateRect(&r, -1, -1);
            if (field.cls != std::wstring(WC_EDIT))
                r.right -= 13;
            // The two corners are mapped as two points, because the pixels are read in screen
            // coordinates.
            MapWindowPoints(e, nullptr, reinterpret_cast<POINT*>(&r), 2);
            const auto screen = driver.screen();
            int darkest = 255, filled = 0;
            const int area = (r.right - r.left) * (r.bottom - r.top);
            for (int y = r.top; y < r.bottom; ++y) {
                for (int x = r.left; x < r.right; ++x) {
                    COLORREF c = screen.at(x, y);
                    // Takes the smallest of the three channels over all pixels, so ink of any dark
                    // colour brings it down.
                    darkest = std::min<int>(darkest,
                                            std::min({GetRValue(c), GetGValue(c), GetBValue(c)}));
                    // Counts exact matches only; pixels of the letters and their edges do not
                    // count as background.
                    filled += c == background;
                }
            }
            // Whether the colour fills most of the field.
            return std::pair{darkest, filled * 2 > area};
        };
        auto [darkest, filled] = darkest_and_filled(GetSysColor(COLOR_BTNFACE));
        EXPECT_TRUE(filled) << "the face grey behind the text";
        EXPECT_GE(darkest, GetRValue(GetSysColor(COLOR_GRAYTEXT))) << "no ink darker than grey";
        // Together with the check before it this sets a range: ink is there, but none darker than
        // the grey text colour. The red channel stands for the whole colour, as it does in a grey.
        EXPECT_LT(darkest, GetRValue(GetSysColor(COLOR_BTNFACE))) << "the text is shown";
        EnableWindow(e, TRUE);
        driver.run_until_idle();
        // Measures the same control again after enabling it, now against the window colour.
        std::tie(darkest, filled) = darkest_and_filled(GetSysColor(COLOR_WINDOW));
        EXPECT_TRUE(filled) << "white behind the text";
        EXPECT_LT(darkest, 64) << "dark text";
        // Takes the field with it, so that the next kind is measured on a page of its own.
        DestroyWindow(page);
    }
}

} // namespace
} // namespace handheld::controls::test
