/*
 * Builds templates from recordings or from seeded random frames, compares them with utterances and
 * checks the distances. Many results can be tested for equality because costs are summed as
 * integers: an exact alignment costs 0, no passing alignment gives 2 and unusable input gives 3.
 * Compare uses the engine's history as its work area, so the state it leaves behind is checked as
 * well.
 */
#include <gtest/gtest.h>

#include <functional>
#include <random>

#include "remote/voice/speech_engine.h"
#include "remote/voice/tests/test_audio.h"

namespace {

// Kind 1 fills only the first template, framed at hop 384 and already segmented.
VoiceTemplate Trained(const std::vector<int16_t>& recording) {
    std::array<VoiceTemplate, 3> t;
    CSpeechEngine::Train(t, 1, recording.data(), Bytes(recording), nullptr, nullptr);
    return t[0];
}

// The hop must be the one Trained uses, or a recording would not line up with its own template.
// These frames still hold their band minimum, which matching removes from each window.
std::vector<FeatureFrame> UtteranceOf(const std::vector<int16_t>& recording) {
    return CSpeechEngine::ExtractUtterance(recording.data(), Bytes(recording), nullptr, nullptr,
                                           384)
        .frames;
}

// A segmented template of `n` frames with varied bands, as long as a caller likes.
VoiceTemplate Synthetic(int32_t n, uint32_t seed) {
    // Within one build a seed gives the same frames again, which lets a test recreate an
    // utterance.
    std::mt19937 random(seed);
    std::uniform_int_distribution<int32_t> band(0, 100000);
    VoiceTemplate t;
    for (int32_t i = 0; i < n; ++i) {
        t.frames.push_back(FeatureFrame{{band(random), band(random), band(random), band(random)}});
    }
    CSpeechEngine::SegmentTemplate(t);
    return t;
}

TEST(Compare, RecordingAgainstItsOwnTemplateIsZero) {
    for (uint32_t seed : {1u, 2u, 3u}) {
        const std::vector<int16_t> recording = Recording(seed);
        CSpeechEngine engine;
        // Equal lengths get 14 frames of padding on each side, so 29 alignments are tried and the
        // one at 14 is exact.
        EXPECT_EQ(engine.Compare(Trained(recording), UtteranceOf(recording)), 0.0f) << seed;
    }
}

TEST(Compare, DifferentSoundsAreFartherThanTheSameSoundInOtherNoise) {
    const VoiceTemplate trained = Trained(Recording(1));
    CSpeechEngine engine;
    const float same = engine.Compare(trained, UtteranceOf(Recording(2)));
    const float other =
        engine.Compare(trained, UtteranceOf(Recording(2, 300.0, 2600.0, 800.0, 1000.0)));
    EXPECT_LT(same, 0.2f);
    EXPECT_GT(other, same);
}

struct LengthCase {
    int32_t templateFrames;
    int32_t utteranceFrames; // 0: the template's own frames
    float expected;
};

TEST(Compare, PaddedUtteranceMustFitTheHistory) {
    const LengthCase cases[] = {
        {356, 0, 0.0f},                                   // 356 + 2 * 14 = 384 frames: fits exactly
        {357, 0, 2.0f},                                   // one frame too many
        {400, 0, 2.0f},  {1000, 0, 2.0f}, {357, 1, 2.0f}, // 1 + 2 * 192 = 385
        {10, 357, 2.0f},                                  // a long utterance: 357 + 28
    };
    for (const LengthCase& c : cases) {
        const VoiceTemplate t = Synthetic(c.templateFrames, 5);
        const std::vector<FeatureFrame> utterance =
            c.utteranceFrames == 0 ? t.frames : Synthetic(c.utteranceFrames, 6).frames;
        CSpeechEngine engine;
        EXPECT_EQ(engine.Compare(t, utterance), c.expected)
            << c.templateFrames << " against " << utterance.size();
        // A length that is refused must leave the engine reset too, not only a finished match.
        EXPECT_EQ(engine.History(), (std::array<FeatureFrame, 384>{}));
    }
    // The longest utterance that fits is matched rather than refused.
    CSpeechEngine engine;
    const VoiceTemplate shortTemplate = Synthetic(10, 5);
    std::vector<FeatureFrame> longest(356, shortTemplate.frames[0]);
    // The template's frames lie at 100 to 109 among copies of its first frame. With 14 frames of
    // padding in front, alignment 114 is exact.
    std::copy(shortTemplate.frames.begin(), shortTemplate.frames.end(), longest.begin() + 100);
    EXPECT_EQ(engine.Compare(shortTemplate, longest), 0.0f);
}

TEST(Compare, UnusableTemplatesAndEmptyUtterancesGiveThree) {
    const VoiceTemplate good = Trained(Recording(4));
    const std::vector<FeatureFrame> utterance = UtteranceOf(Recording(4));
    ASSERT_GE(good.segmentCount, 1);
    // Each entry spoils one copy of the good template. Where the order of segments matters,
    // segmentCount is set too, so the case does not depend on how many were found.
    const std::pair<const char*, std::function<void(VoiceTemplate&)>> damages[] = {
        {"not segmented", [](VoiceTemplate& t) { t.normalised.clear(); }},
        {"no segment", [](VoiceTemplate& t) { t.segmentCount = 0; }},
        {"four segments", [](VoiceTemplate& t) { t.segmentCount = 4; }},
        {"no frames", [](VoiceTemplate& t) { t.frames.clear(); }},
        {"short normalised", [](VoiceTemplate& t) { t.normalised.pop_back(); }},
        {"value above full scale", [](VoiceTemplate& t) { t.normalised[5] = 1025; }},
        {"largest value", [](VoiceTemplate& t) { t.normalised.back() = 65535; }},
        {"end past the frames", [](VoiceTemplate& t) { t.segmentEnds[0] = t.FrameCount() + 1; }},
        {"negative start",
         [](VoiceTemplate& t) {
             t.segmentCount = 1;
             t.segmentStarts[0] = -1;
         }},
        {"end before start",
         [](VoiceTemplate& t) {
             t.segmentCount = 2;
             t.segmentEnds[0] = 4;
             t.segmentStarts[1] = 8;
             t.segmentEnds[1] = 6;
         }},
        {"overlapping segments",
         [](VoiceTemplate& t) {
             t.segmentCount = 2;
             t.segmentEnds[0] = 8;
             t.segmentStarts[1] = 6;
             t.segmentEnds[1] = t.FrameCount();
         }},
    };
    CSpeechEngine engine;
    for (const auto& [name, damage] : damages) {
        VoiceTemplate t = good;
        damage(t);
        EXPECT_EQ(engine.Compare(t, utterance), 3.0f) << name;
        // 44100 bytes stand for 57 frames, so the 3 comes from the template and not from too
        // little fed input.
        EXPECT_EQ(engine.MatchHistory(t, 44100), 3.0f) << name;
    }
    EXPECT_EQ(engine.Compare(good, {}), 3.0f);
    // A value of exactly full scale is allowed.
    VoiceTemplate full = good;
    full.normalised[5] = 1024;
    EXPECT_LT(engine.Compare(full, utterance), 3.0f);
}

TEST(Compare, AllAlignmentsRejectedEarlyGivesTwo) {
    VoiceTemplate t = Trained(Recording(7));
    const std::vector<FeatureFrame> utterance = t.frames;
    CSpeechEngine engine;
    ASSERT_EQ(engine.Compare(t, utterance), 0.0f);
    // Bands 0 and 2 far from anything the utterance gives.
    for (int32_t j = 0; j < t.FrameCount(); ++j) {
        // Moves band 0 by at least 512, which adds at least 262144 per frame at the exact
        // alignment: two frames reach the limit of 524288.
        const uint16_t v0 = t.normalised[4 * j];
        t.normalised[4 * j] = v0 < 512 ? 1024 : 0;
    }
    EXPECT_EQ(engine.Compare(t, utterance), 2.0f);
}

TEST(Compare, CostsAreCappedAtTheNoMatchCost) {
    // Bands 0 and 2 as the utterance, so the quick test passes; bands 1 and 3 as far off as
    // possible over 356 frames. Each segment's term is capped, and so is the total.
    VoiceTemplate t = Synthetic(356, 8);
    // Both bands move by at least 512, so without look-ahead a frame costs at least 524288 and
    // four frames reach the cap of 2097152, a distance of 2.0.
    for (int32_t j = 0; j < t.FrameCount(); ++j) {
        t.normalised[4 * j + 1] = t.normalised[4 * j + 1] < 512 ? 1024 : 0;
        t.normalised[4 * j + 3] = t.normalised[4 * j + 3] < 512 ? 1024 : 0;
    }
    CSpeechEngine engine;
    EXPECT_EQ(engine.Compare(t, Synthetic(356, 8).frames), 2.0f);
}

TEST(Compare, UsesTheHistoryAndLeavesTheEngineReset) {
    const std::vector<int16_t> recording = Recording(12);
    CSpeechEngine engine;
    engine.Feed(recording.data(), 30000);
    // 30000 bytes are 15000 samples: 38 frames consume 14592 and 408 stay pending.
    ASSERT_NE(engine.PendingSamples(), 0);
    engine.Compare(Trained(recording), UtteranceOf(recording));
    EXPECT_EQ(engine.PendingSamples(), 0);
    EXPECT_EQ(engine.History(), (std::array<FeatureFrame, 384>{}));
}

TEST(ChooseCentral, PicksTheTemplateClosestToTheOthers) {
    const VoiceTemplate a = Trained(Recording(1));
    const VoiceTemplate b = Trained(Recording(2, 300.0, 2600.0, 800.0, 1000.0));
    CSpeechEngine engine;
    int32_t index = -1;

    EXPECT_EQ(engine.ChooseCentral({}, index), 0.2f);
    EXPECT_EQ(index, 0);
    index = -1;
    const VoiceTemplate one[] = {b};
    EXPECT_EQ(engine.ChooseCentral(one, index), 0.2f);
    EXPECT_EQ(index, 0);

    const VoiceTemplate same[] = {a, a, a};
    // All sums are 0 and only a smaller sum replaces the best, so the first index stays.
    EXPECT_EQ(engine.ChooseCentral(same, index), 0.0f);
    EXPECT_EQ(index, 0);

    // b's sum holds one pair of a-b distances, a's two.
    const VoiceTemplate set[] = {a, b, b};
    // The two directions can differ, since each window is normalised over its own template's
    // segments. b against b is 0, so the larger of these two is the worst distance, and index 1
    // wins its tie with 2.
    const float worst = std::max(engine.Compare(a, b.frames), engine.Compare(b, a.frames));
    EXPECT_EQ(engine.ChooseCentral(set, index), std::min(worst, 0.2f));
    EXPECT_EQ(index, 1);
}

} // namespace
