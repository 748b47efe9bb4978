// Templates as a damaged feature file could hold them, matched against arbitrary frames and
// audio. Every distance must stay between 0 and 3.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "remote/voice/speech_engine.h"

namespace {

// Hands out the fuzzer's bytes in order without owning them. Reading past the end gives zeros
// instead of failing, so an input of any length describes a complete template.
class Input {
  public:
    Input(const uint8_t* data, size_t size) : data_(data), size_(size) {}

    template <typename T> T Take() {
        T value{};
        // at_ grows only by what was available and so stays at or below size_, which keeps this
        // subtraction from wrapping. With one byte left, a four-byte value gets that byte and
        // three zero bytes.
        const size_t n = std::min(sizeof(T), size_ - at_);
        if (n > 0) {
            std::memcpy(&value, data_ + at_, n);
        }
        at_ += n;
        return value;
    }
    size_t Left() const { return size_ - at_; }
    const uint8_t* Here() const { return data_ + at_; }

  private:
    const uint8_t* data_;
    size_t size_;
    size_t at_ = 0;
};

// Bits of the first input byte, which may be combined. kSegmentItself makes the two range bits
// irrelevant, and kStream returns before kAudio or kCentral is looked at.
enum Mode : uint8_t {
    kSegmentItself = 1,   // normalised values and segments from SegmentTemplate
    kValuesInRange = 2,   // stored normalised values limited to 0..1024
    kSegmentsInRange = 4, // stored segment count 0..3 and bounds within the frames
    kStream = 8,          // the rest is audio fed to the history
    kAudio = 16,          // the rest is a recording to extract an utterance from
    // Also runs ChooseCentral on the template and one made from the utterance.
    kCentral = 32,
};

void Check(float distance) {
    // Written as a negated range so that NaN traps too: both comparisons are false for it, whereas
    // testing for below 0 or above 3 would let it through.
    if (!(distance >= 0.0f && distance <= 3.0f)) {
        __builtin_trap();
    }
}

VoiceTemplate ReadTemplate(Input& in, uint8_t mode) {
    VoiceTemplate t;
    // Gives 0 to 419 frames, which covers the empty template as well as ones longer than the
    // 384-frame history.
    const uint32_t n = in.Take<uint16_t>() % 420;
    t.frames.resize(n);
    for (FeatureFrame& f : t.frames) {
        for (int32_t& band : f.bands) {
            band = in.Take<int32_t>();
        }
    }
    if (mode & kSegmentItself) {
        CSpeechEngine::SegmentTemplate(t);
        return t;
    }
    // The size fits the frame count in every mode; only the values and the segment fields are
    // arbitrary.
    t.normalised.resize(static_cast<size_t>(n) * kSpeechBandCount);
    for (uint16_t& v : t.normalised) {
        v = in.Take<uint16_t>();
        if (mode & kValuesInRange) {
            v %= kNormalisedFullScale + 1;
        }
    }
    t.segmentCount = in.Take<int32_t>();
    for (int32_t k = 0; k < kMaxSegments; ++k) {
        t.segmentStarts[k] = in.Take<int32_t>();
        t.segmentEnds[k] = in.Take<int32_t>();
    }
    if (mode & kSegmentsInRange) {
        // The remainder is taken unsigned because a signed one keeps the sign: -1 becomes
        // 4294967295 % 4 = 3 rather than -1.
        t.segmentCount = static_cast<int32_t>(static_cast<uint32_t>(t.segmentCount) % 4);
        for (int32_t k = 0; k < kMaxSegments; ++k) {
            // The divisor n + 1 admits n itself, an end one past the last frame, and avoids
            // dividing by zero when there are no frames. Bounds may still be reversed or overlap.
            t.segmentStarts[k] =
                static_cast<int32_t>(static_cast<uint32_t>(t.segmentStarts[k]) % (n + 1));
            t.segmentEnds[k] =
                static_cast<int32_t>(static_cast<uint32_t>(t.segmentEnds[k]) % (n + 1));
        }
    }
    return t;
}

std::vector<int16_t> RestAsSamples(Input& in) {
    // An odd last byte is dropped. The samples are copied because the input need not be aligned
    // for int16_t.
    std::vector<int16_t> samples(in.Left() / 2);
    if (!samples.empty()) {
        std::memcpy(samples.data(), in.Here(), samples.size() * 2);
    }
    return samples;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Input in(data, size);
    const auto mode = in.Take<uint8_t>();
    const VoiceTemplate voice = ReadTemplate(in, mode);
    CSpeechEngine engine;

    if (mode & kStream) {
        const std::vector<int16_t> samples = RestAsSamples(in);
        const auto bytes = static_cast<int32_t>(samples.size() * 2);
        engine.Feed(samples.data(), bytes);
        Check(engine.MatchHistory(voice, static_cast<uint32_t>(bytes)));
        // Claims far more new audio than was fed or the history can hold.
        Check(engine.MatchHistory(voice, UINT32_MAX));
        return 0;
    }
    std::vector<FeatureFrame> utterance;
    if (mode & kAudio) {
        // The hop ranges from 0 to 1023, so zero is tried as well.
        const auto hop = static_cast<int32_t>(in.Take<uint16_t>() % 1024);
        const std::vector<int16_t> samples = RestAsSamples(in);
        utterance = CSpeechEngine::ExtractUtterance(samples.data(),
                                                    static_cast<int32_t>(samples.size() * 2),
                                                    nullptr, nullptr, hop)
                        .frames;
    } else {
        utterance.resize(in.Left() / sizeof(FeatureFrame));
        if (!utterance.empty()) {
            std::memcpy(utterance.data(), in.Here(), utterance.size() * sizeof(FeatureFrame));
        }
    }
    Check(engine.Compare(voice, utterance));
    if (mode & kCentral) {
        VoiceTemplate other;
        other.frames = utterance;
        CSpeechEngine::SegmentTemplate(other);
        const VoiceTemplate set[] = {voice, other};
        // Starts outside the set, so ChooseCentral traps below if it leaves the index unset, even
        // when neither template is usable.
        int32_t index = -1;
        Check(engine.ChooseCentral(set, index));
        if (index != 0 && index != 1) {
            __builtin_trap();
        }
    }
    return 0;
}
