// The wave file reader against files written by Python's wave module.
#include <gtest/gtest.h>

#include "picture_test_support.h"
#include "platform/media/wave_file.h"
#include "platform/testing/temp_device.h"
#include "wave_test_support.h"

namespace {

using handheld::media::parse_wave;

// The span only points into the string, so the string has to live until parse_wave returns. The
// parsed wave then holds its own copy of the samples.
std::span<const uint8_t> span_of(const std::string& s) {
    return {reinterpret_cast<const uint8_t*>(s.data()), s.size()};
}

TEST(WaveFile, ReadsWhatPythonWrites) {
    handheld::testing::TempDevice device;
    struct Case {
        int rate, channels, bytes;
    };
    // These 2000 bytes divide evenly in each case, into 1000, 500, 2000 and 1000 frames, so no
    // part frame is dropped and the PCM comes back whole.
    const std::string pcm = media_test::bytes_of(media_test::ramp(1000));
    for (Case c : {Case{22050, 1, 2}, Case{44100, 2, 2}, Case{8000, 1, 1}, Case{11025, 2, 1}}) {
        const auto path = device.root() / "x.wav";
        ASSERT_TRUE(media_test::write_wave_with_python(path, pcm, c.rate, c.channels, c.bytes));
        const std::string file = media_test::read_host_file(path);
        auto wave = parse_wave(span_of(file));
        ASSERT_TRUE(wave) << c.rate;
        EXPECT_EQ(wave->samples_per_second, static_cast<DWORD>(c.rate));
        EXPECT_EQ(wave->channels, c.channels);
        EXPECT_EQ(wave->bits_per_sample, 8 * c.bytes);
        EXPECT_TRUE(std::string(wave->pcm.begin(), wave->pcm.end()) == pcm);
        EXPECT_EQ(wave->frames(), pcm.size() / static_cast<size_t>(c.channels * c.bytes));

        // Every truncation loses part of a declared chunk: all are refused.
        for (size_t n = 0; n < file.size(); ++n)
            ASSERT_FALSE(parse_wave(span_of(file.substr(0, n)))) << "cut at " << n;
    }
}

TEST(WaveFile, EightBitSamplesWidenAroundTheirMiddle) {
    // Filled by hand, because samples_16 reads only the sample width and the bytes. Each byte v
    // becomes (v - 128) * 256, so 255 gives 32512 and not 32767.
    handheld::media::WaveData wave;
    wave.channels = 1;
    wave.samples_per_second = 8000;
    wave.bits_per_sample = 8;
    wave.pcm = {0, 128, 255};
    EXPECT_EQ(handheld::media::samples_16(wave), (std::vector<int16_t>{-32768, 0, 32512}));
}

TEST(WaveFile, ExtensiblePcmIsReadAndAPartFrameDropped) {
    std::string fmt = "fmt ";
    // Appends the value's bytes as they lie in memory, which is the file's byte order on a
    // little-endian host.
    auto put16 = [&](uint16_t v) { fmt.append(reinterpret_cast<const char*>(&v), 2); };
    auto put32 = [&](uint32_t v) { fmt.append(reinterpret_cast<const char*>(&v), 4); };
    put32(40);
    put16(0xFFFE);
    put16(2);
    put32(22050);
    put32(22050 * 4);
    // Must equal 2 channels times 2 bytes, or read_format refuses the chunk. It does not look at
    // the byte rate before it.
    put16(4);
    put16(16);
    put16(22); // extension size
    put16(16); // valid bits
    put32(3);  // channel mask
    put16(1);  // sub-format: PCM...
    fmt.append(14, '\x00');
    std::string data = "data";
    uint32_t size = 10; // two frames and half of a third
    data.append(reinterpret_cast<const char*>(&size), 4);
    data.append(10, '\x07');
    std::string file = "RIFF";
    // The 4 counts the WAVE tag: 4 + 48 + 18 = 70. parse_wave does not read this field.
    uint32_t riff_size = static_cast<uint32_t>(4 + fmt.size() + data.size());
    file.append(reinterpret_cast<const char*>(&riff_size), 4);
    file += "WAVE" + fmt + data;
    auto wave = parse_wave(span_of(file));
    ASSERT_TRUE(wave);
    EXPECT_EQ(wave->channels, 2);
    // 10 % 4 leaves 2 bytes over, which are cut before the samples are copied.
    EXPECT_EQ(wave->frames(), 2u);
    EXPECT_EQ(wave->pcm.size(), 8u);
}

} // namespace
