// A CCF file as a device: chosen like any other, its first panel shown by the panel library in
// the CCF view, taps that page, jump and send codes decoded independently, the chooser of its
// homes, devices and macros, and switching to a remote device and back.
#include <cstdlib>
#include <filesystem>

#include "ccf/testing/ccf_showcase.h"
#include "ccf/tests/ccf_nec.h"
#include "platform/controls/list_box.h"
#include "platform/hardware/infrared.h"
#include "platform/testing/reference_image.h"
#include "platform/user/message_box.h"
#include "remote/views/quil_ccf_view.h"
#include "tests/program_fixture.h"

namespace program_test {
namespace {

namespace ir = handheld::infrared;
namespace fs = std::filesystem;

// The CCF view's buttons in portrait, and the host window's top left corner on the screen.
constexpr POINT kCcfChooser{80, 35};
constexpr POINT kCcfPrior{170, 35};
constexpr POINT kCcfNext{190, 35};
constexpr POINT kCcfHome{225, 35};
constexpr POINT kHost{0, 50};

class CcfDevice : public ProgramTest {
  protected:
    CcfDevice() {
        const ccftest::Written written = ccftest::WriteCcf(ccftest::ShowcaseFile(true));
        device_.write_file(std::wstring(kProgramFolder) + L"Devices\\Showcase.ccf",
                           std::string(written.bytes.begin(), written.bytes.end()));
        WriteConfiguration({L"Receiver", L"Showcase"}, L"Showcase");
        ir::clear_output();
    }

    CQuilccfView* CcfView() const { return dynamic_cast<CQuilccfView*>(View()); }
    CString Shown() const { return CcfView() ? CcfView()->GetChooserCaption() : CString(L"-"); }
    // Taps a point of the panel library's host window.
    void TapPanel(int x, int y) { Tap(POINT{kHost.x + x, kHost.y + y}); }
    std::vector<int> TakeCommands() {
        std::vector<int> commands;
        for (const ccftest::NecFrame& frame : ccftest::DecodeNec(ir::emitted())) {
            EXPECT_EQ(frame.address, ccftest::kShowcaseAddress);
            commands.push_back(frame.command);
        }
        ir::clear_output();
        return commands;
    }
};

TEST_F(CcfDevice, ItsFirstPanelShowsAndTapsJumpPageAndSendCodes) {
    ASSERT_TRUE(Start());
    ASSERT_NE(CcfView(), nullptr);
    driver_.run_until_idle();
    EXPECT_EQ(Shown(), CString(L"Living room"));
    const char* source = std::getenv("ZIRK_SOURCE_DIR");
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(handheld::testing::compare_with_reference(
                  driver_.screen(), fs::path(source) / "tests" / "reference" / "ccf_portrait.png",
                  fs::path(ZIRK_BINARY_DIR) / "tests"),
              "");

    // Living room's "TV" jumps to the TV; its "Power" sends 0x08.
    TapPanel(8 + 8 + 32, 40 + 16 + 14);
    EXPECT_EQ(Shown(), CString(L"TV"));
    TapPanel(16 + 32, 48 + 8 + 14);
    EXPECT_EQ(TakeCommands(), std::vector<int>{0x08});
    // Next shows TV's second panel, whose "font 0" sends 0x30; prior and home go back.
    Tap(kCcfNext);
    TapPanel(8 + 32, 8 + 14);
    EXPECT_EQ(TakeCommands(), std::vector<int>{0x30});
    Tap(kCcfPrior);
    TapPanel(16 + 32, 48 + 8 + 14);
    EXPECT_EQ(TakeCommands(), std::vector<int>{0x08});
    Tap(kCcfHome);
    EXPECT_EQ(Shown(), CString(L"Living room"));
}

TEST_F(CcfDevice, TheChooserShowsTheNamedElement) {
    ASSERT_TRUE(Start());
    driver_.run_until_idle();
    Tap(kCcfChooser);
    std::optional<handheld::user::WindowInfo> chooser;
    for (const auto& window : driver_.windows())
        if (GetDlgItem(window.hwnd, 1000))
            chooser = window;
    ASSERT_TRUE(chooser.has_value());
    HWND list = GetDlgItem(chooser->hwnd, 1000);
    EXPECT_EQ(SendMessageW(list, LB_GETCOUNT, 0, 0), 7);
    EXPECT_EQ(SendMessageW(list, LB_GETCURSEL, 0, 0), 1); // the shown one, "Living room"
    RECT item{};
    SendMessageW(list, LB_GETITEMRECT, 6, reinterpret_cast<LPARAM>(&item));
    POINT night{(item.left + item.right) / 2, (item.top + item.bottom) / 2};
    ClientToScreen(list, &night);
    Tap(night);
    EXPECT_EQ(Shown(), CString(L"Night"));
    TapPanel(8 + 32, 8 + 14);
    EXPECT_EQ(TakeCommands(), std::vector<int>{0x62});
}

TEST_F(CcfDevice, SwitchingToARemoteDeviceAndBackLeavesNothingBehind) {
    ASSERT_TRUE(Start());
    for (int round = 0; round < 2; ++round) {
        Tap(kNextButton);
        driver_.run_until_idle();
        EXPECT_EQ(CcfView(), nullptr) << round;
        Tap(kPreviousButton);
        driver_.run_until_idle();
        ASSERT_NE(CcfView(), nullptr) << round;
        EXPECT_EQ(Shown(), CString(L"Living room")) << round;
    }
    TapPanel(8 + 8 + 32, 40 + 16 + 14);
    EXPECT_EQ(Shown(), CString(L"TV"));
    EXPECT_TRUE(Exit());
}

TEST_F(CcfDevice, ADamagedFileShowsAMessageAndThePreviousDeviceStays) {
    device_.write_file(std::wstring(kProgramFolder) + L"Devices\\Broken.ccf", "CCF, cut");
    WriteConfiguration({L"Receiver", L"Broken"}, L"Receiver");
    ASSERT_TRUE(Start());
    handheld::message_boxes::clear();
    CQuilView* view = View();
    Tap(kNextButton);
    driver_.run_until_idle();
    const auto boxes = handheld::message_boxes::shown();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, L"This device can't be opened:\nBroken");
    EXPECT_EQ(app_->GetCurrentDeviceName(), CString(L"Receiver"));
    EXPECT_EQ(View(), view);
    EXPECT_EQ(Caption(), CString(L"Receiver"));
    EXPECT_TRUE(Exit());
}

} // namespace
} // namespace program_test
