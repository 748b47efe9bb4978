// Voice commands in the running program, with speech synthesised by espeak-ng and shaped by sox
// played through the scripted microphone: samples recorded on the "Voice" page, then the voice
// button and the wake word press the named button, and the infrared output, read back by an
// independent decoder, carries that button's code once.
#include "platform/controls/controls.h"
#include "platform/hardware/infrared.h"
#include "platform/kernel/clock.h"
#include "platform/kernel/files.h"
#include "platform/media/audio_testing.h"
#include "platform/user/window_manager.h"
#include "remote/views/device_file.h"
#include "remote/voice/tests/spoken_words.h"
#include "remote/voice/tests/wav_reader.h"
#include "remote/voice/voice_command_set.h"
#include "remote/voice/wake_word_listener.h"
#include "tests/nec_decoder.h"
#include "tests/nec_remote.h"
#include "tests/program_fixture.h"

namespace program_test {
namespace {

constexpr POINT kVoiceButton{153, 307};
constexpr POINT kWakeWordButton{131, 307};
const Rendition kOther{.wordsPerMinute = 140, .lead = 0.9, .noise = 0.006};

struct Command {
    const char* word;
    const wchar_t* name;
    const char* key; // in the remote's definition
};
const Command kCommands[] = {
    {"power", L"Power", "KEY_1"},
    {"mute", L"Mute", "KEY_2"},
    {"channel down", L"Channel down", "KEY_3"},
};

class Voice : public ProgramTest {
  protected:
    void SetUp() override {
        auto remote = ReadNecRemote();
        if (!remote)
            GTEST_SKIP() << kNecRemote << " is missing or unreadable: install lirc-compat-remotes";
        remote_ = *remote;
    }

    uint32_t Expected(const Command& command) const { return NecExpected(remote_, command.key); }

    // Names three buttons of the shown receiver and gives each one frame of its key's code.
    void NameButtons() {
        auto* file = dynamic_cast<CRemoteDeviceFile*>(Document()->GetDeviceFile());
        ASSERT_NE(file, nullptr);
        POSITION at = file->GetLayout().GetButtons().GetHeadPosition();
        for (const Command& command : kCommands) {
            ASSERT_NE(at, nullptr);
            file->GetLayout().GetButtons().GetNext(at).SetSingleCode(
                command.name, NecKeyFrameCode(remote_, command.key));
        }
    }

    void Say(const std::string& word, const Rendition& r) {
        const std::optional<SpokenWord> spoken = words_.Say(word, r);
        ASSERT_TRUE(spoken) << "could not synthesise " << word;
        ASSERT_TRUE(handheld::audio::script_input(spoken->wavePath));
    }

    // On the "Voice" page: says the word and records it under the name.
    void Record(const std::string& word, const wchar_t* name) {
        Say(word, {});
        const LRESULT item = SendMessageW(SettingsControl(1000), CB_FINDSTRINGEXACT,
                                          static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(name));
        ASSERT_GE(item, 0) << "offered";
        SendMessageW(SettingsControl(1000), CB_SETCURSEL, static_cast<WPARAM>(item), 0);
        TapWindow(SettingsControl(1001));
        driver_.advance(1000); // the next sample gets another id
    }

    void RecordSamples() {
        ChooseFromMenu(L"Settings...");
        ASSERT_NE(SettingsSheet(), nullptr);
        ShowSettingsPage(2); // "Voice"
        for (const Command& command : kCommands)
            Record(command.word, command.name);
        Record("television", kWakeWordName);
        PostMessageW(SettingsSheet(), WM_COMMAND, IDOK, 0);
        driver_.run_until_idle();
    }

    // The frames the transmitter sent since the last clear, decoded; nothing when the output
    // holds anything but whole frames.
    static std::optional<std::vector<uint32_t>> SentFrames() {
        return DecodeNecFrames(handheld::infrared::emitted());
    }

    // The recognised command is pressed by a tap of half a second on the panel.
    // Under the sanitizers a send takes far longer than the driver's own wait.
    void WaitForTheTap() {
        driver_.run_until_idle(std::chrono::seconds(120));
        driver_.advance(1000);
        driver_.run_until_idle(std::chrono::seconds(120));
    }

