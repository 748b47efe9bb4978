// Matching: the template slides over the newest history frames. At each alignment the window is
// normalised the way the template was, most alignments are dropped after two of the four bands,
// and the survivors are costed frame by frame with a look-ahead of up to two frames. Each
// segment then takes its best cost within two alignments of the common one, which tolerates
// timing differences without full dynamic time warping. Costs are summed in 64 bits.
#include <algorithm>
#include <vector>

#include "remote/voice/speech_engine.h"
#include "remote/voice/speech_math.h"

namespace {

constexpr int32_t kLookAhead = 2;
constexpr int64_t kSegmentShift = 2;
constexpr int64_t kComparePadding = 14;
constexpr int32_t kFullScaleFrameCount = kLookAhead; // frames of full scale behind the window

using NormalisedFrame = std::array<int64_t, kSpeechBandCount>;
using SpanCosts = std::array<int64_t, kMaxSegments>;

// The window scaled like a segmented template: each band's minimum removed, divided by the
// norm of the frames inside the template's segments, then two frames of full scale so that the
// look-ahead of the last template frames has something to compare with.
std::vector<NormalisedFrame> NormaliseWindow(std::span<const FeatureFrame> window,
                                             const VoiceTemplate& voice) {
    std::array<int32_t, kSpeechBandCount> low = window.front().bands;
    for (const FeatureFrame& f : window) {
        for (int32_t b = 0; b < kSpeechBandCount; ++b) {
            low[b] = std::min(low[b], f.bands[b]);
        }
    }
    SquareSum sum = 0;
    for (int32_t k = 0; k < voice.segmentCount; ++k) {
        for (int32_t j = voice.segmentStarts[k]; j < voice.segmentEnds[k]; ++j) {
            for (int32_t b = 0; b < kSpeechBandCount; ++b) {
                sum += Square(int64_t{window[j].bands[b]} - low[b]);
            }
        }
    }
    const int64_t norm = sum > 0 ? std::max<int64_t>(TruncatedSqrt(sum), 1) : 1;

    std::vector<NormalisedFrame> y(window.size() + kFullScaleFrameCount);
    for (size_t j = 0; j < window.size(); ++j) {
        for (int32_t b = 0; b < kSpeechBandCount; ++b) {
            const int64_t scaled =
                (int64_t{window[j].bands[b]} - low[b]) * kNormalisedFullScale / norm;
            y[j][b] = std::clamp<int64_t>(scaled, 0, kNormalisedFullScale);
        }
    }
    for (size_t j = window.size(); j < y.size(); ++j) {
        y[j].fill(kNormalisedFullScale);
    }
    return y;
}

int64_t SquaredDifference(int64_t a, int64_t b) {
    return (a - b) * (a - b);
}

bool RejectedEarly(const std::vector<NormalisedFrame>& y, const VoiceTemplate& voice) {
    int64_t sum = 0;
    for (int32_t j = 0; j < voice.FrameCount(); ++j) {
        sum += SquaredDifference(y[j][0], voice.Normalised(j, 0)) +
               SquaredDifference(y[j][2], voice.Normalised(j, 2));
        if (sum >= kEarlyRejectLimit) {
            return true;
        }
    }
    return false;
}

int64_t FrameCost(const std::vector<NormalisedFrame>& y, const VoiceTemplate& voice, int32_t j) {
    int64_t best = 0;
    for (int32_t d = 0; d <= kLookAhead; ++d) {
        int64_t cost = 0;
        for (int32_t b = 0; b < kSpeechBandCount; ++b) {
            cost += SquaredDifference(y[j + d][b], voice.Normalised(j, b));
        }
        best = d == 0 ? cost : std::min(best, cost);
    }
    return best;
}

// Span 0 runs from frame 0, span k from segment start k; each to the next start, the last to n.
SpanCosts CostsBySpan(const std::vector<NormalisedFrame>& y, const VoiceTemplate& voice) {
    SpanCosts costs{};
    for (int32_t k = 0; k < voice.segmentCount; ++k) {
        const int32_t first = k == 0 ? 0 : voice.segmentStarts[k];
        const int32_t end =
            k + 1 < voice.segmentCount ? voice.segmentStarts[k + 1] : voice.FrameCount();
        for (int32_t j = first; j < end; ++j) {
            costs[k] += FrameCost(y, voice, j);
        }
    }
    return costs;
}

// Each segment takes its cheapest alignment within kSegmentShift of `a`, at most kNoMatchCost.
int64_t AlignmentTotal(const std::vector<SpanCosts>& costs, int64_t a, int32_t segments) {
    const int64_t last = static_cast<int64_t>(costs.size()) - 1;
    int64_t total = 0;
    for (int32_t k = 0; k < segments; ++k) {
        int64_t term = kNoMatchCost;
        for (int64_t s = std::max<int64_t>(a - kSegmentShift, 0);
             s <= std::min(a + kSegmentShift, last); ++s) {
            term = std::min(term, costs[s][k]);
        }
        total += term;
    }
    return total;
}

// `region` holds the windows of all alignments: alignment a starts at frame a of it.
int64_t BestCost(std::span<const FeatureFrame> region, const VoiceTemplate& voice,
                 int64_t alignments) {
    const auto n = static_cast<size_t>(voice.FrameCount());
    std::vector<SpanCosts> costs(static_cast<size_t>(alignments));
    for (int64_t a = 0; a < alignments; ++a) {
        costs[a].fill(kNoMatchCost);
        const std::vector<NormalisedFrame> y =
            NormaliseWindow(region.subspan(static_cast<size_t>(a), n), voice);
        if (!RejectedEarly(y, voice)) {
            costs[a] = CostsBySpan(y, voice);
        }
    }
    int64_t best = kNoMatchCost;
    for (int64_t a = 0; a < alignments; ++a) {
        best = std::min(best, AlignmentTotal(costs, a, voice.segmentCount));
    }
    return best;
}

} // namespace

