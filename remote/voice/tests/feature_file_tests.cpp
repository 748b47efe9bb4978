// The feature file of a sample: its layout, and damaged files that must load without a crash
// and never match.
#include <gtest/gtest.h>

#include <cstring>

#include "remote/voice/feature_file.h"
#include "remote/voice/speech_engine.h"
#include "remote/voice/tests/test_audio.h"

namespace {

// Trains all three templates from one fixed recording. Utterance() is extracted from the same
// recording, so a template that wrongly survives damage is compared with the sound most likely to
// match it.
FeatureFileContents Trained() {
    const std::vector<int16_t> recording = Recording(7);
    FeatureFileContents contents;
    contents.name = u"volume up";
    CSpeechEngine::Train(contents.templates, 3, recording.data(), Bytes(recording), nullptr,
                         nullptr);
    return contents;
}

// The name takes a 4-byte length and 2 bytes per UTF-16 unit. Each template has a 4-byte frame
// count, 24 bytes per frame (16 of bands, 8 of normalised values), a 4-byte segment count and 12
// bytes each of segment starts and ends, so 32 bytes are fixed: a template of 10 frames takes 272.
size_t ExpectedSize(const FeatureFileContents& c) {
    size_t size = 4 + 2 * c.name.size();
    for (const VoiceTemplate& t : c.templates)
        size += 32 + 24 * t.frames.size();
    return size;
}

bool SameTemplate(const VoiceTemplate& a, const VoiceTemplate& b) {
    // The sizes must be compared first: std::equal gets no end for b and would read past a shorter
    // one.
    return a.frames.size() == b.frames.size() &&
           std::equal(
               a.frames.begin(), a.frames.end(), b.frames.begin(),
               [](const FeatureFrame& x, const FeatureFrame& y) { return x.bands == y.bands; }) &&
           a.normalised == b.normalised && a.segmentCount == b.segmentCount &&
           a.segmentStarts == b.segmentStarts && a.segmentEnds == b.segmentEnds;
}

// Extracted once, on first use, because the cut test calls NeverMatches() for each byte of the
// file and would otherwise repeat the extraction every time.
const VoiceTemplate& Utterance() {
    static const VoiceTemplate utterance = [] {
        const std::vector<int16_t> recording = Recording(7);
        return CSpeechEngine::ExtractUtterance(recording.data(), Bytes(recording), nullptr, nullptr,
                                               kStreamHop);
    }();
    return utterance;
}

bool NeverMatches(const FeatureFileContents& c) {
    CSpeechEngine engine;
    const VoiceTemplate& utterance = Utterance();
    for (const VoiceTemplate& t : c.templates) {
        // Only the exact kUnusableDistance passes; a merely large distance would mean that a
        // damaged template was still compared.
        if (engine.Compare(t, utterance.frames) != kUnusableDistance)
            return false;
    }
    return true;
}

TEST(FeatureFile, WrittenAsTheLayoutSaysAndReadBackWhole) {
    const FeatureFileContents trained = Trained();
    const std::vector<uint8_t> bytes = WriteFeatureFile(trained);
    // An assertion rather than an expectation, since the reads at fixed offsets below rely on the
    // size.
    ASSERT_EQ(bytes.size(), ExpectedSize(trained));
    uint32_t length = 0;
    std::memcpy(&length, bytes.data(), 4);
    EXPECT_EQ(length, 9u);
    EXPECT_EQ(bytes[4], 'v');
    EXPECT_EQ(bytes[5], 0);
    uint32_t frames = 0;
    // Nine UTF-16 units end at 4 + 18 = 22, where template 0 starts with its frame count.
    std::memcpy(&frames, bytes.data() + 4 + 18, 4);
    EXPECT_EQ(frames, trained.templates[0].frames.size());

    FeatureFileContents read;
    ASSERT_TRUE(ReadFeatureFile(bytes, read));
    EXPECT_EQ(read.name, trained.name);
    for (size_t i = 0; i < 3; ++i)
        EXPECT_TRUE(SameTemplate(read.templates[i], trained.templates[i])) << "template " << i;
    // Shows that NeverMatches() can return false, without which the damage tests below would prove
    // nothing.
    EXPECT_FALSE(NeverMatches(read)) << "a whole file matches its own recording";
}

TEST(FeatureFile, CutAtEveryOffsetLoadsAndNeverMatches) {
    const std::vector<uint8_t> bytes = WriteFeatureFile(Trained());
    // The full length is left out because that file is whole. A cut right after template 0 leaves
    // its bytes complete, yet it too must come back unusable.
    for (size_t cut = 0; cut < bytes.size(); ++cut) {
        FeatureFileContents read;
        EXPECT_FALSE(ReadFeatureFile({bytes.data(), cut}, read)) << "cut at " << cut;
        EXPECT_TRUE(NeverMatches(read)) << "cut at " << cut;
    }
}

// One field of a whole file overwritten: where it lies and the value put there.
struct Damage {
    const char* what;
    size_t offset; // from the start of template 0 (after the name), or of the file when name
    uint32_t value;
    size_t width; // bytes written
    bool inName;
};

TEST(FeatureFile, CountsAndBoundsThatDoNotFitGiveAnEntryThatNeverMatches) {
    const FeatureFileContents trained = Trained();
    const size_t n = trained.templates[0].frames.size();
    // From here the segment starts lie at tail + 4 and the ends at tail + 16. The normalised
    // values come earlier, at 4 + 16 * n, behind the bands.
    const size_t tail = 4 + 24 * n; // segment count of template 0
    // The count 0x0AAAAAAB is chosen for overflow: times 24 bytes it gives 2^32 + 8, which a
    // 32-bit product would wrap to 8 and take for a size that fits.
    const Damage damages[] = {
        {"name longer than the file", 0, 0xFFFFFFFFu, 4, true},
        {"name of half the file", 0, 4000, 4, true},
        {"frame count beyond the file", 0, 0x0AAAAAABu, 4, false},
        {"frame count one too many", 0, static_cast<uint32_t>(n + 200), 4, false},
        {"segment count 4", tail, 4, 4, false},
        {"segment count 0 with frames", tail, 0, 4, false},
        {"segment end beyond the frames", tail + 16, static_cast<uint32_t>(n + 1), 4, false},
        {"negative segment start", tail + 4, 0xFFFFFFFFu, 4, false},
        {"normalised value above full scale", 4 + 16 * n, 1025, 2, false},
    };
    const std::vector<uint8_t> whole = WriteFeatureFile(trained);
    const size_t templateStart = 4 + 2 * trained.name.size();
    for (const Damage& d : damages) {
        std::vector<uint8_t> bytes = whole;
        const size_t at = d.inName ? d.offset : templateStart + d.offset;
        // A width of 2 copies the low half of the value on a little-endian machine, so the
        // normalised value next to it stays intact.
        std::memcpy(bytes.data() + at, &d.value, d.width);
        FeatureFileContents read;
        EXPECT_FALSE(ReadFeatureFile(bytes, read)) << d.what;
        EXPECT_TRUE(NeverMatches(read)) << d.what;
        if (!d.inName) {
            EXPECT_EQ(read.name, trained.name) << d.what << ": the name stays readable";
        }
    }
}

// No segments is valid only together with no frames; the damage table above has the same zero
// count with frames present, and there it must be refused.
TEST(FeatureFile, AnEmptyTemplateIsWhole) {
    FeatureFileContents silent;
    silent.name = u"<Magic word>";
    const std::vector<uint8_t> bytes = WriteFeatureFile(silent);
    EXPECT_EQ(bytes.size(), 4 + 24 + 3 * 32u);
    FeatureFileContents read;
    EXPECT_TRUE(ReadFeatureFile(bytes, read));
    EXPECT_EQ(read.name, u"<Magic word>");
}

} // namespace
