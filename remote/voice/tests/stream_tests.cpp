/*
 * Feeds audio to the engine in pieces and checks the history it keeps, then matches templates
 * against that history. Frames are 512 samples long and start 384 apart, so the expected history
 * can be computed directly from the whole stream, however it was cut up. Feed takes its size in
 * bytes, which is why sample counts are doubled. MatchHistory follows a Feed and is told how many
 * bytes are new; the tests expect 3 when no match can be attempted and 2 when the template is too
 * long to fit.
 */
#include <gtest/gtest.h>

#include <random>

#include "remote/voice/speech_engine.h"
#include "remote/voice/tests/test_audio.h"

namespace {

// The caller must leave at least 512 samples from `first` on.
FeatureFrame FrameAt(const std::vector<int16_t>& samples, size_t first) {
    FeatureFrame frame;
    ComputeFeatureFrame(std::span<const int16_t, 512>(samples.data() + first, 512), frame);
    return frame;
}

// The history after a stream of `total` samples: frame f of the stream starts at 384 f.
void ExpectHistoryOfStream(const CSpeechEngine& engine, const std::vector<int16_t>& stream,
                           size_t total) {
    // For 22050 samples this is (22050 - 512) / 384 + 1 = 57 frames. The guard is needed because
    // integer division rounds towards zero: 511 samples would otherwise count as one frame.
    const int64_t frames = total >= 512 ? (static_cast<int64_t>(total) - 512) / 384 + 1 : 0;
    // Pending samples run from the start of the next frame, so they include the 128 that overlap
    // the last one: 512 samples give one frame and leave 128 pending.
    EXPECT_EQ(engine.PendingSamples(), static_cast<int64_t>(total) - 384 * frames);
    for (int64_t slot = 0; slot < 384; ++slot) {
        // The newest frame sits in slot 383. After 57 frames, slot 327 holds frame 0 and the slots
        // before it are still empty.
        const int64_t frame = frames - 384 + slot;
        const FeatureFrame expected = frame >= 0 ? FrameAt(stream, 384 * frame) : FeatureFrame{};
        ASSERT_EQ(engine.History()[slot], expected) << "slot " << slot;
    }
}

TEST(Feed, OneSecondGives57FramesAndKeeps162Samples) {
    const std::vector<int16_t> second = Recording(1);
    CSpeechEngine engine;
    engine.Feed(second.data(), 22050 * 2);
    EXPECT_EQ(engine.PendingSamples(), 162);
    ExpectHistoryOfStream(engine, second, 22050);
}

TEST(Feed, LessThanAFrameIsKeptForTheNextPiece) {
    const std::vector<int16_t> stream = Recording(2);
    CSpeechEngine engine;
    engine.Feed(stream.data(), 511 * 2);
    EXPECT_EQ(engine.PendingSamples(), 511);
    EXPECT_EQ(engine.History()[383], FeatureFrame{});
    // One more sample completes the first frame, which must join both pieces.
    engine.Feed(stream.data() + 511, 1 * 2);
    ExpectHistoryOfStream(engine, stream, 512);
}

TEST(Feed, PiecesOfAnySizeGiveTheSameHistoryAsOneCall) {
    const std::vector<int16_t> stream = Recording(3);
    // The fixed seed repeats the same cuts in each run. Sizes from 1 to 9000 samples include
    // pieces shorter than a frame and pieces that complete many.
    std::mt19937 random(99);
    std::uniform_int_distribution<size_t> pieceSize(1, 9000);
    CSpeechEngine engine;
    size_t fed = 0;
    while (fed < stream.size()) {
        const size_t n = std::min(pieceSize(random), stream.size() - fed);
        engine.Feed(stream.data() + fed, static_cast<int32_t>(n * 2));
        fed += n;
    }
    ExpectHistoryOfStream(engine, stream, stream.size());
}

TEST(Feed, MoreThanTheHistoryHoldsKeepsTheNewestFrames) {
    // 400 frames' worth in one call, after a few pending samples.
    const std::vector<int16_t> stream = Noise(384 * 400 + 700, 8000.0, 4);
    CSpeechEngine engine;
    engine.Feed(stream.data(), 100 * 2);
    // The stream makes 401 frames, so the history must hold frames 17 to 400. The 100 samples fed
    // before are too few for a frame and have to lead this piece.
    engine.Feed(stream.data() + 100, static_cast<int32_t>((stream.size() - 100) * 2));
    ExpectHistoryOfStream(engine, stream, stream.size());
}

TEST(Feed, EmptyInputChangesNothingAndResetClearsTheStream) {
    const std::vector<int16_t> stream = Recording(5);
    CSpeechEngine engine;
    engine.Feed(stream.data(), 3000 * 2 + 1); // the odd byte is no sample
    // 3000 samples give (3000 - 512) / 384 + 1 = 7 frames and leave 312 pending.
    EXPECT_EQ(engine.PendingSamples(), 3000 - 384 * 7);
    const auto before = engine.History();
    engine.Feed(stream.data(), 0);
    // A single byte is less than a sample, and the null pointer below must be ignored despite its
    // non-zero size.
    engine.Feed(stream.data(), 1);
    engine.Feed(nullptr, 100);
    EXPECT_EQ(engine.History(), before);
    EXPECT_EQ(engine.PendingSamples(), 3000 - 384 * 7);

    engine.Reset();
    EXPECT_EQ(engine.PendingSamples(), 0);
    EXPECT_EQ(engine.History(), (std::array<FeatureFrame, 384>{}));
    // The stream starts afresh after a reset.
    engine.Feed(stream.data(), 22050 * 2);
    ExpectHistoryOfStream(engine, stream, 22050);
}

VoiceTemplate Trained(const std::vector<int16_t>& recording) {
    std::array<VoiceTemplate, 3> t;
    CSpeechEngine::Train(t, 1, recording.data(), Bytes(recording), nullptr, nullptr);
    return t[0];
}

TEST(MatchHistory, NeedsASegmentedTemplateAndAtLeastOneNewFrame) {
    const std::vector<int16_t> recording = Recording(9);
    const VoiceTemplate trained = Trained(recording);
    // Has frames but was not segmented, unlike the trained template from the same recording.
    VoiceTemplate raw =
        CSpeechEngine::ExtractUtterance(recording.data(), Bytes(recording), nullptr, nullptr, 384);
    CSpeechEngine engine;
    engine.Feed(recording.data(), Bytes(recording));
    EXPECT_EQ(engine.MatchHistory(raw, 44100), 3.0f);
    EXPECT_EQ(engine.MatchHistory(VoiceTemplate{}, 44100), 3.0f);
    EXPECT_EQ(engine.MatchHistory(trained, 767), 3.0f); // less than one hop of samples
    // 768 bytes are 384 samples, exactly one hop; the 767 above hold only 383 whole samples.
    EXPECT_LT(engine.MatchHistory(trained, 768), 3.0f);

    engine.Reset();
    EXPECT_EQ(engine.MatchHistory(trained, 0), 3.0f);
}

TEST(MatchHistory, TemplateLongerThanTheHistoryNeverMatches) {
    VoiceTemplate longer;
    // One frame more than the history holds. The louder frame 100 leaves something above the
    // minimum, and the assertion below confirms that length is the only obstacle.
    longer.frames.resize(385, FeatureFrame{{1, 2, 3, 4}});
    longer.frames[100].bands = {90, 90, 90, 90};
    CSpeechEngine::SegmentTemplate(longer);
    ASSERT_TRUE(IsMatchableTemplate(longer));
    CSpeechEngine engine;
    EXPECT_EQ(engine.MatchHistory(longer, 44100), 2.0f);
    EXPECT_EQ(engine.MatchHistory(longer, UINT32_MAX), 2.0f);
}

TEST(MatchHistory, StreamedRecordingIsCloserToItsOwnTemplateThanToAnother) {
    const std::vector<int16_t> own = Recording(10);
    const std::vector<int16_t> other = Recording(11, 300.0, 2600.0, 800.0, 1000.0);
    const VoiceTemplate ownTemplate = Trained(own);
    const VoiceTemplate otherTemplate = Trained(other);
    CSpeechEngine engine;
    float ownBest = 3.0f;
    float otherBest = 3.0f;
    // The recording is exactly three pieces of 22050 samples. Its syllables lie between samples
    // 20000 and 39000, so the first boundary cuts through one, and the whole sound is in the
    // history only after the second piece. The smallest distance over all three matches is
    // therefore what counts.
    for (size_t at = 0; at < own.size(); at += 22050) {
        engine.Feed(own.data() + at, 44100);
        ownBest = std::min(ownBest, engine.MatchHistory(ownTemplate, 44100));
        otherBest = std::min(otherBest, engine.MatchHistory(otherTemplate, 44100));
    }
    EXPECT_LT(ownBest, 0.2f);
    EXPECT_GT(otherBest, ownBest);
}

} // namespace
