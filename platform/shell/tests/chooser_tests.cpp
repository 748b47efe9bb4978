// The colour chooser answered by taps on its dialog and by a scripted responder.
#include <atomic>
#include <filesystem>
#include <set>

#include "platform/shell/color_chooser.h"
#include "platform/shell/tests/shell_fixture.h"
#include "platform/testing/responders.h"
#include "platform/user/dialogs/dialogs.h"

namespace handheld::shell::test {
namespace {

// Runs the chooser on the program thread while the test thread taps its controls and reads its
// fields. The request and the custom colours are members because the chooser still uses them after
// open() has returned. A test waits for done_ before it reads what came back.
class ChooserTest : public ShellTest {
  protected:
    // Runs the chooser on the program thread, as the settings page does.
    void open(COLORREF initial, DWORD flags = CC_RGBINIT) {
        // Cell 0 gets a known colour, so the tests can check that this custom cell comes through
        // unchanged.
        custom_[0] = initial;
        run_program([this, initial, flags] {
            HWND owner = make_window(L"Page", WS_VISIBLE, 0, 0, 240, 320);
            PostMessageW(owner, WM_NULL, 0, 0);
            request_.lStructSize = sizeof(request_);
            request_.hwndOwner = owner;
            request_.rgbResult = initial;
            request_.lpCustColors = custom_;
            request_.Flags = flags;
            // ChooseColor returns once the dialog has closed. The result is stored before done_,
            // so a test that sees done_ set also sees the final result and request.
            result_ = ChooseColor(&request_) ? 1 : 0;
            done_ = true;
        });
    }
    HWND dialog() {
        auto w = driver_->find_window(L"Dialog");
        return w ? w->hwnd : nullptr;
    }
    // Taps the middle of a control of the chooser, or of one of its cells.
    void tap_control(int id, int cell = -1) {
        HWND control = GetDlgItem(dialog(), id);
        ASSERT_NE(control, nullptr) << id;
        RECT r;
        GetWindowRect(control, &r);
        if (cell < 0) {
            driver_->tap((r.left + r.right) / 2, (r.top + r.bottom) / 2);
        } else {
            // The basic colours are 6 rows of 8 and the custom ones 2 rows of 8, which matches the
            // 16 entries of custom_. Cell 11 is column 11 % 8 = 3 in row 11 / 8 = 1, and the tap
            // lands half a cell further in.
            int columns = 8, rows = id == kColorBasicCells ? 6 : 2;
            int w = (r.right - r.left) / columns, h = (r.bottom - r.top) / rows;
            driver_->tap(r.left + (cell % columns) * w + w / 2,
                         r.top + (cell / columns) * h + h / 2);
        }
        ASSERT_TRUE(driver_->run_until_idle());
    }

