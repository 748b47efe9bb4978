// The voice step with its "Listening ..." dialog, run as a view runs it on the program's thread.
#include <gtest/gtest.h>

#include <atomic>

#include "platform/controls/progress_trackbar.h"
#include "platform/kernel/clock.h"
#include "platform/testing/reference_image.h"
#include "platform/user/window_manager.h"
#include "remote/voice/listen_dialog.h"
#include "remote/voice/tests/spoken_words.h"
#include "remote/voice/tests/voice_fixture.h"

namespace voice_test {
namespace {

const std::filesystem::path kReferences = ZIRK_REFERENCE_DIR;

struct Orientation {
    const char* name;
    handheld::screen::Orientation screen;
    POINT place;
};

class ListenDialogFixture : public VoiceTest {
  protected:
    std::optional<handheld::user::WindowInfo> Dialog() const {
        for (const auto& w : driver_.windows()) {
            for (const auto& child : handheld::user::child_windows(w.hwnd)) {
                if (child.text == L"Listening ...")
                    return w;
            }
        }
        return std::nullopt;
    }

    int ProgressPosition() const {
        const auto dialog = Dialog();
        if (!dialog)
            return -1;
        for (const auto& child : handheld::user::child_windows(dialog->hwnd)) {
            if (GetDlgCtrlID(child.hwnd) == 1000)
                return static_cast<int>(SendMessageW(child.hwnd, PBM_GETPOS, 0, 0));
        }
        return -1;
    }

    SpokenWords words_;
};

class ListenDialogTest : public ListenDialogFixture,
                         public ::testing::WithParamInterface<Orientation> {};

TEST_P(ListenDialogTest, ShowsProgressThenClosesAndExecutesTheCommand) {
    SKIP_WITHOUT_TOOLS();
    driver_.rotate(GetParam().screen);
    const std::optional<SpokenWord> sample = words_.Say("mute", {});
    ASSERT_TRUE(sample && handheld::audio::script_input(sample->wavePath));
    RunInProgram(
        [] { ASSERT_TRUE(CVoiceCommandSet::GetInstance().RecordCommand(L"Mute", nullptr)); });
    const std::optional<SpokenWord> said =
        words_.Say("mute", {.wordsPerMinute = 140, .lead = 0.9, .noise = 0.006});
    ASSERT_TRUE(said && handheld::audio::script_input(said->wavePath));

    const int64_t start = handheld::clock::now_ns();
    driver_.start([this] {
        RunVoiceStep(&target_);
        return 0;
    });
    ASSERT_TRUE(driver_.run_clock_until([&] {
        return handheld::clock::now_ns() - start >= 1'000'000'000 && ProgressPosition() == 33;
    }));
    const auto dialog = Dialog();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->rect.left, GetParam().place.x);
    EXPECT_EQ(dialog->rect.top, GetParam().place.y);
    EXPECT_EQ(dialog->rect.right - dialog->rect.left, 120);
    EXPECT_EQ(handheld::testing::compare_with_reference(
                  driver_.screen(),
                  kReferences / (std::string("listening_") + GetParam().name + ".png"),
                  std::filesystem::path(ZIRK_BINARY_DIR) / "screenshots"),
              "");

    EXPECT_TRUE(driver_.run_clock_until([&] { return !driver_.program_running(); }));
    EXPECT_EQ(target_.Executed(), std::vector<std::wstring>{L"Mute"});
    EXPECT_FALSE(Dialog());
    driver_.rotate(handheld::screen::Orientation::portrait);
}

INSTANTIATE_TEST_SUITE_P(
    BothOrientations, ListenDialogTest,
    ::testing::Values(Orientation{"portrait", handheld::screen::Orientation::portrait, {60, 130}},
                      Orientation{
                          "landscape", handheld::screen::Orientation::landscape, {100, 90}}),
    [](const ::testing::TestParamInfo<Orientation>& info) { return info.param.name; });

// The worker's first setting of the progress bar waits at the gate until the test opens it;
// every setting counts the bars that were no longer there. It outlives the test: a worker of a
// failed test may still pass it.
struct ProgressGate {
    HANDLE arrived = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    HANDLE open = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    std::atomic<bool> held{false};
    std::atomic<int> settingsOfAGoneBar{0};
};

ProgressGate& TheGate() {
    static ProgressGate* gate = new ProgressGate;
    return *gate;
}

void WaitAtTheGate(HWND progress) {
    ProgressGate& gate = TheGate();
    if (!gate.held.exchange(true)) {
        SetEvent(gate.arrived);
        WaitForSingleObject(gate.open, INFINITE);
    }
    if (!IsWindow(progress))
        ++gate.settingsOfAGoneBar;
}

// Opens the gate and takes it away when the test ends, however it ends.
struct GateOpenedAtTheEnd {
    ~GateOpenedAtTheEnd() {
        SetEvent(TheGate().open);
        SetListenProgressObserverForTest(nullptr);
    }
};

using ListenDialogClosing = ListenDialogFixture;

// The user closes the dialog just as its worker is about to set the progress bar: whichever
// way the dialog's end goes on meanwhile, the worker sets the bar only while it is there.
TEST_F(ListenDialogClosing, TheWorkerSetsTheBarOnlyWhileItIsThere) {
    ProgressGate& gate = TheGate();
    ResetEvent(gate.arrived);
    ResetEvent(gate.open);
    gate.held = false;
    gate.settingsOfAGoneBar = 0;
    GateOpenedAtTheEnd openedAtTheEnd;
    SetListenProgressObserverForTest(WaitAtTheGate);
    driver_.start([this] {
        RunVoiceStep(&target_);
        return 0;
    });
    ASSERT_TRUE(driver_.run_clock_until(
        [&] { return WaitForSingleObject(gate.arrived, 0) == WAIT_OBJECT_0; }));
    const auto dialog = Dialog();
    ASSERT_TRUE(dialog);
    PostMessageW(dialog->hwnd, WM_CLOSE, 0, 0);
    // The clock moves only while every thread waits: past the close, the program's thread
    // waits for the worker, held at the gate.
    const int64_t closed = handheld::clock::now_ns();
    EXPECT_TRUE(
        driver_.run_clock_until([&] { return handheld::clock::now_ns() - closed >= 200'000'000; }));
    SetEvent(gate.open);
    EXPECT_TRUE(driver_.run_clock_until([&] { return !driver_.program_running(); }));
    EXPECT_EQ(gate.settingsOfAGoneBar.load(), 0);
    EXPECT_FALSE(Dialog());
    EXPECT_TRUE(target_.Executed().empty());
}

} // namespace
} // namespace voice_test
