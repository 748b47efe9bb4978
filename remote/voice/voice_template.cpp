/*
 * Decides whether a template's frames, normalised values and segments fit together, checking the
 * counts before anything is indexed by them.
 */
#include "remote/voice/voice_template.h"

#include <algorithm>

namespace {

bool SegmentsInsideFrames(const VoiceTemplate& voice) {
    const int32_t n = voice.FrameCount();
    int32_t previousEnd = 0;
    for (int32_t k = 0; k < voice.segmentCount; ++k) {
        const int32_t start = voice.segmentStarts[k];
        const int32_t end = voice.segmentEnds[k];
        // Segments may touch but not overlap: in 10 frames, 0 to 4 and 4 to 10 pass, while 0 to 5
        // and 4 to 10 fail. Starting previousEnd at 0 also refuses a negative start.
        if (start < previousEnd || start > end || end > n) {
            return false;
        }
        previousEnd = end;
    }
    return true;
}

} // namespace

bool IsMatchableTemplate(const VoiceTemplate& voice) {
    if (voice.frames.empty() || voice.frames.size() > INT32_MAX / kSpeechBandCount) {
        return false;
    }
    // Must come before SegmentsInsideFrames, which indexes arrays of kMaxSegments entries by this
    // count.
    if (voice.segmentCount < 1 || voice.segmentCount > kMaxSegments) {
        return false;
    }
    if (voice.normalised.size() != voice.frames.size() * kSpeechBandCount) {
        return false;
    }
    const bool inRange = std::all_of(voice.normalised.begin(), voice.normalised.end(),
                                     [](uint16_t v) { return v <= kNormalisedFullScale; });
    return inRange && SegmentsInsideFrames(voice);
}
