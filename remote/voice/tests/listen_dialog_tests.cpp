// The voice step with its "Listening ..." dialog, run as a view runs it on the program's thread.
#include <gtest/gtest.h>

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

class ListenDialogTest : public VoiceTest, public ::testing::WithParamInterface<Orientation> {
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

} // namespace
} // namespace voice_test
