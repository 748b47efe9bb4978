// A spoken sample (or utterance) as feature frames, and once segmented, as normalised frames
// split into up to three segments of speech.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "remote/voice/feature_frame.h"
#include "remote/voice/speech_constants.h"

struct VoiceTemplate {
    std::vector<FeatureFrame> frames;
    // Empty until segmented; then kSpeechBandCount values per frame, frame by frame, band 0
    // first, each 0..kNormalisedFullScale.
    std::vector<uint16_t> normalised;
    // 0 before segmentation, else 1..kMaxSegments.
    int32_t segmentCount = 0;
    std::array<int32_t, kMaxSegments> segmentStarts{};
    // Exclusive.
    std::array<int32_t, kMaxSegments> segmentEnds{};

    int32_t FrameCount() const { return static_cast<int32_t>(frames.size()); }
    uint16_t Normalised(int32_t frame, int32_t band) const {
        return normalised[static_cast<size_t>(frame) * kSpeechBandCount + band];
    }
};

// Whether the template can be matched: segmented, with one normalised frame per frame, values
// within full scale and segments that lie in order inside its frames. Templates read from disk
// may be damaged; such a template is unusable rather than trusted.
bool IsMatchableTemplate(const VoiceTemplate& voice);
