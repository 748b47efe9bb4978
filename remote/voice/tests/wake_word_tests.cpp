// The wake-word listener on the scripted microphone, with speech synthesised by espeak-ng.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "platform/kernel/clock.h"
#include "platform/kernel/stillness.h"
#include "platform/kernel/waitable.h"
#include "remote/voice/tests/spoken_words.h"
#include "remote/voice/tests/voice_fixture.h"
#include "remote/voice/wake_word_listener.h"

namespace voice_test {
namespace {

// The words are learnt in the default rendition and heard in this one, so the listener never meets
// the audio it was trained on.
const Rendition kOther{.wordsPerMinute = 140, .lead = 0.9, .noise = 0.006};

// What the user says after the wake word, and how often the voice step ran.
std::string command_wave;
// Raised on the listener's thread and read by the test's thread, hence atomic.
std::atomic<int> steps{0};

// The view's voice step as it runs on the listener's thread: the user speaks, the command is
// recognised and executed.
void SayCommandStep(CVoiceCommandTarget* target) {
    ++steps;
    // The new script has to be in place before Recognize opens its recording; otherwise the
    // microphone would go on with what followed the wake word.
    handheld::audio::script_input(command_wave);
    CVoiceCommandSet::GetInstance().Recognize(nullptr);
    CVoiceCommandSet::GetInstance().Execute(target);
}

void CountStep(CVoiceCommandTarget*) {
    ++steps;
}

class WakeWordTest : public VoiceTest {
  protected:
    // The counter is a global that outlives a test, so each test has to start it at zero again.
    WakeWordTest() { steps = 0; }

    void Learn(const std::string& word, const CString& name) {
        const std::optional<SpokenWord> spoken = words_.Say(word, {});
        // A failed ASSERT leaves only this helper, not the test that called it. The check of
        // spoken comes first, so an empty result is not dereferenced.
        ASSERT_TRUE(spoken && handheld::audio::script_input(spoken->wavePath));
        std::optional<int32_t> id;
        RunInProgram([&] {
            id = name == kWakeWordName ? Set().RecordWakeWord(nullptr)
                                       : Set().RecordCommand(name, nullptr);
        });
        ASSERT_TRUE(id) << word;
        Sleep(1000); // the next sample gets a new id
    }

    // Noise, then the wake word said in another way.
    void ScriptWakeWord(const std::string& word) {
        std::optional<SpokenWord> spoken = words_.Say(word, kOther);
        ASSERT_TRUE(spoken);
        std::vector<int16_t> script(22050, 0);
        // Steps through the remainders of 301 and shifts them to -150 to 150: 0, 93, 186 and 279
        // become -150, -57, 36 and 129. The sequence is the same in each run, so the test stays
        // repeatable.
        for (size_t i = 0; i < script.size(); ++i)
            script[i] = static_cast<int16_t>((i * 7919) % 301) - 150; // low noise
        script.insert(script.end(), spoken->recording.begin(), spoken->recording.end());
        handheld::audio::script_input(script);
    }

    // Waits in real time, without moving the clock, until every thread of the program waits.
    static bool AllWaitInRealTime() {
        // The limit counts real time, because the program's own clock stands still here. A program
        // that never comes to rest gives false instead of a hang.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (std::chrono::steady_clock::now() < deadline) {
            if (handheld::threads::stillness({}, handheld::clock::now_ns(), nullptr).all_wait)
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return false;
    }

