// The speech engine: turns 16-bit mono audio at 22050 samples per second into feature frames,
// cuts the speech out of a recording, trains templates, keeps a sliding history of a live
// stream and measures how far a template is from an utterance or from that history.
//
// One engine serves the whole process. It has no lock: its users must not call it at the same
// time. Distances are smaller for better matches; kUnusableDistance (3.0) means the template or
// the input was unusable, kNoMatchDistance (2.0) that no alignment passed.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "remote/voice/feature_frame.h"
#include "remote/voice/speech_constants.h"
#include "remote/voice/voice_template.h"

class CSpeechEngine {
  public:
    CSpeechEngine() = default;
    CSpeechEngine(const CSpeechEngine&) = delete;
    CSpeechEngine& operator=(const CSpeechEngine&) = delete;

    // Clears the history and the pending samples; the sample buffer stays allocated.
    void Reset();

    // The frames of the speech part of `bytes` bytes of samples, framed every `hop` samples.
    // The speech part's bounds (in bytes) go to outStart and outEnd when they are given. Too
    // little input, or a hop below 1, gives an empty template and leaves them alone.
    static VoiceTemplate ExtractUtterance(const int16_t* samples, int32_t bytes, int32_t* outStart,
                                          int32_t* outEnd, int32_t hop);

    // Removes each band's minimum from the frames, finds up to three segments of speech and
    // fills the normalised values. A template without frames is left as it is.
    static void SegmentTemplate(VoiceTemplate& voice);

    // Kind 1 trains templates[0] (hop 384); kind 3 also templates[1] (hop 406) and
    // templates[2] (hop 362), all from the same speech part. Any other kind does nothing.
    static void Train(std::span<VoiceTemplate, 3> templates, int32_t kind, const int16_t* samples,
                      int32_t bytes, int32_t* outStart, int32_t* outEnd);

    // Distance of a segmented template to an utterance. Uses the history as its work area,
    // so a stream being fed is lost; the engine is left reset.
    float Compare(const VoiceTemplate& voice, std::span<const FeatureFrame> utterance);

    // Appends a piece of a live stream and frames it into the history every kStreamHop
    // samples. When one piece yields more frames than the history holds, the newest stay.
    void Feed(const int16_t* samples, int32_t bytes);

    // Distance of a segmented template to the newest part of the history, looking back over
    // the frames that the last `bytesFed` bytes of Feed produced.
    float MatchHistory(const VoiceTemplate& voice, uint32_t bytesFed) const;

    static float AcceptThreshold() { return kAcceptDistance; }

    // The template closest to all others of the set (the first on a tie) goes to outIndex; the
    // result is the largest distance met in its comparisons, at most the acceptance threshold.
    float ChooseCentral(std::span<const VoiceTemplate> templates, int32_t& outIndex);

    // Oldest first.
    const std::array<FeatureFrame, kHistoryFrames>& History() const { return history_; }
    int32_t PendingSamples() const { return pending_; }

  private:
    std::array<FeatureFrame, kHistoryFrames> history_{};
    // Its size is the capacity; the first pending_ samples are not yet framed.
    std::vector<int16_t> buffer_;
    int32_t pending_ = 0;
};
