/*
 * Runs one modal dialog on the driver's thread while the test works it from its own. Open starts
 * that thread, and the dialog's outcome reaches the test through the atomic result_, which Result
 * reads once the thread has ended. In between, the helpers look up the topmost dialog afresh, turn
 * client positions into screen points for the driver's stylus, or send control messages directly.
 */
#include "remote/dialogs/tests/dialog_fixture.h"

#include <algorithm>
#include <cwchar>

#include "platform/controls/controls.h"
#include "platform/kernel/files.h"
#include "platform/testing/reference_image.h"
#include "platform/user/message_box.h"
#include "platform/user/window_manager.h"
#include "remote/dialogs/device_files.h"
#include "remote/model/button_layout.h"
#include "remote/model/replacing_file.h"

namespace dialogs_test {
namespace {

POINT ScreenPoint(HWND window, int x, int y) {
    POINT p{x, y};
    ClientToScreen(window, &p);
    return p;
}

} // namespace

DialogTest::DialogTest() {
    app.SetShowHints(FALSE); // hint windows of their own would cover the dialogs
    handheld::screen::set_orientation(handheld::screen::Orientation::portrait);
    // CreateDirectoryW makes only the last folder of a path, so the parents have to come first.
    CreateDirectoryW(L"\\Program Files", nullptr);
    CreateDirectoryW(L"\\Program Files\\ZirkRemote", nullptr);
    CreateDirectoryW(L"\\Program Files\\ZirkRemote\\Devices", nullptr);
}

DialogTest::~DialogTest() {
    // Each pass cancels the dialog then on top, so nested dialogs close from the innermost
    // outwards. The limit of five passes keeps a dialog that ignores Cancel from holding up the
    // teardown for ever.
    for (int i = 0; i < 5 && TopDialog(); ++i) {
        PostMessageW(TopDialog(), WM_COMMAND, IDCANCEL, 0);
        driver.run_until_idle();
    }
    // Members are destroyed in reverse order, result_ and app before driver, so the thread that
    // uses them is stopped here first.
    driver.stop();
    handheld::screen::set_orientation(handheld::screen::Orientation::portrait);
}

void DialogTest::Open(std::function<std::unique_ptr<CBaseDialog>()> make,
                      std::function<void(CBaseDialog&)> after) {
    // make and after are copied into the lambda because Open returns while the dialog is still
    // running.
    driver.start([this, make, after] {
        auto dialog = make();
        dialog->InitTemplate(nullptr);
        INT_PTR result = dialog->DoModal();
        if (after)
            after(*dialog);
        // The dialog is destroyed before its result is published, so a changed result_ means its
        // destructor has finished too.
        dialog.reset();
        result_ = result;
        return 0;
    });
}

HWND DialogTest::TopDialog() const {
    auto found = driver.find_window(L"Dialog");
    return found ? found->hwnd : nullptr;
}

// A failed wait does not stop the test; the value is then still -100 if DoModal has not returned.
INT_PTR DialogTest::Result() {
    EXPECT_TRUE(driver.wait_for_exit()) << "the dialog ended";
    return result_;
}

// The same id can mean another control once a nested dialog is on top.
HWND DialogTest::Control(int id) const {
    return GetDlgItem(TopDialog(), id);
}

// index counts from 0 and must not be negative; one past the last match gives null.
HWND DialogTest::ControlOfClass(const wchar_t* class_name, int index) const {
    std::vector<handheld::user::WindowInfo> found;
    for (auto& child : handheld::user::child_windows(TopDialog())) {
        if (wcscasecmp(child.class_name.c_str(), class_name) == 0)
            found.push_back(child);
    }
    // In reading order: top to bottom, then left to right.
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) {
        // Two controls share a row only if their tops are equal: one at top 20, left 90 comes
        // before one at top 21, left 5.
        return a.rect.top != b.rect.top ? a.rect.top < b.rect.top : a.rect.left < b.rect.left;
    });
    return index < static_cast<int>(found.size()) ? found[static_cast<size_t>(index)].hwnd
                                                  : nullptr;
}

