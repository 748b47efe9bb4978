// What a user saved works from the first start on: a hardware key bound in a saved device
// presses its button right after start-up, only while the remote is in front, and follows the
// device shown; a sample recorded from a CCF device while the wake word is listening is kept.
#include "ccf/testing/ccf_showcase.h"
#include "platform/controls/controls.h"
#include "platform/hardware/infrared.h"
#include "platform/kernel/clock.h"
#include "platform/media/audio_testing.h"
#include "platform/user/keys.h"
#include "platform/user/message_box.h"
#include "remote/model/button_layout.h"
#include "remote/model/replacing_file.h"
#include "remote/views/quil_ccf_view.h"
#include "remote/voice/tests/spoken_words.h"
#include "remote/voice/tests/wav_reader.h"
#include "remote/voice/voice_command_set.h"
#include "remote/voice/wake_word_listener.h"
#include "tests/nec_decoder.h"
#include "tests/nec_remote.h"
#include "tests/user_data_fixture.h"

namespace program_test {
namespace {

namespace ir = handheld::infrared;

constexpr POINT kWakeWordButton{131, 307};
constexpr int kVoicePage = 2;
constexpr UINT kSampleNames = 1000;
constexpr UINT kRecordButton = 1001;

// A window of another program: a top-level window of the test's own thread, brought in front
// of the remote as the shell brings a program that the user switches to.
class OtherProgram {
  public:
    OtherProgram()
        : window_(CreateWindowExW(0, L"STATIC", L"Other program", WS_POPUP | WS_VISIBLE, 0, 0, 240,
                                  320, nullptr, nullptr, nullptr, nullptr)) {
        SetForegroundWindow(window_);
    }
    ~OtherProgram() { DestroyWindow(window_); }
    OtherProgram(const OtherProgram&) = delete;
    OtherProgram& operator=(const OtherProgram&) = delete;
    HWND Window() const { return window_; }

  private:
    HWND window_;
};

TEST_F(UserData, HardwareKeyWorksRightAfterStartUpAndOnlyWhileTheRemoteIsInFront) {
    SKIP_WITHOUT_NEC_REMOTE();
    BindPower(L"Receiver", "KEY_POWER", VK_APP1);
    ASSERT_TRUE(Start());
    ASSERT_EQ(Caption(), CString(L"Receiver"));
    EXPECT_EQ(PressKey(VK_APP1), std::vector<uint32_t>{Expected("KEY_POWER")})
        << "the first key press after start-up sends the power code once";

    {
        OtherProgram other;
        driver_.run_until_idle();
        ASSERT_EQ(GetForegroundWindow(), other.Window());
        EXPECT_EQ(PressKey(VK_APP1), std::vector<uint32_t>{})
            << "another program in front has the key";

        // Back to the remote: it takes its key again.
        SetForegroundWindow(Frame()->m_hWnd);
        driver_.run_until_idle();
        EXPECT_EQ(PressKey(VK_APP1), std::vector<uint32_t>{Expected("KEY_POWER")});
    }
    ASSERT_TRUE(Exit());
}

TEST_F(UserData, HardwareKeyFollowsTheDeviceShown) {
    SKIP_WITHOUT_NEC_REMOTE();
    // Both devices bind the same key, each to its own code.
    BindPower(L"Receiver", "KEY_POWER", VK_APP1);
    BindPower(L"Player", "KEY_MUTE", VK_APP1);
    ASSERT_TRUE(Start());
    Tap(kNextButton);
    ASSERT_EQ(Caption(), CString(L"Player"));
    EXPECT_EQ(PressKey(VK_APP1), std::vector<uint32_t>{Expected("KEY_MUTE")});
    Tap(kPreviousButton);
    ASSERT_EQ(Caption(), CString(L"Receiver"));
    EXPECT_EQ(PressKey(VK_APP1), std::vector<uint32_t>{Expected("KEY_POWER")});
    ASSERT_TRUE(Exit());
}

TEST_F(UserData, RecordingFromACcfDeviceWithTheWakeWordOnWritesItsFile) {
    SKIP_WITHOUT_TOOLS();
    const ccftest::Written written = ccftest::WriteCcf(ccftest::ShowcaseFile(true));
    device_.write_file(std::wstring(kProgramFolder) + L"Devices\\Showcase.ccf",
                       std::string(written.bytes.begin(), written.bytes.end()));
    WriteConfiguration({L"Receiver", L"Showcase"}, L"Showcase");
    ASSERT_TRUE(Start());
    ASSERT_NE(dynamic_cast<CQuilccfView*>(View()), nullptr);

    // The wake word listens (to a murmur) for a while.
    handheld::audio::script_input(std::vector<int16_t>(10 * 22050, 300));
    Tap(kWakeWordButton);
    const int64_t later = handheld::clock::now_ns() + 1'500'000'000;
    driver_.run_clock_until([&] { return handheld::clock::now_ns() >= later; });
    ASSERT_TRUE(CWakeWordListener::GetInstance().IsRunning());

    ChooseFromMenu(L"Settings...");
    ASSERT_NE(SettingsSheet(), nullptr);
    ShowSettingsPage(kVoicePage);
    EXPECT_FALSE(CWakeWordListener::GetInstance().IsRunning()) << "the sheet has the microphone";

    // From a CCF device the wake word is the one name offered.
    HWND names = SettingsControl(kSampleNames);
    ASSERT_NE(names, nullptr);
    ASSERT_EQ(SendMessageW(names, CB_GETCOUNT, 0, 0), 1);
    SendMessageW(names, CB_SETCURSEL, 0, 0);
    SpokenWords words;
    const std::optional<SpokenWord> spoken = words.Say("television", {});
    ASSERT_TRUE(spoken);
    ASSERT_TRUE(handheld::audio::script_input(spoken->wavePath));
    handheld::message_boxes::clear();
    TapWindow(SettingsControl(kRecordButton));

    EXPECT_TRUE(handheld::message_boxes::shown().empty()) << "speech was heard";
    const std::wstring wav = std::wstring(kProgramFolder) + L"0.wav";
    ASSERT_TRUE(device_.exists(wav));
    EXPECT_TRUE(device_.exists(std::wstring(kProgramFolder) + L"0.tag"));
    const std::optional<WavAudio> audio = ReadWav(device_.host_path(wav).string());
    ASSERT_TRUE(audio);
    EXPECT_GT(audio->samples.size(), 22050u / 10) << "the word itself";
    EXPECT_EQ(CVoiceCommandSet::GetInstance().GetNameById(0), CString(kWakeWordName));

    PostMessageW(SettingsSheet(), WM_COMMAND, IDOK, 0);
    driver_.run_until_idle();
    EXPECT_FALSE(CWakeWordListener::GetInstance().IsRunning());
    ASSERT_TRUE(Exit());
}

} // namespace
} // namespace program_test
