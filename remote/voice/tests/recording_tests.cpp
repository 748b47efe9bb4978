// Recording from the scripted microphone, the sample ids, and what counts as speech.
#include <gtest/gtest.h>

#include "remote/voice/recording.h"
#include "remote/voice/tests/test_audio.h"
#include "remote/voice/tests/voice_fixture.h"
#include "remote/voice/voice_command.h"
#include "remote/voice/wave_in.h"

namespace voice_test {
namespace {

// Kept outside the test because NoteProgress() receives only the percentage and has nowhere else
// to put it. It must be cleared before a recording, or older values would spoil the count and the
// order.
std::vector<int> progress_seen;

void NoteProgress(int percent) {
    progress_seen.push_back(percent);
}

class RecordingTest : public VoiceTest {};

TEST_F(RecordingTest, RecordsThreeSecondsOfTheMicrophoneWithProgress) {
    const std::vector<int16_t> script = Recording(11);
    handheld::audio::script_input(script);
    progress_seen.clear();
    std::vector<int16_t> recording;
    RunInProgram([&] { recording = RecordThreeSeconds(NoteProgress); });
    EXPECT_EQ(recording, script);
    // Three seconds hold 15 steps of 200 ms; 14 are enough, so the report at the very end may be
    // missing.
    ASSERT_GE(progress_seen.size(), 14u) << "every 200 ms of the three seconds";
    // 200 of 3000 ms is 6.67 percent, cut to 6. The 14th step, 2800 ms, gives 93, the lowest last
    // value accepted below.
    EXPECT_EQ(progress_seen.front(), 6);
    EXPECT_TRUE(std::is_sorted(progress_seen.begin(), progress_seen.end()));
    EXPECT_LE(progress_seen.back(), 100);
    EXPECT_GE(progress_seen.back(), 93);
}

TEST_F(RecordingTest, AMicrophoneInUseGivesASilentRecordingAtOnce) {
    handheld::audio::script_input(Recording(11));
    // Holds the microphone open while the recording is tried; the script has sound in it, so
    // anything read from the device would show up as nonzero samples.
    CWaveIn busy;
    HANDLE event = CreateEventW(nullptr, FALSE, FALSE, nullptr);
    ASSERT_EQ(busy.Open(event, 0, 0), MMSYSERR_NOERROR);
    std::vector<int16_t> recording;
    RunInProgram([&] { recording = RecordThreeSeconds(nullptr); });
    // Silence has the full length, two bytes per sample, so callers need not handle a shorter or
    // empty recording.
    EXPECT_EQ(recording, std::vector<int16_t>(kRecordingBytes / 2, 0));
    busy.Close();
    CloseHandle(event);
}

// From the top: year, month at bit 22, day at 17, hour at 12, minute at 6, and seconds in the
// lowest six bits, zero here. 2005 & 63 is 21. A year value of 32 or more reaches the sign bit,
// which is how negative ids arise.
TEST_F(RecordingTest, SampleIdPacksTheUtcTime) {
    // 2005-03-01 09:30:00: only the low six bits of the year remain.
    EXPECT_EQ(MakeSampleId(), (21 << 26) + (3 << 22) + (1 << 17) + (9 << 12) + (30 << 6));
}

// A sign is accepted, digits are read up to the first other character, and directories are
// ignored: \12\7x.tag gives 7. A name without a number gives 0, the same as 0.tag.
TEST(SampleIdFromPath, TakesTheLeadingNumberOfTheBaseName) {
    const struct {
        const wchar_t* path;
        int32_t id;
    } cases[] = {
        {L"\\Devices\\TV\\1422169984.tag", 1422169984},
        {L"\\Devices\\TV\\-2017361920.tag", -2017361920},
        {L"\\Program Files\\ZirkRemote\\0.tag", 0},
        {L"\\Devices\\TV\\abc.tag", 0},
        {L"\\Devices\\12\\7x.tag", 7},
        {L"+15.tag", 15},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SampleIdFromPath(c.path), c.id) << std::wstring(c.path).size();
}

// The level alone decides nothing: steady noise at 2000 is refused just like noise at 40. The last
// case has 100 samples, too few for one window, and must give false.
TEST(HasSpeech, OnlyWhatStandsAboveTheBackground) {
    const struct {
        const char* what;
        std::vector<int16_t> samples;
        bool speech;
    } cases[] = {
        {"silence", std::vector<int16_t>(3 * kRate, 0), false},
        {"noise alone", Noise(3 * kRate, 2000.0, 5), false},
        {"quiet noise", Noise(3 * kRate, 40.0, 5), false},
        {"two syllables over noise", Recording(3), true},
        {"fewer samples than a window", Tone(500, 100, 8000), false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(HasSpeech(c.samples.data(), c.samples.size()), c.speech) << c.what;
}

} // namespace
} // namespace voice_test
