/*
 * Exercises the path from a recording to a template. ExtractUtterance finds the speech part in
 * windows of 110 samples, reports it as byte offsets and turns it into one feature frame per 512
 * samples at the given hop. Train runs the same extraction at one or three hops and adds segments
 * to each result. The tests feed synthetic signals through both and derive the expected counts by
 * hand, so a change of window, margin or hop shows up as a wrong number. Offsets are halved
 * wherever they are compared with sample positions.
 */
#include <gtest/gtest.h>

#include "remote/voice/speech_engine.h"
#include "remote/voice/tests/test_audio.h"

namespace {

// Byte offsets into the recording, not sample indices. They start at -1, which no successful
// extraction reports, so a bound that was never written stands out.
struct Bounds {
    int32_t start = -1;
    int32_t end = -1;
};

VoiceTemplate Extract(const std::vector<int16_t>& samples, Bounds& bounds, int32_t hop = 384) {
    return CSpeechEngine::ExtractUtterance(samples.data(), Bytes(samples), &bounds.start,
                                           &bounds.end, hop);
}

TEST(ExtractUtterance, SilenceGivesTheFixedLeadingPart) {
    const std::vector<int16_t> silence(3 * kRate, 0);
    Bounds bounds;
    const VoiceTemplate t = Extract(silence, bounds);
    EXPECT_EQ(bounds.start, 0);
    // The end is 0.3 s plus 20 windows: 6615 + 20 * 110 = 8815 samples, doubled to bytes.
    EXPECT_EQ(bounds.end, 2 * 8815);
    // A frame takes 512 samples and the next starts 384 later: (8815 - 512) / 384 = 21, plus the
    // first one gives 22.
    ASSERT_EQ(t.FrameCount(), 22);
    for (const FeatureFrame& f : t.frames) {
        EXPECT_EQ(f, FeatureFrame{});
    }
    // Extraction leaves the normalised frames and segments unset; SegmentTemplate fills them
    // later.
    EXPECT_TRUE(t.normalised.empty());
    EXPECT_EQ(t.segmentCount, 0);
}

TEST(ExtractUtterance, TooLittleInputGivesAnEmptyTemplateAndLeavesTheBoundsAlone) {
    // Loud enough and long enough in itself, so in each case below it is the pointer, byte count
    // or hop that stops the extraction.
    const std::vector<int16_t> samples(1000, 100);
    struct Case {
        const int16_t* data;
        int32_t bytes;
        int32_t hop;
    };
    const Case cases[] = {
        {nullptr, 2000, 384},       {samples.data(), 0, 384},   {samples.data(), -4, 384},
        {samples.data(), 1, 384},   {samples.data(), 438, 384}, // 219 samples: one window
        {samples.data(), 439, 384}, {samples.data(), 2000, 0},  {samples.data(), 2000, -384},
    };
    for (const Case& c : cases) {
        // Two different odd markers show that neither bound is written, nor one copied over the
        // other.
        int32_t start = -7;
        int32_t end = -9;
        const VoiceTemplate t =
            CSpeechEngine::ExtractUtterance(c.data, c.bytes, &start, &end, c.hop);
        EXPECT_TRUE(t.frames.empty()) << c.bytes << " bytes, hop " << c.hop;
        EXPECT_EQ(start, -7);
        EXPECT_EQ(end, -9);
    }
}

TEST(ExtractUtterance, TakesNoFrameBeyondTheRecording) {
    // 220 samples are two windows: the speech part is all of them, too short for one frame.
    const std::vector<int16_t> samples(220, 0);
    Bounds bounds;
    EXPECT_TRUE(Extract(samples, bounds).frames.empty());
    EXPECT_EQ(bounds.start, 0);
    // The bounds are written although no frame fits: 220 samples are 440 bytes, but a frame needs
    // 512 samples.
    EXPECT_EQ(bounds.end, 440);

    // 600 samples: the silence rule asks for one frame and it fits.
    const std::vector<int16_t> longer(600, 0);
    // (600 - 512) / 384 + 1 = 1. The fixed leading part of 8815 samples is cut to the 600 that
    // exist, hence 1200 bytes.
    EXPECT_EQ(Extract(longer, bounds).FrameCount(), 1);
    EXPECT_EQ(bounds.end, 1200);
}

TEST(ExtractUtterance, OddByteCountsUseWholeSamples) {
    const std::vector<int16_t> silence(3 * kRate, 0);
    Bounds even;
    Bounds odd;
    const VoiceTemplate a =
        CSpeechEngine::ExtractUtterance(silence.data(), 1001, &odd.start, &odd.end, 384);
    const VoiceTemplate b =
        CSpeechEngine::ExtractUtterance(silence.data(), 1000, &even.start, &even.end, 384);
    EXPECT_EQ(odd.end, even.end);
    EXPECT_EQ(a.FrameCount(), b.FrameCount());
}

// One sound placed in noise: it begins at sample first and lasts length samples. The generator
// takes only the length, so that one table can hold quite different signals.
struct BurstCase {
    const char* name;
    int32_t first;
    int32_t length;
    std::vector<int16_t> (*burst)(int32_t);
};

std::vector<int16_t> SoftTone(int32_t n) {
    return Tone(900.0, n, 3000.0);
}
std::vector<int16_t> Vowel(int32_t n) {
    return Syllable(n, 700.0, 1200.0, 8000.0);
}
// A clipped pulse train far from zero mean: deviations from the window mean reach 65535 and the
// window sums leave 16 bits.
std::vector<int16_t> ClippedPulses(int32_t n) {
    std::vector<int16_t> out(static_cast<size_t>(n));
    for (int32_t i = 0; i < n; ++i) {
        // A run of 110 samples holds 11 peaks and 99 lows, so its sum is 11 * 32767 - 99 * 32768 =
        // -2883595.
        out[i] = i % 10 == 0 ? int16_t{32767} : int16_t{-32768};
    }
    return out;
}
std::vector<int16_t> FullScaleSquare(int32_t n) {
    std::vector<int16_t> out(static_cast<size_t>(n));
    for (int32_t i = 0; i < n; ++i) {
        // The sign flips every 25 samples, so each full period of 50 nearly cancels: the opposite
        // case to ClippedPulses, with full amplitude around a mean near zero.
        out[i] = (i / 25) % 2 ? int16_t{32767} : int16_t{-32768};
    }
    return out;
}

TEST(ExtractUtterance, SpeechPartSurroundsASoundInQuietNoise) {
    const BurstCase cases[] = {
        {"soft tone", 30000, 8000, SoftTone},
        {"vowel early", 3000, 10000, Vowel},
        {"vowel late", 52000, 12000, Vowel},
        {"clipped pulses", 25000, 9000, ClippedPulses},
        {"full-scale square", 20000, 15000, FullScaleSquare},
    };
    for (const BurstCase& c : cases) {
        std::vector<int16_t> signal = Noise(3 * kRate, 30.0, 11);
        MixIn(signal, c.burst(c.length), c.first);
        Bounds bounds;
        const VoiceTemplate t = Extract(signal, bounds);
        const int32_t start = bounds.start / 2;
        const int32_t end = bounds.end / 2;
        SCOPED_TRACE(c.name);
        EXPECT_LE(start, c.first);
        // The speech part cannot reach past the recording, so the required end is capped at its
        // length.
        EXPECT_GE(end, std::min(c.first + c.length, 3 * kRate));
        // The margin is about 0.3 s plus 20 windows; the extent estimate adds at most
        // 180 windows of sound beside the centre.
        EXPECT_GE(start, c.first - 9000);
        EXPECT_LE(end, c.first + c.length + 9000);
        // The count must follow from the reported bounds themselves, which ties the frames to the
        // same speech part.
        EXPECT_EQ(t.FrameCount(), (end - start - 512) / 384 + 1);
    }
}

TEST(ExtractUtterance, LargeSteadyOffsetIsNotTakenForSound) {
    // Input drifting slowly to -30000 and resting there holds no sound: every window deviates
    // little from its own mean. Its window sums leave 16 bits, and wrapped they would put the
    // mean near 0 and make the offset look like the loudest part.
    std::vector<int16_t> signal = Noise(3 * kRate, 30.0, 12);
    MixIn(signal, Tone(900.0, 8000, 3000.0), 5000);
    for (int32_t i = 36000; i < 56000; ++i) {
        // The ramp climbs over 4000 samples, holds from 40000 to 52000 and falls again. It moves
        // the signal by 7.5 a sample, about 825 across a window. At rest a window sums to about
        // -3300000, which in 16 bits would become -23200, a mean of about -211 instead of -30000.
        const int32_t ramp = std::min({i - 36000, 56000 - i, 4000});
        signal[i] = Saturate(signal[i] - 30000.0 * ramp / 4000);
    }
    Bounds bounds;
    Extract(signal, bounds);
    EXPECT_LE(bounds.start / 2, 5000);
    EXPECT_GE(bounds.end / 2, 13000);
    // The tone ends at 13000, so the limit of 22000 lies well before the offset begins at 36000.
    EXPECT_LE(bounds.end / 2, 13000 + 9000);
}

TEST(ExtractUtterance, FramesAreTheFeaturesOfTheSpeechPartAtTheHop) {
    const std::vector<int16_t> signal = Recording(5);
    // The first three hops are the ones Train uses; 97 shows that the hop is not tied to them.
    for (int32_t hop : {384, 406, 362, 97}) {
        Bounds bounds;
        const VoiceTemplate t = Extract(signal, bounds, hop);
        const int32_t start = bounds.start / 2;
        // Must stop here on an empty template, since the last index below would be -1.
        ASSERT_GT(t.FrameCount(), 0);
        EXPECT_EQ(t.FrameCount(), (bounds.end / 2 - start - 512) / hop + 1) << hop;
        // The first, middle and last frames are recomputed from the raw signal. An error in the
        // step grows with the index, so the last frame shows it most clearly.
        for (int32_t f : {0, t.FrameCount() / 2, t.FrameCount() - 1}) {
            FeatureFrame expected;
            ComputeFeatureFrame(std::span<const int16_t, 512>(signal.data() + start + f * hop, 512),
                                expected);
            EXPECT_EQ(t.frames[f], expected) << "hop " << hop << " frame " << f;
        }
    }
}

TEST(Train, KindThreeFramesOneSpeechPartAtThreeHopsAndSegmentsEach) {
    const std::vector<int16_t> signal = Recording(6);
    std::array<VoiceTemplate, 3> templates;
    Bounds trained;
    CSpeechEngine::Train(templates, 3, signal.data(), Bytes(signal), &trained.start, &trained.end);
    const int32_t hops[] = {384, 406, 362};
    for (int t = 0; t < 3; ++t) {
        Bounds bounds;
        VoiceTemplate expected = Extract(signal, bounds, hops[t]);
        EXPECT_EQ(bounds.start, trained.start);
        EXPECT_EQ(bounds.end, trained.end);
        // Extraction alone gives no segments, so the expected template needs this step before it
        // can equal a trained one.
        CSpeechEngine::SegmentTemplate(expected);
        EXPECT_EQ(templates[t].frames, expected.frames) << t;
        EXPECT_EQ(templates[t].normalised, expected.normalised) << t;
        EXPECT_EQ(templates[t].segmentCount, expected.segmentCount) << t;
        EXPECT_GE(templates[t].segmentCount, 1);
    }
    // A shorter hop fits more frames into the same part. For 8815 samples, hops 362, 384 and 406
    // give 23, 22 and 21 frames.
    EXPECT_GT(templates[2].FrameCount(), templates[0].FrameCount());
    EXPECT_GT(templates[0].FrameCount(), templates[1].FrameCount());
}

TEST(Train, KindOneFillsOnlyTheFirstAndOtherKindsNothing) {
    const std::vector<int16_t> signal = Recording(7);
    std::array<VoiceTemplate, 3> full;
    CSpeechEngine::Train(full, 3, signal.data(), Bytes(signal), nullptr, nullptr);
    // Three blank frames that no training yields here, so a template that still holds them was
    // left untouched.
    VoiceTemplate marker;
    marker.frames.resize(3);
    for (int32_t kind : {0, 2, 4, -1, 1}) {
        std::array<VoiceTemplate, 3> templates = {marker, marker, marker};
        CSpeechEngine::Train(templates, kind, signal.data(), Bytes(signal), nullptr, nullptr);
        EXPECT_EQ(templates[0].frames, kind == 1 ? full[0].frames : marker.frames) << kind;
        EXPECT_EQ(templates[1].frames, marker.frames) << kind;
        EXPECT_EQ(templates[2].frames, marker.frames) << kind;
    }
}

TEST(Train, TooShortARecordingGivesTemplatesThatNeverMatch) {
    // 200 samples hold only one full window of 110, below the two that extraction needs.
    const std::vector<int16_t> samples = Tone(440.0, 200, 8000.0);
    std::array<VoiceTemplate, 3> templates;
    CSpeechEngine::Train(templates, 3, samples.data(), Bytes(samples), nullptr, nullptr);
    CSpeechEngine engine;
    const VoiceTemplate utterance =
        CSpeechEngine::ExtractUtterance(Recording(8).data(), 3 * kRate * 2, nullptr, nullptr, 384);
    for (const VoiceTemplate& t : templates) {
        EXPECT_EQ(t.FrameCount(), 0);
        EXPECT_EQ(t.segmentCount, 0);
        // An empty template must give exactly this distance, even against a real utterance.
        EXPECT_EQ(engine.Compare(t, utterance.frames), 3.0f);
    }
}

} // namespace