float CSpeechEngine::MatchHistory(const VoiceTemplate& voice, uint32_t bytesFed) const {
    if (!IsMatchableTemplate(voice)) {
        return kUnusableDistance;
    }
    const int64_t fed = bytesFed / 2u / static_cast<uint32_t>(kStreamHop);
    if (fed == 0) {
        return kUnusableDistance;
    }
    const int64_t n = voice.FrameCount();
    const int64_t used = std::min<int64_t>(fed + n, kHistoryFrames);
    const int64_t shifts = used - n;
    if (shifts < 0) {
        return kNoMatchDistance;
    }
    const auto region =
        std::span<const FeatureFrame>(history_).subspan(static_cast<size_t>(kHistoryFrames - used));
    const int64_t best = BestCost(region, voice, shifts + 1);
    return static_cast<float>(best) * kDistanceScale;
}

float CSpeechEngine::Compare(const VoiceTemplate& voice, std::span<const FeatureFrame> utterance) {
    const auto n = static_cast<int64_t>(voice.frames.size());
    const auto u = static_cast<int64_t>(utterance.size());
    float distance = kUnusableDistance;
    if (IsMatchableTemplate(voice) && u > 0) {
        const int64_t pad = u > n ? kComparePadding : (n - u + 2 * kComparePadding) / 2;
        const int64_t padded = u + 2 * pad;
        if (padded > kHistoryFrames) {
            // Too long for the history: no alignment can be tried.
            distance = kNoMatchDistance;
        } else {
            auto out = history_.end() - padded;
            out = std::fill_n(out, pad, utterance.front());
            out = std::copy(utterance.begin(), utterance.end(), out);
            std::fill_n(out, pad, utterance.back());
            const auto bytes = static_cast<uint32_t>((padded - n) * 2 * kStreamHop);
            distance = MatchHistory(voice, bytes);
        }
    }
    Reset();
    return distance;
}

float CSpeechEngine::ChooseCentral(std::span<const VoiceTemplate> templates, int32_t& outIndex) {
    outIndex = 0;
    if (templates.size() < 2) {
        return kAcceptDistance;
    }
    const auto count = static_cast<int32_t>(templates.size());
    float bestSum = 0.0f;
    float bestWorst = 0.0f;
    for (int32_t i = 0; i < count; ++i) {
        float sum = 0.0f;
        float worst = 0.0f;
        for (int32_t j = 0; j < count; ++j) {
            if (j == i) {
                continue;
            }
            const float there = Compare(templates[i], templates[j].frames);
            const float back = Compare(templates[j], templates[i].frames);
            sum += there + back;
            worst = std::max({worst, there, back});
        }
        if (i == 0 || sum < bestSum) {
            bestSum = sum;
            bestWorst = worst;
            outIndex = i;
        }
    }
    return std::min(bestWorst, kAcceptDistance);
}
