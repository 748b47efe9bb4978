// The frames of bordered controls and of combo boxes on screen: drawn when the dialog that holds
// them is shown after they were made, kept when the dialog paints over them again, and the
// combo box's own frame and field width.
#include "platform/controls/tests/control_fixture.h"

namespace handheld::controls::test {
namespace {

constexpr COLORREF kBlack = RGB(0, 0, 0);

class Frames : public ControlTest {
  protected:
    // The pixels in the middle of each edge of the control's window rectangle.
    std::vector<COLORREF> edge_middles(HWND control) {
        RECT r{};
        GetWindowRect(control, &r);
        auto shot = driver.screen();
        int mx = (r.left + r.right) / 2, my = (r.top + r.bottom) / 2;
        return {shot.at(r.left, my), shot.at(r.right - 1, my), shot.at(mx, r.top),
                shot.at(mx, r.bottom - 1)};
    }
    void expect_framed(HWND control, const char* what) {
        EXPECT_EQ(edge_middles(control), std::vector<COLORREF>(4, kBlack)) << what;
    }
};

// A dialog makes its controls while it is hidden and shows itself afterwards; its own painting
// covers its children, as a dialog's does.
TEST_F(Frames, ControlsMadeInAHiddenDialogShowTheirFramesAndKeepThem) {
    ShowWindow(dialog, SW_HIDE);
    driver.run_until_idle();
    struct Case {
        const char* what;
        HWND control;
    };
    const Case cases[] = {
        {"bordered edit", make(WC_EDIT, L"Power", WS_BORDER | ES_AUTOHSCROLL, {12, 47, 98, 67}, 1)},
        {"bordered drop-down list",
         make(WC_COMBOBOX, L"", WS_BORDER | CBS_DROPDOWNLIST, {160, 50, 230, 150}, 2)},
        {"drop-down list without a border",
         make(WC_COMBOBOX, L"", WS_VSCROLL, {40, 100, 220, 200}, 3)},
        {"drop-down combo without a border",
         make(WC_COMBOBOX, L"", CBS_DROPDOWN | WS_VSCROLL, {40, 140, 220, 240}, 4)},
        {"bordered progress bar", make(PROGRESS_CLASSW, L"", WS_BORDER, {9, 180, 177, 200}, 5)},
        {"bordered list box",
         make(WC_LISTBOX, L"", WS_BORDER | WS_VSCROLL | LBS_NOTIFY, {9, 210, 231, 290}, 6)},
    };
    ShowWindow(dialog, SW_SHOW);
    driver.run_until_idle();
    for (const Case& c : cases)
        expect_framed(c.control, c.what);

    InvalidateRect(dialog, nullptr, TRUE);
    driver.run_until_idle();
    for (const Case& c : cases)
        expect_framed(c.control, c.what);
}

// An edit without WS_BORDER stays without a frame on the handheld; a combo box always has one.
TEST_F(Frames, AnEditWithoutBorderHasNoFrame) {
    HWND edit = make(WC_EDIT, L"Hint", ES_MULTILINE, {5, 30, 193, 80}, 1);
    driver.run_until_idle();
    for (COLORREF c : edge_middles(edit))
        EXPECT_NE(c, kBlack);
}

// Scroll bars asked for a combo box go to its list: the field keeps the whole width it was
// made with, the arrow button at its right end.
TEST_F(Frames, AComboBoxFieldTakesTheWidthItWasMadeWith) {
    for (DWORD kind : {DWORD{CBS_DROPDOWNLIST}, DWORD{CBS_DROPDOWN}}) {
        HWND combo = make(WC_COMBOBOX, L"", WS_BORDER | WS_VSCROLL | CBS_SORT | kind,
                          {9, 30, 231, 130}, 1000);
        SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(L"<Magic word>"));
        SendMessageW(combo, CB_SETCURSEL, 0, 0);
        driver.run_until_idle();
        RECT window{}, client{};
        GetWindowRect(combo, &window);
        GetClientRect(combo, &client);
        EXPECT_EQ(client.right, window.right - window.left - 2) << "only the border is taken";
        EXPECT_EQ(GetWindowLongW(combo, GWL_STYLE) & WS_VSCROLL, 0);
        // Just inside the frame at the top right: the arrow button's face, and left of the
        // button the field's white.
        auto shot = driver.screen();
        EXPECT_EQ(shot.at(window.right - 3, window.top + 2), GetSysColor(COLOR_BTNFACE)) << kind;
        EXPECT_EQ(shot.at(window.right - 20, window.top + 2), GetSysColor(COLOR_WINDOW)) << kind;
        DestroyWindow(combo);
    }
}

} // namespace
} // namespace handheld::controls::test
