/*
 * Checks how SegmentTemplate cuts a template into runs of speech and rescales its frames. The
 * table test builds frames from run-length energy profiles, segments them in place and compares
 * the boundaries with values worked out by hand. The remaining tests cover the arithmetic instead:
 * removal of each band's minimum, scaling to 1024, an empty template and band values at the ends
 * of the int32 range. Segment ends are exclusive, so an end equal to the frame count means the
 * segment reaches the last frame.
 */
#include <gtest/gtest.h>

#include <climits>

#include "remote/voice/speech_engine.h"
#include "remote/voice/tests/test_audio.h"

namespace {

// Frames whose energy (after the minimum is removed) is the given profile, all in band 0.
VoiceTemplate FromEnergies(const std::vector<int32_t>& energies) {
    VoiceTemplate t;
    for (int32_t e : energies) {
        FeatureFrame f;
        // With the other three bands at zero, band 0 alone decides the frame's energy, so a case's
        // numbers can be compared directly with the thresholds.
        f.bands = {e, 0, 0, 0};
        t.frames.push_back(f);
    }
    return t;
}

// Expands (value, count) pairs in order: {{0, 2}, {90, 6}} gives two frames of 0 followed by six
// of 90.
std::vector<int32_t> Profile(std::initializer_list<std::pair<int32_t, int32_t>> runs) {
    std::vector<int32_t> out;
    for (const auto& [value, count] : runs) {
        out.insert(out.end(), static_cast<size_t>(count), value);
    }
    return out;
}

// Both starts and ends need `count` entries, because the test indexes them up to that number.
struct SegmentCase {
    const char* name;
    std::vector<int32_t> energies;
    int32_t count;
    std::vector<int32_t> starts;
    std::vector<int32_t> ends;
};

TEST(SegmentTemplate, FindsSeparateRunsOfSpeech) {
    // In "three runs" the first gap is frames 20 to 29 with its middle at 25, so it shrinks to
    // 23..27: one segment ends at 23 and the next starts at 27. Quiet frames at either edge join
    // the outer segments, hence a first start of 0 and a last end at the frame count. In "low run"
    // the peak is 90, so 29 stays just under the third, 30.
    const SegmentCase cases[] = {
        {"one run", Profile({{0, 10}, {5, 5}, {90, 10}, {5, 15}}), 1, {0}, {40}},
        {"flat", Profile({{50, 30}}), 1, {0}, {30}},
        // Gaps of 10 frames shrink to 4 frames centred on each gap's middle.
        {"three runs",
         Profile({{0, 10}, {90, 10}, {5, 10}, {90, 10}, {5, 10}, {90, 10}}),
         3,
         {0, 27, 47},
         {23, 43, 60}},
        {"two runs",
         Profile({{0, 10}, {90, 10}, {5, 10}, {90, 10}, {5, 20}}),
         2,
         {0, 27},
         {23, 60}},
        // A gap of 4 frames or less stays as it is.
        {"narrow gap", Profile({{0, 2}, {90, 6}, {5, 4}, {90, 6}, {5, 2}}), 2, {0, 12}, {8, 20}},
        // A run counts only when longer than three frames.
        {"short run", Profile({{0, 10}, {90, 10}, {5, 10}, {90, 3}, {5, 10}}), 1, {0}, {43}},
        // ... and only when it rises above a third of the peak energy.
        {"low run", Profile({{0, 10}, {90, 10}, {5, 10}, {29, 8}, {5, 10}}), 1, {0}, {48}},
        // A lower threshold first splits the speech in two, a higher one in three.
        {"rising threshold",
         Profile({{0, 5}, {90, 6}, {10, 3}, {90, 6}, {20, 3}, {90, 6}, {0, 6}}),
         3,
         {0, 14, 23},
         {11, 20, 35}},
        {"single frame", {7}, 1, {0}, {1}},
    };
    for (const SegmentCase& c : cases) {
        SCOPED_TRACE(c.name);
        VoiceTemplate t = FromEnergies(c.energies);
        CSpeechEngine::SegmentTemplate(t);
        // A wrong count ends the whole test here, before boundaries are compared that would have
        // no counterpart; later cases then do not run.
        ASSERT_EQ(t.segmentCount, c.count);
        for (int32_t k = 0; k < c.count; ++k) {
            EXPECT_EQ(t.segmentStarts[k], c.starts[k]) << k;
            EXPECT_EQ(t.segmentEnds[k], c.ends[k]) << k;
        }
        EXPECT_TRUE(IsMatchableTemplate(t));
    }
}

TEST(SegmentTemplate, RemovesEachBandsMinimumAndNormalisesByTheSegmentsNorm) {
    VoiceTemplate t;
    t.frames = {FeatureFrame{{10, 20, 30, 40}}, FeatureFrame{{13, 24, 30, 40}}};
    CSpeechEngine::SegmentTemplate(t);
    EXPECT_EQ(t.frames[0], (FeatureFrame{{0, 0, 0, 0}}));
    EXPECT_EQ(t.frames[1], (FeatureFrame{{3, 4, 0, 0}}));
    // The norm is sqrt(3^2 + 4^2) = 5; 3 * 1024 / 5 = 614.4 and 4 * 1024 / 5 = 819.2.
    EXPECT_EQ(t.normalised, (std::vector<uint16_t>{0, 0, 0, 0, 614, 819, 0, 0}));
}

TEST(SegmentTemplate, NormalisedValuesSpanZeroToFullScaleOnRealSound) {
    const std::vector<int16_t> signal = Recording(21);
    VoiceTemplate t =
        CSpeechEngine::ExtractUtterance(signal.data(), Bytes(signal), nullptr, nullptr, 384);
    CSpeechEngine::SegmentTemplate(t);
    ASSERT_TRUE(IsMatchableTemplate(t));
    for (int32_t b = 0; b < 4; ++b) {
        uint16_t low = 1024;
        // Scaling leaves a zero at zero, so the frame that held a band's minimum must still read 0
        // after normalisation.
        for (int32_t j = 0; j < t.FrameCount(); ++j) {
            low = std::min(low, t.Normalised(j, b));
        }
        EXPECT_EQ(low, 0) << b;
    }
}

TEST(SegmentTemplate, EmptyTemplateIsLeftAlone) {
    VoiceTemplate t;
    // Marker values: if segmentation wrote to the bounds of an empty template, the 3 checked below
    // would be lost.
    t.segmentStarts = {1, 2, 3};
    CSpeechEngine::SegmentTemplate(t);
    EXPECT_EQ(t.segmentCount, 0);
    EXPECT_EQ(t.segmentStarts[2], 3);
    EXPECT_TRUE(t.normalised.empty());
}

TEST(SegmentTemplate, ExtremeBandValuesStayInRange) {
    VoiceTemplate t;
    // Each band holds both INT32_MIN and INT32_MAX. Their difference, 4294967295, does not fit in
    // an int32_t, so removing the minimum with plain 32-bit subtraction would overflow.
    t.frames = {FeatureFrame{{INT32_MIN, INT32_MAX, 0, INT32_MIN}},
                FeatureFrame{{INT32_MAX, INT32_MIN, INT32_MAX, 0}},
                FeatureFrame{{0, 0, INT32_MIN, INT32_MAX}}};
    CSpeechEngine::SegmentTemplate(t);
    ASSERT_TRUE(IsMatchableTemplate(t));
    for (const FeatureFrame& f : t.frames) {
        for (int32_t v : f.bands) {
            EXPECT_GE(v, 0);
        }
    }
}

} // namespace
