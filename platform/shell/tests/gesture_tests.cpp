// Tap-and-hold through the real stylus, headless through the test driver.
#include <atomic>
#include <mutex>
#include <vector>

#include "platform/classlib/shell_link.h"
#include "platform/shell/gesture.h"
#include "platform/shell/tests/shell_fixture.h"
#include "platform/testing/responders.h"
#include "platform/user/window_manager.h"

namespace handheld::shell::test {
namespace {

// Lets a test steer the stylus while a window waits inside SHRecognizeGesture. The window's
// handler and the test body share the three lists, so every access goes through lock_.
class GestureTest : public ShellTest {
  protected:
    // A full-screen window that asks for the gesture on every stylus-down and records the
    // answers, and which stylus messages reached it afterwards.
    void start(DWORD flags = SHRG_RETURNCMD) {
        // flags is captured by value because the handler is still used after start has returned.
        run_program([this, flags] {
            window_ = make_window(
                L"Probe", WS_VISIBLE, 0, 0, 240, 320, nullptr,
                [this, flags](HWND hwnd, UINT msg, WPARAM, LPARAM lp) -> std::optional<LRESULT> {
                    if (msg == WM_LBUTTONDOWN) {
                        SHRGINFO info{
                            sizeof(SHRGINFO), hwnd, {GET_X_LPARAM(lp), GET_Y_LPARAM(lp)}, flags};
                        // Does not return until the press is decided, so the window stays in this
                        // handler meanwhile. The lock is taken afterwards on purpose: held across
                        // the call, it would block answers() in the test and the WM_NOTIFY branch,
                        // which runs before the call returns.
                        DWORD answer = SHRecognizeGesture(&info);
                        std::lock_guard lock(lock_);
                        answers_.push_back(answer);
                        return 0;
                    }
                    // Records the message and then falls through to the nullopt below, so it is
                    // noted but not answered.
                    if (msg == WM_LBUTTONUP || msg == WM_MOUSEMOVE) {
                        std::lock_guard lock(lock_);
                        after_.push_back(msg);
                    }
                    if (msg == WM_NOTIFY) {
                        auto* info = reinterpret_cast<NMRGINFO*>(lp);
                        std::lock_guard lock(lock_);
                        notified_.push_back(info->hdr.code);
                        // An arbitrary value that is easy to recognise. Without SHRG_RETURNCMD it
                        // must come back as the result of SHRecognizeGesture.
                        return 77;
                    }
                    return std::nullopt;
                });
        });
    }
    // Returns a copy made under the lock, so the test can compare it while the handler goes on
    // adding.
    std::vector<DWORD> answers() {
        std::lock_guard lock(lock_);
        return answers_;
    }
    std::vector<UINT> after() {
        std::lock_guard lock(lock_);
        return after_;
    }

