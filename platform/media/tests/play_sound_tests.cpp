// Sound playback headless: what was played is recorded, a synchronous sound takes its time on
// the virtual clock, and damaged files are refused.
#include <gtest/gtest.h>

#include "platform/kernel/clock.h"
#include "platform/kernel/files.h"
#include "platform/kernel/timing.h"
#include "platform/media/audio_testing.h"
#include "platform/media/play_sound.h"
#include "platform/testing/temp_device.h"
#include "wave_test_support.h"

namespace {

// One millisecond on the virtual clock, which counts nanoseconds.
constexpr int64_t kMs = 1'000'000;

// Each test gets its own device with two good sounds on it. The record of played sounds outlives a
// test, so it is cleared both before and after.
class PlaySound : public ::testing::Test {
  protected:
    void SetUp() override {
        handheld::audio::reset();
        ASSERT_TRUE(CreateDirectoryW(L"\\Sounds", nullptr));
        // Half a second at the voice format, and 0.2 s of 8-bit stereo at 11025 Hz.
        ASSERT_TRUE(media_test::write_wave_with_python(
            device_.host_path(L"\\Sounds\\click.wav"),
            media_test::bytes_of(media_test::ramp(11025)), 22050, 1, 2));
        // 0x80 is silence in unsigned 8-bit samples. 2205 frames of two channels take 2205 * 2
        // bytes.
        ASSERT_TRUE(media_test::write_wave_with_python(device_.host_path(L"\\Sounds\\beep.wav"),
                                                       std::string(2205 * 2, '\x80'), 11025, 2, 1));
    }
    void TearDown() override { handheld::audio::reset(); }

