// Radix-2 decimation in frequency on 64-bit values: the samples carry 13 fractional bits through
// the nine stages and the twiddle factors 25, so that a processor without floating point gets a
// transform close to the exact one. The stored templates depend on these exact truncations.
#include "remote/voice/fft512.h"

#include <utility>

#include "remote/voice/speech_tables.h"

namespace {

constexpr int kSampleFractionBits = 13;

void Butterflies(std::span<int64_t, kFftSize> re, std::span<int64_t, kFftSize> im, int m) {
    const int half = m / 2;
    const int step = 256 / half;
    for (int j = 0; j < half; ++j) {
        const int64_t c = kSpeechCos[j * step];
        const int64_t s = kSpeechSin[j * step];
        for (int i = j; i < kFftSize; i += m) {
            const int k = i + half;
            const int64_t dr = re[i] - re[k];
            const int64_t di = im[i] - im[k];
            re[i] += re[k];
            im[i] += im[k];
            re[k] = (dr * c + di * s) >> kSpeechTwiddleBits;
            im[k] = (di * c - dr * s) >> kSpeechTwiddleBits;
        }
    }
}

void BitReverse(std::span<int64_t, kFftSize> re, std::span<int64_t, kFftSize> im) {
    int j = 0;
    for (int i = 0; i < kFftSize - 1; ++i) {
        if (i > j) {
            std::swap(re[i], re[j]);
            std::swap(im[i], im[j]);
        }
        int k = kFftSize / 2;
        while (j >= k) {
            j -= k;
            k /= 2;
        }
        j += k;
    }
}

} // namespace

void Fft512(std::span<int64_t, kFftSize> real, std::span<int64_t, kFftSize> imaginary) {
    constexpr int64_t kSampleScale = int64_t{1} << kSampleFractionBits;
    for (int i = 0; i < kFftSize; ++i) {
        real[i] *= kSampleScale;
        imaginary[i] *= kSampleScale;
    }
    for (int m = kFftSize; m >= 2; m /= 2) {
        Butterflies(real, imaginary, m);
    }
    BitReverse(real, imaginary);
    for (int i = 0; i < kFftSize; ++i) {
        real[i] >>= kSampleFractionBits;
        imaginary[i] >>= kSampleFractionBits;
    }
}
