#include "platform/controls/tests/control_fixture.h"

namespace handheld::controls::test {
namespace {

class Buttons : public ControlTest {};

// The owner paints the button on press and on release, each time before anything else happens,
// and only then hears of the click.
TEST_F(Buttons, OwnerDrawnButtonDrawsOnPressAndReleaseBeforeTheClick) {
    HWND b = make(WC_BUTTON, L"", BS_OWNERDRAW, {10, 10, 60, 40}, 7);
    driver.run_until_idle();
    host.events.clear();
    POINT p = at(b, 5, 5);
    driver.stylus_down(p.x, p.y);
    ASSERT_EQ(host.of(WM_DRAWITEM).size(), 1u) << "drawn as soon as it is pressed";
    EXPECT_TRUE(host.of(WM_DRAWITEM)[0].item_state & ODS_SELECTED);
    EXPECT_EQ(driver.screen().at(p.x, p.y), RGB(0, 0, 0)) << "the owner's pressed face is shown";
    driver.stylus_up(p.x, p.y);
    std::vector<UINT> order;
    for (auto& e : host.events)
        if (e.msg == WM_DRAWITEM || e.msg == WM_COMMAND)
            order.push_back(e.msg == WM_COMMAND ? 0xC000 + e.code : e.item_state & ODS_SELECTED);
    EXPECT_EQ(order, (std::vector<UINT>{ODS_SELECTED, 0, 0xC000 + BN_CLICKED}));
    EXPECT_EQ(host.of(WM_COMMAND).back().from, b);
    EXPECT_EQ(driver.screen().at(p.x, p.y), RGB(255, 255, 255));
}

TEST_F(Buttons, APostedDownAndUpPairIsAClick) {
    HWND b = make(WC_BUTTON, L"Go", BS_PUSHBUTTON, {10, 10, 60, 30}, 8);
    PostMessageW(b, WM_LBUTTONDOWN, MK_LBUTTON, 0);
    PostMessageW(b, WM_LBUTTONUP, 0, 0);
    driver.run_until_idle();
    EXPECT_EQ(host.count(WM_COMMAND, BN_CLICKED), 1);
    SendMessageW(b, BM_CLICK, 0, 0);
    EXPECT_EQ(host.count(WM_COMMAND, BN_CLICKED), 2);
}

TEST_F(Buttons, DraggingOffBeforeLiftingCancelsTheClick) {
    HWND b = make(WC_BUTTON, L"Go", BS_PUSHBUTTON, {10, 10, 60, 30}, 8);
    driver.run_until_idle();
    POINT p = at(b, 5, 5);
    driver.drag(p, POINT{p.x + 100, p.y + 100});
    EXPECT_EQ(host.count(WM_COMMAND, BN_CLICKED), 0);
    EXPECT_EQ(SendMessageW(b, BM_GETSTATE, 0, 0) & BST_PUSHED, 0);
}

TEST_F(Buttons, AutoCheckBoxTogglesAndAutoRadioButtonsKeepOneCheckedPerGroup) {
    HWND check = make(WC_BUTTON, L"Sounds", BS_AUTOCHECKBOX, {10, 10, 150, 28}, 1);
    HWND a = make(WC_BUTTON, L"A", BS_AUTORADIOBUTTON | WS_GROUP, {10, 40, 100, 58}, 2);
    HWND b = make(WC_BUTTON, L"B", BS_AUTORADIOBUTTON, {10, 60, 100, 78}, 3);
    HWND other = make(WC_BUTTON, L"C", BS_AUTORADIOBUTTON | WS_GROUP, {10, 80, 100, 98}, 4);
    SendMessageW(other, BM_SETCHECK, BST_CHECKED, 0);
    driver.run_until_idle();
    tap(check, 3, 3);
    EXPECT_EQ(SendMessageW(check, BM_GETCHECK, 0, 0), BST_CHECKED);
    tap(check, 3, 3);
    EXPECT_EQ(SendMessageW(check, BM_GETCHECK, 0, 0), BST_UNCHECKED);
    tap(a, 3, 3);
    tap(b, 3, 3);
    EXPECT_EQ(SendMessageW(a, BM_GETCHECK, 0, 0), BST_UNCHECKED);
    EXPECT_EQ(SendMessageW(b, BM_GETCHECK, 0, 0), BST_CHECKED);
    EXPECT_EQ(SendMessageW(other, BM_GETCHECK, 0, 0), BST_CHECKED) << "another group stays";
    EXPECT_EQ(host.count(WM_COMMAND, BN_CLICKED), 4);
}

TEST_F(Buttons, SpaceKeyClicksTheFocusedButtonAndDisabledButtonsIgnoreTaps) {
    HWND b = make(WC_BUTTON, L"Go", BS_PUSHBUTTON, {10, 10, 60, 30}, 8);
    HWND off = make(WC_BUTTON, L"Off", BS_PUSHBUTTON | WS_DISABLED, {10, 40, 60, 60}, 9);
    SetFocus(b);
    driver.press_key(VK_SPACE);
    EXPECT_EQ(host.count(WM_COMMAND, BN_CLICKED), 1);
    tap(off, 3, 3);
    EXPECT_EQ(host.count(WM_COMMAND, BN_CLICKED), 1);
}

// A parent that destroys the button on its click: the button's own object must outlive the
// window until its handler returns (the address sanitizer reports any later touch).
TEST_F(Buttons, ButtonDestroyedByItsOwnClickNotification) {
    HWND b = make(WC_BUTTON, L"Close", BS_OWNERDRAW, {10, 10, 60, 30}, 8);
    host.on_command = [b](WORD, WORD code) {
        if (code == BN_CLICKED)
            DestroyWindow(b);
    };
    driver.run_until_idle();
    tap(b, 3, 3);
    EXPECT_FALSE(IsWindow(b));
}

// A group box frames what lies in it and draws nothing over it: an edit made before the box that
// reaches into its top shows whole and takes a tap there.
TEST_F(Buttons, AGroupBoxDrawsOnlyItsFrameAndCaption) {
    HWND edit = make(WC_EDIT, L"", WS_BORDER, {100, 10, 180, 30}, 5);
    HWND box = make(WC_BUTTON, L"Group", BS_GROUPBOX, {10, 25, 200, 120}, 6);
    driver.run_until_idle();
    RECT e{}, b{};
    GetWindowRect(edit, &e);
    GetWindowRect(box, &b);
    const auto screen = driver.screen();
    EXPECT_EQ(screen.at(e.left + 40, e.bottom - 1), GetSysColor(COLOR_WINDOWFRAME))
        << "the edit's frame";
    EXPECT_EQ(screen.at(e.left + 40, e.bottom - 3), GetSysColor(COLOR_WINDOW))
        << "the edit's field";
    EXPECT_EQ(screen.at(b.left, b.top + 50), GetSysColor(COLOR_WINDOWFRAME)) << "the box's frame";
    EXPECT_EQ(WindowFromPoint(POINT{e.left + 40, e.bottom - 3}), edit);
    EXPECT_EQ(WindowFromPoint(POINT{b.left + 100, b.top + 60}), dialog)
        << "a tap inside the box reaches what lies below it";
}

// The owner hears that its button is disabled, and draws it so.
TEST_F(Buttons, ADisabledOwnerDrawnButtonIsDrawnDisabled) {
    HWND b = make(WC_BUTTON, L"", BS_OWNERDRAW | WS_DISABLED, {10, 10, 60, 30}, 8);
    driver.run_until_idle();
    ASSERT_FALSE(host.of(WM_DRAWITEM).empty());
    EXPECT_TRUE(host.of(WM_DRAWITEM).back().item_state & ODS_DISABLED);
    EnableWindow(b, TRUE);
    driver.run_until_idle();
    EXPECT_FALSE(host.of(WM_DRAWITEM).back().item_state & ODS_DISABLED);
}

} // namespace
} // namespace handheld::controls::test
