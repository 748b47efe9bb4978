/*
 * Turns one block of samples into band energies: the samples go in as the real part, Fft512
 * replaces both arrays with the spectrum, and the bins are summed band by band.
 */
#include "remote/voice/feature_frame.h"

#include "remote/voice/fft512.h"
#include "remote/voice/speech_math.h"

static_assert(kSpeechFrameLength == kFftSize);

void ComputeFeatureFrame(std::span<const int16_t, kSpeechFrameLength> samples, FeatureFrame& out) {
    std::array<int64_t, kFftSize> real{};
    std::array<int64_t, kFftSize> imaginary{};
    for (int i = 0; i < kFftSize; ++i) {
        real[i] = samples[i];
    }
    Fft512(real, imaginary);

    // 16-bit input keeps k * |X[k]|^2 summed over the used bins below 2^57.
    int bin = 0;
    for (int b = 0; b < kSpeechBandCount; ++b) {
        int64_t sum = 0;
        // bin runs on from band to band, so each band starts where the previous one ended.
        for (int end = bin + kSpeechBandWidths[b]; bin < end; ++bin) {
            sum += bin * (real[bin] * real[bin] + imaginary[bin] * imaginary[bin]);
        }
        out.bands[b] = static_cast<int32_t>(TruncatedSqrt(static_cast<SquareSum>(sum)));
    }
}
