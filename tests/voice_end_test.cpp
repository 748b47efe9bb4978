// The program asked to end between the match of "Listening ..." and the press it starts: the press
// starts nothing. The end is asked the two ways the desktop program meets it before its quit
// reaches the program's thread (the front end's close, and SIGTERM through the front end's
// signal handling), while the road is held at one of its two steps; then the windows are closed
// as the front end closes them. In "Learning mode" the button without a code stays without one
// at the next start; in "Normal mode" the button's code is not sent.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <optional>
#include <string>
#include <thread>

#include "platform/hardware/infrared.h"
#include "platform/host/end_asked.h"
#include "platform/host/end_signals.h"
#include "platform/host/front_end.h"
#include "platform/media/audio_testing.h"
#include "remote/views/device_file.h"
#include "remote/views/voice_press_hold.h"
#include "remote/voice/tests/spoken_words.h"
#include "remote/voice/voice_command_set.h"
#include "tests/nec_remote.h"
#include "tests/program_fixture.h"

namespace program_test {
namespace {

constexpr POINT kVoiceButton{153, 307};
const Rendition kSpoken{.wordsPerMinute = 140, .lead = 0.9, .noise = 0.006};

enum class Road { frontEndClosed, sigterm };

struct Case {
    const char* name;
    bool learning;
    VoicePressStep held;
    Road road;
};

std::ostream& operator<<(std::ostream& out, const Case& c) {
    return out << c.name;
}

class VoiceAtTheEnd : public ProgramTest, public ::testing::WithParamInterface<Case> {
  protected:
    void SetUp() override {
        auto remote = ReadNecRemote();
        if (!remote)
            GTEST_SKIP() << kNecRemote << " is missing or unreadable: install lirc-compat-remotes";
        remote_ = *remote;
    }

    void TearDown() override {
        LetVoicePressGoForTest();
        handheld::infrared::set_learn_input({}, 0);
        // The asking belongs to this test's program alone.
        StopProgram();
        handheld::host::forget_program_end_asked();
    }

    CButtonModel* FirstButton() const {
        auto* file = dynamic_cast<CRemoteDeviceFile*>(Document()->GetDeviceFile());
        if (!file || file->GetLayout().GetButtons().IsEmpty())
            return nullptr;
        return &file->GetLayout().GetButtons().GetHead();
    }

    // The first button is named "Power" (with the code of KEY_1 in "Normal mode", without a code
    // in "Learning mode") and the word "power" is recorded for it on the "Voice" page.
    void PrepareTheButton(bool withCode) {
        app_->SetShowHints(FALSE);
        CButtonModel* button = FirstButton();
        ASSERT_NE(button, nullptr);
        if (withCode) {
            button->SetSingleCode(L"Power", NecKeyFrameCode(remote_, "KEY_1"));
        } else {
            button->ClearCodes();
            button->SetCommandName(L"Power");
        }
        ChooseFromMenu(L"Settings...");
        ASSERT_NE(SettingsSheet(), nullptr);
        ShowSettingsPage(2); // "Voice"
        Say("power", {});
        const LRESULT item =
            SendMessageW(SettingsControl(1000), CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                         reinterpret_cast<LPARAM>(L"Power"));
        ASSERT_GE(item, 0) << "\"Power\" is offered";
        SendMessageW(SettingsControl(1000), CB_SETCURSEL, static_cast<WPARAM>(item), 0);
        TapWindow(SettingsControl(1001));
        PostMessageW(SettingsSheet(), WM_COMMAND, IDOK, 0);
        driver_.run_until_idle();
    }

    void Say(const std::string& word, const Rendition& r) {
        const std::optional<SpokenWord> spoken = words_.Say(word, r);
        ASSERT_TRUE(spoken) << "could not synthesise " << word;
        ASSERT_TRUE(handheld::audio::script_input(spoken->wavePath));
    }

    // Asks the end as the front end does when it sees its close or SIGTERM: from that moment the
    // end has begun, though no quit has reached the program's thread yet.
    void AskTheEnd(Road road) {
        if (road == Road::frontEndClosed) {
            handheld::host::ask_program_end();
            return;
        }
        handheld::host::EndSignals signals;
        ASSERT_EQ(kill(getpid(), SIGTERM), 0);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!signals.asked() && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        ASSERT_TRUE(signals.asked()) << "SIGTERM came";
    }

    // The front end's close, after the asking.
    bool CloseTheProgram() {
        auto ended = [&](std::chrono::milliseconds limit) { return driver_.wait_for_exit(limit); };
        return handheld::host::close_program_windows(driver_.program_thread(), ended) ||
               driver_.stop(kProgramEndLimit);
    }

    SpokenWords words_;
    tarvel_test::LircRemote remote_;
};

TEST_P(VoiceAtTheEnd, APressHeldBetweenTheMatchAndItsPressStartsNothing) {
    SKIP_WITHOUT_TOOLS();
    const Case& c = GetParam();
    ASSERT_TRUE(Start());
    PrepareTheButton(!c.learning);
    if (HasFatalFailure())
        return;
    if (c.learning)
        ChooseFromMenu(L"Learning mode");
    // What a learn would hear, and what a press would send, from here on.
    handheld::infrared::set_learn_input(
        tarvel_test::HeldButton(remote_, NecKeyCode(remote_, "KEY_2"), 1),
        static_cast<uint32_t>(remote_.frequency));
    handheld::infrared::clear_output();

    HoldVoicePressForTest(c.held);
    Say("power", kSpoken);
    Tap(kVoiceButton);
    ASSERT_TRUE(driver_.run_clock_until([] { return VoicePressesHeldForTest() == 1; }))
        << "the road reached its held step";
    EXPECT_EQ(CVoiceCommandSet::GetInstance().GetRecognizedName(), CString(L"Power"));

    AskTheEnd(c.road);
    if (HasFatalFailure())
        return;
    LetVoicePressGoForTest();
    // The voice tap lasts half a second.
    driver_.run_until_idle(std::chrono::seconds(120));
    driver_.advance(1000);
    driver_.run_until_idle(std::chrono::seconds(120));
    ASSERT_TRUE(CloseTheProgram());
    EXPECT_EQ(driver_.exit_code(), 0);
    EXPECT_TRUE(handheld::infrared::emitted().empty()) << "nothing was sent";
    if (!c.learning)
        return;
    handheld::infrared::set_learn_input({}, 0);
    driver_.stop();
    app_.reset();
    handheld::host::forget_program_end_asked();

    ASSERT_TRUE(Start());
    CButtonModel* button = FirstButton();
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->GetCodeCount(), 0) << "the empty button is still empty";
}

// In "Learning mode" after "Listening ..." both the voice step and the learn look at the end; the
// tap's own thread comes after the voice step's look, where only the learn's is left. In "Normal
// mode" the voice step's look alone keeps the press from sending.
INSTANTIATE_TEST_SUITE_P(
    Roads, VoiceAtTheEnd,
    ::testing::Values(
        Case{"learning_after_listening_closed", true, VoicePressStep::afterListening,
             Road::frontEndClosed},
        Case{"learning_after_listening_sigterm", true, VoicePressStep::afterListening,
             Road::sigterm},
        Case{"learning_before_tap_closed", true, VoicePressStep::beforeTap, Road::frontEndClosed},
        Case{"learning_before_tap_sigterm", true, VoicePressStep::beforeTap, Road::sigterm},
        Case{"normal_after_listening_closed", false, VoicePressStep::afterListening,
             Road::frontEndClosed},
        Case{"normal_after_listening_sigterm", false, VoicePressStep::afterListening,
             Road::sigterm}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

} // namespace
} // namespace program_test