    std::atomic<HWND> window_{nullptr};
    std::mutex lock_;
    std::vector<DWORD> answers_;
    std::vector<UINT> after_;
    std::vector<UINT> notified_;
};

TEST_F(GestureTest, HoldingStillGivesTheContextMenuGesture) {
    start();
    driver_->stylus_down(100, 100);
    ASSERT_TRUE(driver_->run_until_idle());
    EXPECT_TRUE(answers().empty()) << "still waiting while the stylus rests";
    // Stops 50 ms short of the hold time. The later step of 100 ms ends 50 ms past it, so the
    // gesture must fall between the two.
    driver_->advance(hold_time_ms(0) - 50);
    EXPECT_TRUE(answers().empty());
    driver_->stylus_move(102, 99); // a wobble within the slop does not count as moving
    driver_->advance(100);
    ASSERT_TRUE(driver_->run_until_idle());
    EXPECT_EQ(answers(), std::vector<DWORD>{GN_CONTEXTMENU});
    driver_->stylus_up(102, 99);
    ASSERT_TRUE(driver_->run_until_idle());
    EXPECT_EQ(after(), std::vector<UINT>{WM_LBUTTONUP}) << "the release still reaches the window";
}

TEST_F(GestureTest, ShortTapOrMovingAwayGivesNone) {
    start();
    driver_->stylus_down(100, 100);
    driver_->advance(200);
    driver_->stylus_up(100, 100);
    ASSERT_TRUE(driver_->run_until_idle());
    EXPECT_EQ(answers(), std::vector<DWORD>{0});
    EXPECT_EQ(after(), std::vector<UINT>{WM_LBUTTONUP}) << "the release stays for the window";

    // The lists are not cleared between presses, so the second press adds to the first one's
    // entries.
    driver_->stylus_down(50, 50);
    driver_->stylus_move(50, 70);
    // Twice the hold time passes, yet the answer is 0: the 20-pixel move has already ended the
    // wait.
    driver_->advance(2 * hold_time_ms(0));
    driver_->stylus_up(50, 70);
    ASSERT_TRUE(driver_->run_until_idle());
    EXPECT_EQ(answers(), (std::vector<DWORD>{0, 0}));
    EXPECT_EQ(after(), (std::vector<UINT>{WM_LBUTTONUP, WM_MOUSEMOVE, WM_LBUTTONUP}));
}

TEST_F(GestureTest, LongDelayWaitsTwiceAsLong) {
    start(SHRG_RETURNCMD | SHRG_LONGDELAY);
    driver_->stylus_down(30, 30);
    // Past the normal hold time but short of the doubled one. The next step brings the total to
    // twice the hold time plus 50 ms.
    driver_->advance(hold_time_ms(0) + 50);
    ASSERT_TRUE(driver_->run_until_idle());
    EXPECT_TRUE(answers().empty());
    driver_->advance(hold_time_ms(0));
    ASSERT_TRUE(driver_->run_until_idle());
    EXPECT_EQ(answers(), std::vector<DWORD>{GN_CONTEXTMENU});
    driver_->stylus_up(30, 30);
}

TEST_F(GestureTest, WithoutReturnCmdTheWindowIsNotified) {
    start(0);
    // Below the top bar, which keeps the taps on it once a shell bar was asked for.
    driver_->stylus_down(10, 40);
    driver_->advance(hold_time_ms(0) + 10);
    ASSERT_TRUE(driver_->run_until_idle());
    driver_->stylus_up(10, 40);
    ASSERT_TRUE(driver_->run_until_idle());
    // notified_ has no accessor, so the lock is taken here. answers_ is then read directly,
    // because answers() would lock the same non-recursive mutex again.
    std::lock_guard lock(lock_);
    EXPECT_EQ(notified_, std::vector<UINT>{GN_CONTEXTMENU});
    EXPECT_EQ(answers_, std::vector<DWORD>{77}) << "the window's answer is passed back";
}

TEST_F(GestureTest, APressThatIsNotTheStylusIsNoGesture) {
    start();
    // SendMessageW returns after the handler has finished, so the answer is there at once. With no
    // stylus down the call gives 0 without the clock being advanced.
    SendMessageW(window_, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    EXPECT_EQ(answers(), std::vector<DWORD>{0});
}

TEST_F(GestureTest, ResponderAndClassLibraryHook) {
    start();
    // The responder decides the gesture in place of the stylus: 1 gives GN_CONTEXTMENU with
    // nothing pressed. The responder added later, which returns 0, takes over from this one.
    responders::add(kGestureKind, [](const responders::Prompt&) { return 1; });
    auto& hooks = classlib::shell_link::hooks();
    ASSERT_NE(hooks.recognize_gesture, nullptr) << "the shell links itself to the class library";
    ASSERT_NE(hooks.init_dialog, nullptr);
    ASSERT_NE(hooks.create_empty_menu_bar, nullptr);
    EXPECT_EQ(hooks.recognize_gesture(window_, POINT{20, 20}), GN_CONTEXTMENU);
    responders::add(kGestureKind, [](const responders::Prompt&) { return 0; });
    EXPECT_EQ(hooks.recognize_gesture(window_, POINT{20, 20}), 0u);
    SHRGINFO bad{3, window_, {0, 0}, SHRG_RETURNCMD};
    EXPECT_EQ(SHRecognizeGesture(&bad), 0u);
}

} // namespace
} // namespace handheld::shell::test