    CHOOSECOLOR request_{};
    COLORREF custom_[16] = {};
    // -1 means that the chooser has not returned yet; afterwards it is 1 for OK and 0 for cancel.
    std::atomic<int> result_{-1};
    std::atomic<bool> done_{false};
};

TEST_F(ChooserTest, TapsChooseABasicColour) {
    open(RGB(1, 2, 3));
    ASSERT_NE(dialog(), nullptr) << "the chooser is up";
    RECT r;
    GetWindowRect(dialog(), &r);
    // The dialog starts right under the taskbar, which is 26 pixels high.
    EXPECT_EQ(r.top, 26);
    EXPECT_EQ(r.bottom, 320);
    wchar_t red[8] = {};
    GetDlgItemTextW(dialog(), kColorRed, red, 8);
    EXPECT_STREQ(red, L"1") << "the values show the initial colour";

    tap_control(kColorBasicCells, 11);
    // The buffer named red is used again here, now for the green value.
    GetDlgItemTextW(dialog(), kColorGreen, red, 8);
    EXPECT_EQ(std::to_wstring(GetGValue(basic_color(11))), red);
    // The picture has to be taken before the tap on OK, while the dialog is still on the screen.
    std::filesystem::create_directories(ZIRK_BINARY_DIR "/screens");
    driver_->save_screen(ZIRK_BINARY_DIR "/screens/color_chooser.png");
    tap_control(IDOK);
    ASSERT_TRUE(driver_->run_until([&] { return done_.load(); }));
    EXPECT_EQ(result_, 1);
    EXPECT_EQ(request_.rgbResult, basic_color(11));
    EXPECT_EQ(custom_[0], RGB(1, 2, 3));
}

TEST_F(ChooserTest, TypedValuesAndCustomColoursComeBackOnOk) {
    open(RGB(10, 20, 30));
    ASSERT_NE(dialog(), nullptr);
    SetDlgItemTextW(dialog(), kColorBlue, L"200");
    ASSERT_TRUE(driver_->run_until_idle());
    // This tap does two things: it loads the cell's colour, which replaces the values so far,
    // including the typed blue of 200, and it makes cell 3 the place where the later add goes. The
    // new values are therefore typed after it.
    tap_control(kColorCustomCells, 3);
    EXPECT_EQ(GetDlgItemInt(dialog(), kColorRed, nullptr, FALSE), 0u) << "custom cell 3 is black";
    SetDlgItemTextW(dialog(), kColorRed, L"255");
    SetDlgItemTextW(dialog(), kColorGreen, L"128");
    SetDlgItemTextW(dialog(), kColorBlue, L"999"); // the edit keeps 3 digits; 999 counts as 255
    ASSERT_TRUE(driver_->run_until_idle());
    tap_control(kColorAddCustom);
    tap_control(IDOK);
    ASSERT_TRUE(driver_->run_until([&] { return done_.load(); }));
    EXPECT_EQ(result_, 1);
    EXPECT_EQ(request_.rgbResult, RGB(255, 128, 255));
    EXPECT_EQ(custom_[3], RGB(255, 128, 255)) << "added where the tapped custom cell was";
    EXPECT_EQ(custom_[0], RGB(10, 20, 30));
}

// A colour is picked and added before the cancel, so the test fails if the chooser writes either
// one to the caller's request or array before OK.
TEST_F(ChooserTest, CancelChangesNothing) {
    open(RGB(9, 9, 9));
    ASSERT_NE(dialog(), nullptr);
    tap_control(kColorBasicCells, 0);
    tap_control(kColorAddCustom);
    tap_control(IDCANCEL);
    ASSERT_TRUE(driver_->run_until([&] { return done_.load(); }));
    EXPECT_EQ(result_, 0);
    EXPECT_EQ(CommDlgExtendedError(), 0u);
    EXPECT_EQ(request_.rgbResult, RGB(9, 9, 9));
    EXPECT_EQ(custom_[0], RGB(9, 9, 9));
}

// The first responder answers just for the initial colour RGB(1, 2, 3) and otherwise passes the
// prompt on. The first call changes rgbResult to RGB(40, 50, 60), so the second call's prompt no
// longer matches and falls to the second responder, whose -1 cancels.
TEST_F(ChooserTest, AResponderAnswersWithoutTaps) {
    responders::add(kColorChooserKind, [](const responders::Prompt& p) {
        return p.text == std::to_wstring(RGB(1, 2, 3)) ? std::optional<int>(RGB(40, 50, 60))
                                                       : std::nullopt;
    });
    responders::add(kColorChooserKind, [](const responders::Prompt&) { return -1; });
    COLORREF custom[16] = {};
    CHOOSECOLOR request{};
    request.lStructSize = kHandheldChooseColorSize; // as the settings page fills it in
    request.rgbResult = RGB(1, 2, 3);
    request.lpCustColors = custom;
    request.Flags = CC_RGBINIT;
    EXPECT_TRUE(ChooseColor(&request));
    EXPECT_EQ(request.rgbResult, RGB(40, 50, 60));
    EXPECT_FALSE(ChooseColor(&request)) << "a negative answer cancels";
    EXPECT_EQ(request.rgbResult, RGB(40, 50, 60));

    request.lpCustColors = nullptr;
    EXPECT_FALSE(ChooseColor(&request));
    EXPECT_EQ(CommDlgExtendedError(), CDERR_INITIALIZATION);
    // The custom colours are still null here, so the expected error also shows that the size is
    // checked before that pointer.
    request.lStructSize = 8;
    EXPECT_FALSE(ChooseColor(&request));
    EXPECT_EQ(CommDlgExtendedError(), CDERR_STRUCTSIZE);
}

TEST(BasicColors, FortyEightDistinctColoursEndingInGreys) {
    // A set drops duplicates, so a size of 48 proves that no colour occurs twice. Index 40 opens
    // the last row of eight, which runs from white to black at 47.
    std::set<COLORREF> seen;
    for (int i = 0; i < kBasicColorCount; ++i)
        seen.insert(basic_color(i));
    EXPECT_EQ(seen.size(), 48u);
    EXPECT_EQ(basic_color(0), RGB(255, 179, 179));
    EXPECT_EQ(basic_color(40), RGB(255, 255, 255));
    EXPECT_EQ(basic_color(47), RGB(0, 0, 0));
}

} // namespace
} // namespace handheld::shell::test
