// Segmentation: a rising energy threshold looks for up to three separate runs of speech (each
// longer than three frames and reaching above a third of the peak energy), so that a command of
// several syllables is matched piece by piece with its own time shift.
#include <algorithm>
#include <limits>
#include <vector>

#include "remote/voice/speech_engine.h"
#include "remote/voice/speech_math.h"

namespace {

constexpr int32_t kMinRunFrames = 4;
constexpr int32_t kWidestGap = 4;

struct Segment {
    int32_t start = 0;
    int32_t end = 0;
};

struct SegmentScan {
    std::array<Segment, kMaxSegments> found{};
    int32_t count = 0;
};

// Band values are spectral magnitudes (0 or more), so the differences fit; a damaged frame
// with negative values saturates instead of wrapping.
void RemoveBandMinimum(std::vector<FeatureFrame>& frames) {
    for (int32_t b = 0; b < kSpeechBandCount; ++b) {
        int32_t low = frames.front().bands[b];
        for (const FeatureFrame& f : frames) {
            low = std::min(low, f.bands[b]);
        }
        for (FeatureFrame& f : frames) {
            const int64_t lifted = int64_t{f.bands[b]} - low;
            f.bands[b] = static_cast<int32_t>(
                std::min<int64_t>(lifted, std::numeric_limits<int32_t>::max()));
        }
    }
}

std::vector<int64_t> FrameEnergies(const std::vector<FeatureFrame>& frames) {
    std::vector<int64_t> energy;
    energy.reserve(frames.size());
    for (const FeatureFrame& f : frames) {
        SquareSum sum = 0;
        for (int32_t band : f.bands) {
            sum += Square(band);
        }
        energy.push_back(TruncatedSqrt(sum));
    }
    return energy;
}

// Runs of frames above `threshold`; a run counts once it is longer than three frames and has
// passed `limit`, and then extends while the energy stays above the threshold.
SegmentScan ScanRuns(const std::vector<int64_t>& energy, int64_t threshold, int64_t limit) {
    SegmentScan scan;
    const auto n = static_cast<int32_t>(energy.size());
    int32_t run = 0;
    int64_t runMax = 0;
    for (int32_t i = 0; i < n && scan.count < kMaxSegments; ++i) {
        if (energy[i] > threshold) {
            ++run;
            runMax = std::max(runMax, energy[i]);
        } else {
            run = 0;
            runMax = 0;
        }
        if (run >= kMinRunFrames && runMax > limit) {
            int32_t end = i + 1;
            while (end < n && energy[end] > threshold) {
                ++end;
            }
            scan.found[scan.count++] = Segment{i - run + 1, end};
            run = 0;
            runMax = 0;
            i = end; // frame `end` is at or below the threshold (or past the last)
        }
    }
    return scan;
}

void TakeSegments(const SegmentScan& scan, int32_t n, VoiceTemplate& voice) {
    voice.segmentCount = scan.count;
    for (int32_t k = 0; k < scan.count; ++k) {
        if (k > 0) {
            voice.segmentStarts[k] = scan.found[k].start;
        }
        voice.segmentEnds[k] = k + 1 < scan.count ? scan.found[k].end : n;
    }
}

void FindSegments(const std::vector<int64_t>& energy, VoiceTemplate& voice) {
    const int64_t peak = std::max<int64_t>(*std::max_element(energy.begin(), energy.end()), 0);
    const int64_t limit = peak / 3;
    int64_t threshold = 0;
    for (;;) {
        int64_t candidate = peak;
        for (int64_t e : energy) {
            if (e > threshold && e < candidate) {
                candidate = e;
            }
        }
        if (candidate >= limit) {
            return;
        }
        threshold = candidate;
        const SegmentScan scan = ScanRuns(energy, threshold, limit);
        if (scan.count > voice.segmentCount && scan.count >= 2) {
            TakeSegments(scan, voice.FrameCount(), voice);
        }
        if (scan.count == kMaxSegments) {
            return;
        }
    }
}

// A wide pause between segments is given to them, leaving a gap of four frames at its middle.
void NarrowGaps(VoiceTemplate& voice) {
    for (int32_t k = 0; k + 1 < voice.segmentCount; ++k) {
        int32_t& end = voice.segmentEnds[k];
        int32_t& nextStart = voice.segmentStarts[k + 1];
        if (nextStart - end > kWidestGap) {
            const int32_t mid = (end + nextStart) / 2;
            end = mid - kWidestGap / 2;
            nextStart = mid + kWidestGap / 2;
        }
    }
}

void Normalise(VoiceTemplate& voice) {
    SquareSum sum = 0;
    for (int32_t k = 0; k < voice.segmentCount; ++k) {
        for (int32_t j = voice.segmentStarts[k]; j < voice.segmentEnds[k]; ++j) {
            for (int32_t band : voice.frames[j].bands) {
                sum += Square(band);
            }
        }
    }
    const int64_t norm = sum > 0 ? std::max<int64_t>(TruncatedSqrt(sum), 1) : 1;
    voice.normalised.assign(voice.frames.size() * kSpeechBandCount, 0);
    size_t i = 0;
    for (const FeatureFrame& f : voice.frames) {
        for (int32_t band : f.bands) {
            const int64_t scaled = int64_t{band} * kNormalisedFullScale / norm;
            voice.normalised[i++] =
                static_cast<uint16_t>(std::clamp<int64_t>(scaled, 0, kNormalisedFullScale));
        }
    }
}

} // namespace

void CSpeechEngine::SegmentTemplate(VoiceTemplate& voice) {
    const int32_t n = voice.FrameCount();
    if (n < 1) {
        return;
    }
    voice.segmentCount = 1;
    voice.segmentStarts.fill(0);
    voice.segmentEnds.fill(0);
    voice.segmentEnds[0] = n;

    RemoveBandMinimum(voice.frames);
    FindSegments(FrameEnergies(voice.frames), voice);
    NarrowGaps(voice);
    Normalise(voice);
}