    SpokenWords words_;
};

TEST_F(WakeWordTest, TheWakeWordAndACommandSendThatCommandOnceThenItListensAgain) {
    SKIP_WITHOUT_TOOLS();
    Learn("television", kWakeWordName);
    Learn("power", L"Power");
    Learn("mute", L"Mute");
    const std::optional<SpokenWord> command = words_.Say("mute", kOther);
    ASSERT_TRUE(command);
    command_wave = command->wavePath;
    // Comes after the Learn calls, since each of them replaces the microphone's script with its
    // own word.
    ScriptWakeWord("television");
    // Drops the sounds of the recordings above, so that the first one listed belongs to the
    // listener.
    handheld::audio::clear_played_sounds();

    Set().StartListening(&target_, SayCommandStep);
    // The clock moves until the listener has heard the wake word, run the step and passed on the
    // command.
    EXPECT_TRUE(driver_.run_clock_until([&] { return !target_.Executed().empty(); }));
    EXPECT_EQ(target_.Executed(), std::vector<std::wstring>{L"Mute"});
    const auto played = handheld::audio::played_sounds();
    ASSERT_GE(played.size(), 2u);
    EXPECT_EQ(played[0].name, L"\\Program Files\\ZirkRemote\\0.wav") << "the wake word first";

    // Listening again: silence for a while sends nothing more.
    const int64_t later = handheld::clock::now_ns() + 5'000'000'000;
    driver_.run_clock_until([&] { return handheld::clock::now_ns() >= later; });
    EXPECT_TRUE(CWakeWordListener::GetInstance().IsRunning());
    // Together with the running listener this shows that it returned to listening and did not fire
    // twice for one wake word.
    EXPECT_EQ(steps, 1);
    EXPECT_EQ(target_.Executed().size(), 1u);
}

TEST_F(WakeWordTest, StoppedTheMicrophoneClosesAndTheScriptStaysWhereItWas) {
    // Ten seconds of script are far more than the test uses, so a count that stands still later
    // means a closed microphone and not a script that ran out.
    handheld::audio::script_input(std::vector<int16_t>(10 * 22050, 100));
    Set().StartListening(&target_, CountStep);
    const int64_t later = handheld::clock::now_ns() + 2'000'000'000;
    driver_.run_clock_until([&] { return handheld::clock::now_ns() >= later; });
    Set().StopListening();
    EXPECT_FALSE(CWakeWordListener::GetInstance().IsRunning());
    // Read after the stop, when the listener no longer takes input; two seconds of listening have
    // used at least 44100 frames.
    const uint64_t consumed = handheld::audio::script_frames_consumed();
    EXPECT_GE(consumed, 2u * 22050);
    driver_.advance(3000);
    EXPECT_EQ(handheld::audio::script_frames_consumed(), consumed);
    EXPECT_EQ(steps, 0) << "without a recorded wake word nothing fires";
}

TEST_F(WakeWordTest, BuffersCompletedTogetherAreAllExamined) {
    SKIP_WITHOUT_TOOLS();
    Learn("television", kWakeWordName);
    ScriptWakeWord("television");
    Set().StartListening(&target_, CountStep);
    // The listener must already be waiting on its buffers before the clock jumps. If it were still
    // starting, the four seconds would not fall on queued buffers.
    ASSERT_TRUE(AllWaitInRealTime());
    // Four seconds at once: the device completes four buffers and signals its event once.
    handheld::clock::advance_by(4'000'000'000);
    // The clock was moved directly and not through the driver, so the waiting threads have to be
    // woken to see the new time.
    handheld::notify_waiters();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // Waits in real time and leaves the clock alone. Moving it would complete more buffers and
    // signal again, which would hide a listener that examines only one buffer per signal.
    while (steps == 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_EQ(steps, 1) << "the buffer holding the word was looked at without another signal";
}

TEST_F(WakeWordTest, ADeviceSwitchWhileListeningStopsTheListenerFirst) {
    SKIP_WITHOUT_TOOLS();
    Learn("television", kWakeWordName);
    handheld::audio::script_input(std::vector<int16_t>(10 * 22050, 100));
    Set().StartListening(&target_, CountStep);
    // One and a half seconds in, the listener has begun its work and still has most of the script
    // ahead.
    const int64_t later = handheld::clock::now_ns() + 1'500'000'000;
    driver_.run_clock_until([&] { return handheld::clock::now_ns() >= later; });
    RecordingTarget radio(L"\\Program Files\\ZirkRemote\\Devices\\Radio");
    // Load swaps the samples that the listener compares with, so the listener has to end before
    // the new folder is read.
    Set().Load(&radio);
    EXPECT_FALSE(CWakeWordListener::GetInstance().IsRunning());
    EXPECT_EQ(Set().GetFolder(), CString(L"\\Program Files\\ZirkRemote\\Devices\\Radio"));
}

TEST_F(WakeWordTest, AStopFromWithinTheStepHolds) {
    SKIP_WITHOUT_TOOLS();
    Learn("television", kWakeWordName);
    ScriptWakeWord("television");
    Set().StartListening(&target_, [](CVoiceCommandTarget*) {
        ++steps;
        // This runs on the listener's own thread, so the stop cannot wait for that thread to end;
        // it can only ask for it.
        CVoiceCommandSet::GetInstance().StopListening();
    });
    EXPECT_TRUE(driver_.run_clock_until([] { return steps == 1; }));
    // The end comes some time after the step returns, so it is polled while the clock moves.
    EXPECT_TRUE(driver_.run_clock_until([] {
        return !CWakeWordListener::GetInstance().IsRunning();
    })) << "the listener ends after the step instead of listening again";
}

} // namespace
} // namespace voice_test