    SpokenWords words_;
    tarvel_test::LircRemote remote_;
};

TEST_F(Voice, RecordedSamplesWriteTheirFiles) {
    SKIP_WITHOUT_TOOLS();
    ASSERT_TRUE(Start());
    NameButtons();
    RecordSamples();
    const std::wstring folder = L"\\Program Files\\ZirkRemote\\Devices\\Receiver";
    WIN32_FIND_DATAW found{};
    HANDLE search = FindFirstFileW((folder + L"\\*.wav").c_str(), &found);
    ASSERT_NE(search, INVALID_HANDLE_VALUE);
    int samples = 0;
    do {
        ++samples;
        const std::wstring wav = folder + L"\\" + found.cFileName;
        const std::optional<WavAudio> audio = ReadWav(device_.host_path(wav).string());
        ASSERT_TRUE(audio);
        EXPECT_EQ(audio->rate, 22050);
        EXPECT_LT(audio->samples.size(), 3u * 22050) << "the speech part only";
        const std::wstring tag = wav.substr(0, wav.size() - 3) + L"tag";
        EXPECT_TRUE(device_.exists(tag));
    } while (FindNextFileW(search, &found));
    FindClose(search);
    EXPECT_EQ(samples, 3);
    EXPECT_TRUE(device_.exists(L"\\Program Files\\ZirkRemote\\0.tag"));
    EXPECT_TRUE(device_.exists(L"\\Program Files\\ZirkRemote\\0.wav"));
}

TEST_F(Voice, TheVoiceButtonSendsExactlyTheNamedButtonsCode) {
    SKIP_WITHOUT_TOOLS();
    ASSERT_TRUE(Start());
    NameButtons();
    RecordSamples();

    // Silence, then a word unlike every sample: nothing is sent.
    for (const std::optional<std::string>& said :
         {std::optional<std::string>(), std::optional<std::string>("radio")}) {
        handheld::infrared::clear_output();
        if (said)
            Say(*said, kOther);
        else
            handheld::audio::script_input(std::vector<int16_t>(3 * 22050, 0));
        Tap(kVoiceButton);
        EXPECT_TRUE(driver_.run_clock_until([&] { return !ListeningShown(); }));
        EXPECT_EQ(CVoiceCommandSet::GetInstance().GetRecognizedName(), CString())
            << (said ? *said : "silence");
        WaitForTheTap();
        EXPECT_TRUE(handheld::infrared::emitted().empty()) << (said ? *said : "silence");
    }
    handheld::infrared::clear_output();
    Say("mute", kOther);
    Tap(kVoiceButton);
    EXPECT_TRUE(ListeningShown()) << "\"Listening ...\" shows while the command is recorded";
    ASSERT_TRUE(driver_.run_clock_until([&] { return !ListeningShown(); }));
    EXPECT_EQ(CVoiceCommandSet::GetInstance().GetRecognizedName(), CString(L"Mute"));
    WaitForTheTap();
    EXPECT_EQ(SentFrames(), std::vector<uint32_t>{Expected(kCommands[1])})
        << "the code of \"Mute\", and nothing else";

    ASSERT_TRUE(Exit());
}

TEST_F(Voice, TheWakeWordThenACommandSendsItOnceAndListensAgain) {
    SKIP_WITHOUT_TOOLS();
    ASSERT_TRUE(Start());
    NameButtons();
    RecordSamples();

    // Noise, the wake word, and the command right after it.
    const std::optional<SpokenWord> wake = words_.Say("television", kOther);
    const std::optional<SpokenWord> command = words_.Say("power", kOther);
    ASSERT_TRUE(wake && command);
    handheld::infrared::clear_output();
    handheld::audio::script_input(wake->recording);
    Tap(kWakeWordButton);
    ASSERT_TRUE(driver_.run_clock_until([&] { return ListeningShown(); }))
        << "the wake word opens the listening dialog";
    handheld::audio::script_input(command->recording);
    ASSERT_TRUE(driver_.run_clock_until([&] { return !ListeningShown(); }));
    EXPECT_EQ(CVoiceCommandSet::GetInstance().GetRecognizedName(), CString(L"Power"));
    WaitForTheTap();
    EXPECT_EQ(SentFrames(), std::vector<uint32_t>{Expected(kCommands[0])})
        << "the code of \"Power\", once";
    EXPECT_TRUE(driver_.run_clock_until([&] {
        return CWakeWordListener::GetInstance().IsRunning();
    })) << "listening again";

    // Toggled off, the microphone closes: the script stops being consumed.
    Tap(kWakeWordButton);
    EXPECT_FALSE(CWakeWordListener::GetInstance().IsRunning());
    const uint64_t consumed = handheld::audio::script_frames_consumed();
    driver_.advance(3000);
    EXPECT_EQ(handheld::audio::script_frames_consumed(), consumed);
}

TEST_F(Voice, ADeviceSwitchWhileListeningStopsTheListener) {
    SKIP_WITHOUT_TOOLS();
    ASSERT_TRUE(Start());
    handheld::audio::script_input(std::vector<int16_t>(10 * 22050, 300));
    Tap(kWakeWordButton);
    const int64_t later = handheld::clock::now_ns() + 1'500'000'000;
    driver_.run_clock_until([&] { return handheld::clock::now_ns() >= later; });
    EXPECT_TRUE(CWakeWordListener::GetInstance().IsRunning());
    Tap(kNextButton);
    EXPECT_EQ(Caption(), CString(L"Player"));
    EXPECT_FALSE(CWakeWordListener::GetInstance().IsRunning());
    ASSERT_TRUE(Exit());
}

} // namespace
} // namespace program_test