std::wstring DialogTest::TextOf(HWND window) const {
    WCHAR text[512] = {};
    GetWindowTextW(window, text, 512);
    return text;
}

// A negative coordinate means the middle of that axis, each on its own: in a window 100 by 20,
// Tap(w) hits (50, 10) and Tap(w, 5) hits (5, 10).
void DialogTest::Tap(HWND window, int x, int y) {
    RECT r{};
    GetClientRect(window, &r);
    POINT p = ScreenPoint(window, x < 0 ? r.right / 2 : x, y < 0 ? r.bottom / 2 : y);
    driver.tap(p.x, p.y);
}

void DialogTest::TapListItem(HWND list, int item, int x_offset) {
    RECT r{};
    // LVM_GETITEMRECT reads from left which part of the item is wanted, then overwrites the whole
    // rectangle.
    r.left = LVIR_BOUNDS;
    ASSERT_TRUE(SendMessageW(list, LVM_GETITEMRECT, item, reinterpret_cast<LPARAM>(&r)));
    Tap(list, r.left + x_offset, (r.top + r.bottom) / 2);
}

void DialogTest::HoldListItem(HWND list, int item) {
    RECT r{};
    r.left = LVIR_LABEL;
    ASSERT_TRUE(SendMessageW(list, LVM_GETITEMRECT, item, reinterpret_cast<LPARAM>(&r)));
    POINT p = ScreenPoint(list, r.left + 5, (r.top + r.bottom) / 2);
    driver.stylus_down(p.x, p.y);
    // The stylus stays down 50 ms past the hold time, so the gesture is recognised before it
    // lifts.
    driver.advance(handheld::controls::kHoldGestureMs + 50);
    driver.stylus_up(p.x, p.y);
}

std::wstring DialogTest::ListItemText(HWND list, int item, int column) const {
    WCHAR text[MAX_PATH] = {};
    LVITEMW query{};
    query.iSubItem = column;
    query.pszText = text;
    query.cchTextMax = MAX_PATH;
    SendMessageW(list, LVM_GETITEMTEXTW, item, reinterpret_cast<LPARAM>(&query));
    return text;
}

int DialogTest::ListItemCount(HWND list) const {
    return static_cast<int>(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
}

void DialogTest::ChooseInCombo(HWND combo, int item) {
    // CB_SETCURSEL sends no notification, so the CBN_SELCHANGE a user's choice would cause is sent
    // to the parent by hand.
    SendMessageW(combo, CB_SETCURSEL, item, 0);
    SendMessageW(GetParent(combo), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(combo), CBN_SELCHANGE),
                 reinterpret_cast<LPARAM>(combo));
    driver.run_until_idle();
}

void DialogTest::TypeInto(HWND edit, const std::wstring& text) {
    // The tap gives the field the focus the typed keys go to; text already there is not cleared.
    Tap(edit);
    driver.type_text(text);
}

void DialogTest::Turn(handheld::screen::Orientation orientation) {
    driver.rotate(orientation);
}

void DialogTest::ExpectScreen(const std::string& name) {
    bool portrait = handheld::screen::orientation() == handheld::screen::Orientation::portrait;
    // "main" in landscape becomes "main_landscape.png".
    std::string file = name + (portrait ? "_portrait.png" : "_landscape.png");
    EXPECT_EQ(handheld::testing::compare_with_reference(
                  driver.screen(), std::filesystem::path(ZIRK_REFERENCE_DIR) / file,
                  std::filesystem::path(ZIRK_BINARY_DIR) / "screenshots"),
              "");
}

void DialogTest::WriteDevice(const wchar_t* name, LONG kind) {
    CButtonLayout layout(name, kind, L"", FALSE);
    // A failed ASSERT leaves only this helper, and the calling test goes on.
    ASSERT_TRUE(StoreToFile(layout, GetDeviceFilePath(name, L".qdv")));
}

std::string DialogTest::DeviceBytes(const std::wstring& file) const {
    return device.read_file(L"\\Program Files\\ZirkRemote\\Devices\\" + file);
}

} // namespace dialogs_test
