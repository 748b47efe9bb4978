// Start-up, device switching, the main menu and the end of the program.
#include <chrono>
#include <cstdlib>
#include <thread>

#include "platform/testing/reference_image.h"
#include "remote/views/quil_remote_view.h"
#include "tests/program_fixture.h"

namespace program_test {
namespace {

namespace fs = std::filesystem;

using StartUp = ProgramTest;

// The checks on the view and the document are fatal where a null pointer would be dereferenced
// next, so a failed start ends the test instead of crashing it.
TEST_F(StartUp, FirstStartShowsTheReceiverRemote) {
    ASSERT_TRUE(Start());
    ASSERT_NE(View(), nullptr);
    EXPECT_TRUE(View()->IsKindOf(RUNTIME_CLASS(CQuilRemoteView)));
    EXPECT_EQ(Caption(), CString(L"Receiver"));
    ASSERT_NE(Document(), nullptr);
    EXPECT_EQ(Document()->GetPath(), CString(DevicePath(L"Receiver").c_str()));
    // The template's own view stays hidden behind the device's.
    int visibleViews = 0;
    POSITION pos = Document()->GetFirstViewPosition();
    // GetNextView returns the view at pos and moves pos on, leaving it null after the last view,
    // which ends the loop.
    while (pos) {
        if (Document()->GetNextView(pos)->IsWindowVisible())
            ++visibleViews;
    }
    EXPECT_EQ(visibleViews, 1);
}

TEST_F(StartUp, ScreenInPortraitAndInLandscapeAfterATurn) {
    ASSERT_TRUE(Start());
    const char* source = std::getenv("ZIRK_SOURCE_DIR");
    // The path to the reference images is built from this variable, and a path can't be
    // constructed from a null pointer, so an unset variable ends the test here.
    ASSERT_NE(source, nullptr);
    const fs::path references = fs::path(source) / "tests" / "reference";
    const fs::path output = fs::path(ZIRK_BINARY_DIR) / "tests";
    EXPECT_EQ(handheld::testing::compare_with_reference(
                  driver_.screen(), references / "receiver_portrait.png", output),
              "");
    // The turn happens while the program is running, so the second picture tests the change of
    // layout and not a start in landscape.
    driver_.rotate(handheld::screen::Orientation::landscape);
    EXPECT_EQ(handheld::testing::compare_with_reference(
                  driver_.screen(), references / "receiver_landscape.png", output),
              "");
}

TEST_F(StartUp, NextAndPreviousSwitchWithWrapAroundAndTheCaptionFollows) {
    ASSERT_TRUE(Start());
    // Kept only to compare addresses after the switch; it is not dereferenced again.
    CQuilView* receiverView = View();
    Tap(kNextButton);
    EXPECT_EQ(Caption(), CString(L"Player"));
    EXPECT_NE(View(), receiverView);
    EXPECT_EQ(Document()->GetPath(), CString(DevicePath(L"Player").c_str()));
    Tap(kNextButton); // past the last device: the first again
    EXPECT_EQ(Caption(), CString(L"Receiver"));
    Tap(kPreviousButton); // before the first: the last
    EXPECT_EQ(Caption(), CString(L"Player"));
    Tap(kPreviousButton);
    EXPECT_EQ(Caption(), CString(L"Receiver"));
    EXPECT_EQ(app_->GetCurrentDeviceName(), CString(L"Receiver"));
}

// With wait set, this looks up to 100 times with a 5 ms sleep between looks, so it gives up after
// roughly half a second or more. The inner call passes false, which skips the loop and keeps the
// recursion one level deep. The result is empty when no visible popup is found.
std::optional<RECT> PopupRect(handheld::testing::Driver& driver, bool wait = true) {
    // The popup comes up inside the program's handling of the tap.
    for (int look = 0; wait && look < 100 && !PopupRect(driver, false); ++look) {
        driver.run_until_idle();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    for (const auto& window : driver.windows()) {
        if (window.class_name == L"MenuPopup" && window.visible)
            return window.rect;
    }
    return std::nullopt;
}

TEST_F(StartUp, InPortraitTheMenuOpensAboveItsButtonEndingAtItsRightEdge) {
    ASSERT_TRUE(Start());
    Tap(kMenuButton);
    auto popup = PopupRect(driver_);
    ASSERT_TRUE(popup);
    EXPECT_EQ(popup->right, 238);  // the button's right edge (215 + 23)
    EXPECT_EQ(popup->bottom, 295); // the button's top edge
    Tap(POINT{10, 100});           // a tap outside dismisses it
    // Looks just once: waiting for a popup that should be gone would use up all 100 rounds.
    EXPECT_FALSE(PopupRect(driver_, false));
}

TEST_F(StartUp, InLandscapeTheMenuOpensToTheLeftOfItsButton) {
    // Turned before Start, so the program comes up in landscape.
    driver_.rotate(handheld::screen::Orientation::landscape);
    ASSERT_TRUE(Start());
    Tap(POINT{305, 10});
    auto popup = PopupRect(driver_);
    ASSERT_TRUE(popup);
    EXPECT_EQ(popup->right, 295); // the button's left edge
    EXPECT_EQ(popup->top, 0);     // the button's top edge
    Tap(POINT{100, 100});
}

TEST_F(StartUp, ExitWritesTheConfigurationAndEndsTheProgram) {
    ASSERT_TRUE(Start());
    // Empties the file first, so the bytes read below must have been written during the exit.
    device_.write_file(ConfigurationPath(), "");
    ASSERT_TRUE(Exit());
    EXPECT_EQ(driver_.exit_code(), 0);
    std::string config = device_.read_file(ConfigurationPath());
    // Guards the reads below, which reach index 6.
    ASSERT_GE(config.size(), 8u);
    EXPECT_EQ(config.substr(0, 4), std::string("QvC\x01", 4));
    EXPECT_EQ(config[6], 2); // both devices
}

} // namespace
} // namespace program_test
