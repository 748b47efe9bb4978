// Endpointing: the windows' peak deviations are smoothed, a noise floor is taken from the most
// common quiet level, and the speech is located by the centre of mass of what rises above it.
#include "remote/voice/speech_endpoints.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <vector>

#include "remote/voice/speech_constants.h"

namespace {

// Reaches, the gap and kMarginWindows count windows 110 samples apart, but kMarginSamples counts
// samples: 6615 is 0.3 s. kExtentGap is one more than kMarginWindows, so windows the margin
// already covers are not counted again.
constexpr int32_t kSmoothingReach = 7;
constexpr int32_t kHistogramBins = 32;
constexpr int32_t kQuietBins = 16;
constexpr int32_t kCentreReach = 200;
constexpr int32_t kExtentGap = 21;
constexpr int64_t kMarginWindows = 20;
constexpr int64_t kMarginSamples = 6615;

// Largest deviation from the window's mean. Held in 32 bits: a clipped window can deviate from
// its mean by more than a 16-bit value holds.
std::vector<int32_t> WindowPeaks(std::span<const int16_t> samples, int32_t count) {
    std::vector<int32_t> peaks(count);
    for (int32_t w = 0; w < count; ++w) {
        const auto window = samples.subspan(static_cast<size_t>(w) * kEndpointHop, kEndpointWindow);
        int32_t sum = 0;
        for (int16_t s : window) {
            sum += s;
        }
        const int32_t mean = sum / kEndpointWindow;
        int32_t peak = 0;
        for (int16_t s : window) {
            peak = std::max(peak, std::abs(s - mean));
        }
        peaks[w] = peak;
    }
    return peaks;
}

// A centred mean over up to 15 windows. Near the ends it divides by the windows really present, so
// the outer levels are not pulled toward zero.
std::vector<int32_t> Smoothed(const std::vector<int32_t>& raw) {
    const auto count = static_cast<int32_t>(raw.size());
    std::vector<int32_t> smooth(raw.size());
    for (int32_t w = 0; w < count; ++w) {
        const int32_t first = std::max(w - kSmoothingReach, 0);
        const int32_t last = std::min(w + kSmoothingReach, count - 1);
        int32_t sum = 0;
        for (int32_t i = first; i <= last; ++i) {
            sum += raw[i];
        }
        smooth[w] = sum / (last - first + 1);
    }
    return smooth;
}

// The most common level among the quieter half of the histogram, plus a sixteenth of the peak.
int32_t NoiseFloor(const std::vector<int32_t>& peaks, int32_t max) {
    // At least 1, because levels are divided by it. A max of 3200 makes bins 100 wide; if bin 2 is
    // the fullest quiet one, the floor is 200 + 200 = 400.
    const int32_t q = max > 32 ? max / 32 : 1;
    std::array<int32_t, kHistogramBins> histogram{};
    for (int32_t p : peaks) {
        // Rounding q down can push the loudest level past the last bin: a max of 100 gives q = 3,
        // and 100 / 3 = 33 is counted in bin 31.
        ++histogram[std::min(p / q, kHistogramBins - 1)];
    }
    int32_t mode = 0;
    for (int32_t bin = 1; bin < kQuietBins; ++bin) {
        if (histogram[bin] > histogram[mode]) {
            mode = bin;
        }
    }
    return mode * q + max / 16;
}

int64_t ClippedSum(const std::vector<int32_t>& levels, int32_t first, int32_t last, int32_t clip) {
    int64_t sum = 0;
    for (int32_t i = std::max(first, 0); i <= last; ++i) {
        sum += std::min(levels[i], clip);
    }
    return sum;
}

} // namespace

std::optional<SpeechPart> FindSpeechPart(std::span<const int16_t> samples) {
    const auto n = static_cast<int64_t>(samples.size());
    const int64_t windows = n / kEndpointHop;
    if (windows < 2) {
        return std::nullopt;
    }
    // A window is two hops long, so one window fewer than hops fits: 330 samples hold three hops
    // and two windows.
    const auto count = static_cast<int32_t>(windows - 1);
    std::vector<int32_t> levels = Smoothed(WindowPeaks(samples, count));
    const int32_t last = count - 1;

    const auto maxAt = std::max_element(levels.begin(), levels.end());
    const int32_t max = *maxAt;
    const auto peak = static_cast<int32_t>(maxAt - levels.begin());

    const int32_t floor = NoiseFloor(levels, max);
    for (int32_t& level : levels) {
        level = level >= floor ? level - floor : 0;
    }
    // Capping levels at half the height above the floor limits the pull of a short loud burst on
    // the centre. A steady quiet level can equal its own floor (all 5 gives 5); the clip is then
    // 1, as it is a divisor below.
    int32_t clip = (max - floor) / 2;
    if (clip <= 0) {
        clip = 1;
    }

    int64_t mass = 0;
    int64_t moment = 0;
    for (int32_t i = std::max(peak - kCentreReach, 0); i <= std::min(peak + kCentreReach, last);
         ++i) {
        const int32_t v = std::min(levels[i], clip);
        mass += v;
        moment += static_cast<int64_t>(v) * i;
    }
    const auto centre = static_cast<int32_t>(mass != 0 ? moment / mass : peak);

    // Dividing by the clip turns the sum into a number of full-strength windows, at most 180 on
    // each side.
    const int64_t left =
        ClippedSum(levels, centre - kCentreReach, centre - kExtentGap, clip) / clip;
    const int64_t right =
        ClippedSum(levels, centre + kExtentGap, std::min(centre + kCentreReach, last), clip) / clip;

    // With centre 150 and 30 windows on each side, start is 100 * 110 - 6615 = 4385 and end is
    // 28615, before both are cut to the recording.
    const int64_t start =
        std::max<int64_t>((centre - left - kMarginWindows) * kEndpointHop - kMarginSamples, 0);
    const int64_t end = std::min<int64_t>(
        (centre + right) * kEndpointHop + kMarginWindows * kEndpointHop + kMarginSamples, n);
    if (start > end) {
        return std::nullopt;
    }
    return SpeechPart{static_cast<int32_t>(start), static_cast<int32_t>(end)};
}