    handheld::testing::TempDevice device_;
};

TEST_F(PlaySound, SynchronousSoundTakesItsDurationOnTheClock) {
    const DWORD before = GetTickCount();
    ASSERT_TRUE(PlaySoundW(L"\\sounds\\CLICK.wav", nullptr, SND_FILENAME | SND_NOWAIT));
    // Without SND_ASYNC the call returns when the sound has ended: 11025 samples at 22050 Hz move
    // the clock by 500 ms.
    EXPECT_EQ(GetTickCount() - before, 500u);
    EXPECT_FALSE(handheld::audio::sound_playing());
    auto played = handheld::audio::played_sounds();
    ASSERT_EQ(played.size(), 1u);
    // The name is recorded as the caller spelled it, not as the file is called.
    EXPECT_EQ(played[0].name, L"\\sounds\\CLICK.wav");
    // SND_FILENAME and SND_NOWAIT together, kept as they were passed.
    EXPECT_EQ(played[0].flags, 0x00022000u);
    EXPECT_EQ(played[0].channels, 1);
    EXPECT_EQ(played[0].samples_per_second, 22050u);
    EXPECT_EQ(played[0].bits_per_sample, 16);
    EXPECT_EQ(played[0].duration_ns, 500 * kMs);

    ASSERT_TRUE(sndPlaySoundW(L"\\Sounds\\beep.wav", SND_SYNC));
    played = handheld::audio::played_sounds();
    ASSERT_EQ(played.size(), 2u);
    EXPECT_EQ(played[1].channels, 2);
    EXPECT_EQ(played[1].samples_per_second, 11025u);
    EXPECT_EQ(played[1].bits_per_sample, 8);
    EXPECT_EQ(played[1].duration_ns, 200 * kMs);
    // The 200 ms of the second sound come on top of the 500 ms of the first.
    EXPECT_EQ(GetTickCount() - before, 700u);
}

TEST_F(PlaySound, AsynchronousSoundPlaysOnWhileTheCallerGoesOn) {
    const int64_t start = handheld::clock::now_ns();
    ASSERT_TRUE(PlaySoundW(L"\\Sounds\\click.wav", nullptr, SND_FILENAME | SND_ASYNC));
    // The clock has not moved at all, so the call did not wait for any part of the sound.
    EXPECT_EQ(handheld::clock::now_ns(), start);
    EXPECT_TRUE(handheld::audio::sound_playing());
    // While it plays, a sound that must not wait is not played at all...
    EXPECT_FALSE(PlaySoundW(L"\\Sounds\\beep.wav", nullptr, SND_FILENAME | SND_NOWAIT));
    EXPECT_EQ(handheld::audio::played_sounds().size(), 1u);
    // ...one that may replaces it, and a null name stops playback.
    ASSERT_TRUE(sndPlaySoundW(L"\\Sounds\\beep.wav", SND_ASYNC));
    EXPECT_EQ(handheld::audio::played_sounds().size(), 2u);
    EXPECT_TRUE(PlaySoundW(nullptr, nullptr, 0));
    EXPECT_FALSE(handheld::audio::sound_playing());

    ASSERT_TRUE(PlaySoundW(L"\\Sounds\\click.wav", nullptr, SND_FILENAME | SND_ASYNC));
    // Goes to one millisecond before the end of the 500 ms sound and then exactly to its end,
    // where it must already count as finished.
    handheld::clock::advance_by(499 * kMs);
    EXPECT_TRUE(handheld::audio::sound_playing());
    handheld::clock::advance_by(1 * kMs);
    EXPECT_FALSE(handheld::audio::sound_playing());
    // SND_NOWAIT refuses only while something plays, so the same request that failed above now
    // succeeds.
    EXPECT_TRUE(PlaySoundW(L"\\Sounds\\beep.wav", nullptr, SND_FILENAME | SND_NOWAIT));
}

// The RIFF size counts the word WAVE and the chunks but not the first 8 bytes. With a 24-byte
// format chunk and a 12-byte data chunk it is 40. Numbers are copied in the host's byte order, so
// this needs a little-endian host, as the format does.
std::string riff(const std::string& chunks) {
    std::string out = "RIFF";
    uint32_t size = static_cast<uint32_t>(chunks.size() + 4);
    out.append(reinterpret_cast<const char*>(&size), 4);
    return out + "WAVE" + chunks;
}

// Derives the block size and byte rate from the other fields: one channel at 16 bits and 22050 Hz
// gives 2 and 44100. Zero channels or a zero rate therefore give zeros there as well.
std::string fmt_chunk(uint16_t tag, uint16_t channels, uint32_t rate, uint16_t bits) {
    std::string c = "fmt ";
    uint32_t size = 16;
    uint16_t align = static_cast<uint16_t>(channels * bits / 8);
    uint32_t byte_rate = rate * align;
    c.append(reinterpret_cast<const char*>(&size), 4);
    c.append(reinterpret_cast<const char*>(&tag), 2);
    c.append(reinterpret_cast<const char*>(&channels), 2);
    c.append(reinterpret_cast<const char*>(&rate), 4);
    c.append(reinterpret_cast<const char*>(&byte_rate), 4);
    c.append(reinterpret_cast<const char*>(&align), 2);
    c.append(reinterpret_cast<const char*>(&bits), 2);
    return c;
}

// The size in the header and the bytes that follow are set apart, so that a chunk can promise more
// than it has.
std::string data_chunk(uint32_t declared, size_t present) {
    std::string c = "data";
    c.append(reinterpret_cast<const char*>(&declared), 4);
    return c + std::string(present, '\x01');
}

TEST_F(PlaySound, DamagedOrMissingFilesAreRefused) {
    const std::string good_fmt = fmt_chunk(1, 1, 22050, 16);
    // Each case spoils one thing and leaves the rest in order. The cut one, for example, declares
    // 1000 bytes and holds 10, and the float one carries format tag 3 where PCM has 1.
    const std::vector<std::pair<const char*, std::string>> damaged = {
        {"not RIFF", "RIFX" + riff(good_fmt + data_chunk(4, 4)).substr(4)},
        {"data cut short", riff(good_fmt + data_chunk(1000, 10))},
        {"data before format", riff(data_chunk(4, 4) + good_fmt)},
        {"no data", riff(good_fmt)},
        {"float samples", riff(fmt_chunk(3, 1, 22050, 32) + data_chunk(8, 8))},
        {"24-bit", riff(fmt_chunk(1, 1, 22050, 24) + data_chunk(6, 6))},
        {"no channels", riff(fmt_chunk(1, 0, 22050, 16) + data_chunk(4, 4))},
        {"rate 0", riff(fmt_chunk(1, 1, 0, 16) + data_chunk(4, 4))},
        {"empty", ""},
    };
    for (const auto& [what, bytes] : damaged) {
        device_.write_file(L"\\bad.wav", bytes);
        EXPECT_FALSE(PlaySoundW(L"\\bad.wav", nullptr, SND_FILENAME | SND_NODEFAULT)) << what;
    }
    EXPECT_FALSE(PlaySoundW(L"\\Sounds\\none.wav", nullptr, SND_FILENAME));
    // The file exists and is good, so it is the flag alone that gets this call refused.
    EXPECT_FALSE(PlaySoundW(L"\\Sounds\\click.wav", nullptr, SND_MEMORY));
    // A refused sound must leave no trace in the record.
    EXPECT_TRUE(handheld::audio::played_sounds().empty());

    // A readable file with extra chunks and an odd-sized one is fine.
    device_.write_file(L"\\odd.wav", riff(good_fmt + std::string("LIST\x03\0\0\0abc\0", 12) +
                                          data_chunk(44100, 44100)));
    // The LIST chunk written above declares 3 bytes and has a fourth as padding, because chunks
    // start at even offsets; a reader that forgot it would look for the data chunk one byte too
    // early. The 44100 bytes of data last 1000 ms at 44100 bytes a second.
    const DWORD before = GetTickCount();
    EXPECT_TRUE(PlaySoundW(L"\\odd.wav", nullptr, SND_FILENAME));
    EXPECT_EQ(GetTickCount() - before, 1000u);
}

} // namespace
