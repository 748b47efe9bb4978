/*
 * Turns samples into feature frames in two ways. For a whole recording, the speech part is located
 * first and framed at a given hop; training repeats this with one hop per template and segments
 * each result. For a live stream, Feed gathers samples in buffer_, frames what it can into the
 * newest end of history_ and carries the unframed tail over in pending_, so a stream may be cut
 * into pieces anywhere.
 */
#include "remote/voice/speech_engine.h"

#include <algorithm>
#include <cstring>

#include "remote/voice/speech_endpoints.h"

namespace {

std::span<const int16_t, kSpeechFrameLength> FrameAt(const int16_t* samples, int64_t first) {
    return std::span<const int16_t, kSpeechFrameLength>(samples + first, kSpeechFrameLength);
}

// Frames of `hop` samples from `start` while the speech part still holds a frame's worth, as
// the count (end - start - frame) / hop + 1 truncated toward zero gives it; a frame that would
// run past the recording itself is never taken.
int64_t FrameCount(int64_t start, int64_t end, int64_t available, int64_t hop) {
    // A part shorter than a frame can still ask for one: 220 samples at hop 384 give -292 / 384 +
    // 1 = 1. The fitting count then decides, and is 0 if the recording has only those 220.
    const int64_t wanted = (end - start - kSpeechFrameLength) / hop + 1;
    const int64_t room = available - start - kSpeechFrameLength;
    const int64_t fitting = room >= 0 ? room / hop + 1 : 0;
    return std::max<int64_t>(std::min(wanted, fitting), 0);
}

} // namespace

void CSpeechEngine::Reset() {
    history_.fill(FeatureFrame{});
    std::fill(buffer_.begin(), buffer_.end(), int16_t{0});
    pending_ = 0;
}

VoiceTemplate CSpeechEngine::ExtractUtterance(const int16_t* samples, int32_t bytes,
                                              int32_t* outStart, int32_t* outEnd, int32_t hop) {
    VoiceTemplate utterance;
    if (samples == nullptr || bytes < 1 || hop < 1) {
        return utterance;
    }
    const int32_t n = bytes / 2;
    const std::optional<SpeechPart> part =
        FindSpeechPart(std::span<const int16_t>(samples, static_cast<size_t>(n)));
    if (!part) {
        return utterance;
    }
    if (outStart != nullptr) {
        *outStart = 2 * part->start;
    }
    if (outEnd != nullptr) {
        *outEnd = 2 * part->end;
    }
    const int64_t count = FrameCount(part->start, part->end, n, hop);
    utterance.frames.resize(static_cast<size_t>(count));
    for (int64_t f = 0; f < count; ++f) {
        ComputeFeatureFrame(FrameAt(samples, part->start + f * hop), utterance.frames[f]);
    }
    return utterance;
}

void CSpeechEngine::Train(std::span<VoiceTemplate, 3> templates, int32_t kind,
                          const int16_t* samples, int32_t bytes, int32_t* outStart,
                          int32_t* outEnd) {
    if (kind != 1 && kind != 3) {
        return;
    }
    // The kind doubles as the number of templates. Endpointing does not depend on the hop, so each
    // pass writes the same bounds; a part of 8815 samples gives 22, 21 and 23 frames.
    for (int32_t t = 0; t < kind; ++t) {
        templates[t] = ExtractUtterance(samples, bytes, outStart, outEnd, kTrainingHops[t]);
        SegmentTemplate(templates[t]);
    }
}

void CSpeechEngine::Feed(const int16_t* samples, int32_t bytes) {
    const int32_t added = bytes / 2;
    if (samples == nullptr || added < 1) {
        return;
    }
    const int64_t total = int64_t{pending_} + added;
    if (static_cast<size_t>(total) > buffer_.size()) {
        buffer_.resize(static_cast<size_t>(total));
    }
    std::memcpy(buffer_.data() + pending_, samples, static_cast<size_t>(added) * sizeof(int16_t));

    // Neighbouring frames share 128 samples, so the tail must be kept: 900 samples give 2 frames,
    // consume 768 and leave 132. Between calls pending_ therefore stays below kSpeechFrameLength.
    const int64_t frames =
        total >= kSpeechFrameLength ? (total - kSpeechFrameLength) / kStreamHop + 1 : 0;
    // Only the newest kHistoryFrames frames of a long piece can stay in the history.
    const int64_t kept = std::min<int64_t>(frames, kHistoryFrames);
    std::move(history_.begin() + kept, history_.end(), history_.begin());
    for (int64_t i = 0; i < kept; ++i) {
        const int64_t frame = frames - kept + i;
        ComputeFeatureFrame(FrameAt(buffer_.data(), frame * kStreamHop),
                            history_[kHistoryFrames - kept + i]);
    }

    const int64_t consumed = frames * kStreamHop;
    pending_ = static_cast<int32_t>(total - consumed);
    // The two ranges can overlap: of 895 samples, 384 are consumed and 511 move.
    std::memmove(buffer_.data(), buffer_.data() + consumed,
                 static_cast<size_t>(pending_) * sizeof(int16_t));
}
