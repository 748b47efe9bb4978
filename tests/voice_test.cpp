// Voice commands in the running program, with speech synthesised by espeak-ng and shaped by sox
// played through the scripted microphone: samples recorded on the "Voice" page, then the voice
// button and the wake word recognise the named command, and the infrared output carries no
// other button's code.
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
#include "tests/program_fixture.h"

namespace program_test {
namespace {

constexpr POINT kVoiceButton{153, 307};
constexpr POINT kWakeWordButton{131, 307};
const Rendition kOther{.wordsPerMinute = 140, .lead = 0.9, .noise = 0.006};

struct Command {
    const char* word;
    const wchar_t* name;
    int32_t firstMark; // microseconds: tells the codes apart
};
const Command kCommands[] = {
    {"power", L"Power", 2000},
    {"mute", L"Mute", 3000},
    {"channel down", L"Channel down", 4000},
};

class Voice : public ProgramTest {
  protected:
    // Names three buttons of the shown receiver and gives each a code of its own.
    void NameButtons() {
        auto* file = dynamic_cast<CRemoteDeviceFile*>(Document()->GetDeviceFile());
        ASSERT_NE(file, nullptr);
        POSITION at = file->GetLayout().GetButtons().GetHeadPosition();
        for (const Command& command : kCommands) {
            ASSERT_NE(at, nullptr);
            IrCodeBuffer code{};
            code.period = 26;
            const int32_t entries[] = {command.firstMark, -1000, 600, -600, 600, -20000};
            std::copy(std::begin(entries), std::end(entries), code.durations);
            code.count = static_cast<int32_t>(std::size(entries));
            file->GetLayout().GetButtons().GetNext(at).SetSingleCode(command.name, CIrCode(code));
        }
    }

    HWND Sheet() const {
        for (const auto& w : driver_.windows()) {
            if (w.text == L"Settings")
                return w.hwnd;
        }
        return nullptr;
    }
    HWND Control(UINT id) const {
        for (const auto& page : handheld::user::child_windows(Sheet())) {
            if (page.visible) {
                if (HWND control = GetDlgItem(page.hwnd, static_cast<int>(id)))
                    return control;
            }
        }
        return nullptr;
    }
    void TapWindow(HWND window) {
        RECT r{};
        GetWindowRect(window, &r);
        driver_.tap((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    }

    void Say(const std::string& word, const Rendition& r) {
        const std::optional<SpokenWord> spoken = words_.Say(word, r);
        ASSERT_TRUE(spoken) << "could not synthesise " << word;
        ASSERT_TRUE(handheld::audio::script_input(spoken->wavePath));
    }

    // On the "Voice" page: says the word and records it under the name.
    void Record(const std::string& word, const wchar_t* name) {
        Say(word, {});
        const LRESULT item = SendMessageW(Control(1000), CB_FINDSTRINGEXACT,
                                          static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(name));
        ASSERT_GE(item, 0) << "offered";
        SendMessageW(Control(1000), CB_SETCURSEL, static_cast<WPARAM>(item), 0);
        TapWindow(Control(1001));
        driver_.advance(1000); // the next sample gets another id
    }

    void RecordSamples() {
        ChooseFromMenu(L"Settings...");
        ASSERT_NE(Sheet(), nullptr);
        RECT sheet{};
        GetWindowRect(Sheet(), &sheet);
        driver_.tap(100, sheet.bottom - 11); // "Voice"
        for (const Command& command : kCommands)
            Record(command.word, command.name);
        Record("television", kWakeWordName);
        PostMessageW(Sheet(), WM_COMMAND, IDOK, 0);
        driver_.run_until_idle();
    }

    // The leading marks (1.5 ms or longer) of the codes the transmitter sent since the last
    // clear, each rounded to the nearest millisecond: they tell the buttons' codes apart.
    static std::vector<int32_t> SentCodes() {
        std::vector<int32_t> codes;
        for (int32_t entry : handheld::infrared::emitted()) {
            if (entry >= 1500)
                codes.push_back((entry + 500) / 1000 * 1000);
        }
        return codes;
    }
    static bool Sent() { return !SentCodes().empty(); }

    // The recognised command is pressed by a tap of half a second on the panel.
    void WaitForTheTap() {
        driver_.advance(1000);
        driver_.run_until_idle();
    }

    bool Listening() const {
        for (const auto& w : driver_.windows()) {
            for (const auto& child : handheld::user::child_windows(w.hwnd)) {
                if (child.text == L"Listening ...")
                    return true;
            }
        }
        return false;
    }

    SpokenWords words_;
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
        EXPECT_TRUE(driver_.run_clock_until([&] { return !Listening(); }));
        EXPECT_EQ(CVoiceCommandSet::GetInstance().GetRecognizedName(), CString())
            << (said ? *said : "silence");
        WaitForTheTap();
        EXPECT_FALSE(Sent()) << (said ? *said : "silence");
    }
    handheld::infrared::clear_output();
    Say("mute", kOther);
    Tap(kVoiceButton);
    EXPECT_TRUE(Listening()) << "\"Listening ...\" shows while the command is recorded";
    ASSERT_TRUE(driver_.run_clock_until([&] { return !Listening(); }));
    EXPECT_EQ(CVoiceCommandSet::GetInstance().GetRecognizedName(), CString(L"Mute"));
    WaitForTheTap();
    const std::vector<int32_t> mute = SentCodes();
    EXPECT_TRUE(std::all_of(mute.begin(), mute.end(), [](int32_t c) { return c == 3000; }))
        << "nothing but the code of \"Mute\"";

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
    ASSERT_TRUE(driver_.run_clock_until([&] { return Listening(); }))
        << "the wake word opens the listening dialog";
    handheld::audio::script_input(command->recording);
    ASSERT_TRUE(driver_.run_clock_until([&] { return !Listening(); }));
    EXPECT_EQ(CVoiceCommandSet::GetInstance().GetRecognizedName(), CString(L"Power"));
    WaitForTheTap();
    const std::vector<int32_t> power = SentCodes();
    EXPECT_TRUE(std::all_of(power.begin(), power.end(), [](int32_t c) { return c == 2000; }))
        << "nothing but the code of \"Power\"";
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
