/*
 * Compares the fixed-point Fft512() with a double-precision transform, after checking the sine and
 * cosine tables against the maths library. Inputs() supplies signals that strain the integer
 * range, each as a pair of functions called once per sample with a shared random generator. The
 * same integers go to both transforms, and ErrorBound() derives the permitted distance from the
 * size of that input, so quiet signals are held to a tighter limit than loud ones.
 */
#include "remote/voice/fft512.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <random>
#include <string>

#include "remote/voice/speech_tables.h"
#include "remote/voice/tests/reference_dft.h"

namespace {

TEST(SpeechTables, AreTruncatedSinesAndCosinesWithExactQuarterPoints) {
    // The tables are scaled by 2^25 = 33554432 and cover half a turn in steps of 1/512. Entry 128
    // is the right angle, pinned here to exact values and skipped in the loop.
    EXPECT_EQ(kSpeechCos[0], 33554432);
    EXPECT_EQ(kSpeechSin[0], 0);
    EXPECT_EQ(kSpeechCos[128], 0);
    EXPECT_EQ(kSpeechSin[128], 33554432);
    for (int k = 1; k < 256; ++k) {
        if (k == 128) {
            continue;
        }
        // Beyond k = 128 the cosine is negative and the rounding direction shows: at k = 192 the
        // product is about -23726566.4, which must become -23726566, not -23726567 as rounding
        // down would give.
        const double angle = k * 2.0 * std::numbers::pi / 512.0;
        // Truncation toward zero, as a C cast does.
        EXPECT_EQ(kSpeechCos[k], static_cast<int32_t>(std::cos(angle) * 33554432.0)) << k;
        EXPECT_EQ(kSpeechSin[k], static_cast<int32_t>(std::sin(angle) * 33554432.0)) << k;
    }
}

// Both functions get the sample index and the generator. Those that ignore the generator give the
// same signal in each round.
struct Input {
    std::string name;
    std::function<int64_t(int, std::mt19937&)> real;
    std::function<int64_t(int, std::mt19937&)> imaginary;
};

int64_t Zero(int, std::mt19937&) {
    return 0;
}

int64_t Random16(int, std::mt19937& random) {
    return std::uniform_int_distribution<int64_t>(-32768, 32767)(random);
}

std::vector<Input> Inputs() {
    return {
        {"random", Random16, Zero},
        {"random complex", Random16, Random16},
        {"all -32768", [](int, std::mt19937&) { return int64_t{-32768}; }, Zero},
        {"all 32767", [](int, std::mt19937&) { return int64_t{32767}; }, Zero},
        {"complex full scale", [](int, std::mt19937&) { return int64_t{-32768}; },
         [](int, std::mt19937&) { return int64_t{-32768}; }},
        {"alternating full scale",
         [](int n, std::mt19937&) { return n % 2 ? int64_t{-32768} : int64_t{32767}; }, Zero},
        {"random signs at full scale",
         [](int, std::mt19937& r) { return r() % 2 ? int64_t{-32768} : int64_t{32767}; }, Zero},
        {"full-scale tone on a bin",
         [](int n, std::mt19937&) {
             // 37 whole cycles fit in the 512 samples, so the energy gathers in bin 37 and its
             // mirror. The cast drops fractions, which does no harm because the reference gets the
             // same integers.
             return static_cast<int64_t>(32767.0 * std::cos(2.0 * std::numbers::pi * 37 * n / 512));
         },
         Zero},
        {"clipped off-bin tone",
         [](int n, std::mt19937&) {
             // 21.3 cycles do not close on themselves and the peaks are cut off at the 16-bit
             // limits, so the energy spreads over many bins.
             const double v = 60000.0 * std::sin(2.0 * std::numbers::pi * 21.3 * n / 512);
             return static_cast<int64_t>(std::clamp(v, -32768.0, 32767.0));
         },
         Zero},
        {"impulse at the end", [](int n, std::mt19937&) { return n == 511 ? int64_t{-32768} : 0; },
         Zero},
    };
}

// The fixed-point transform differs from the exact one by the twiddle factors' truncation
// (under 2^-25 each, in each of the nine stages, on values no larger than the input's L1 norm)
// and by at most a few units from shifting the results and the input's 13 fractional bits.
double ErrorBound(const std::array<double, 512>& re, const std::array<double, 512>& im) {
    double l1 = 0.0;
    for (int n = 0; n < 512; ++n) {
        // The magnitude of the complex sample counts, not its parts. For complex full scale l1 is
        // 2^24 * sqrt(2), and the bound comes to 2 + 18 = 20 units on results as large as 2^24.
        l1 += std::hypot(re[n], im[n]);
    }
    return 2.0 + 9.0 * 2.0 * std::sqrt(2.0) * l1 / 33554432.0;
}

TEST(Fft512, MatchesDoublePrecisionDftWithinTheTablesTruncation) {
    std::mt19937 random(20240611);
    for (const Input& input : Inputs()) {
        for (int round = 0; round < 4; ++round) {
            std::array<int64_t, 512> re{};
            std::array<int64_t, 512> im{};
            std::array<double, 512> exactRe{};
            std::array<double, 512> exactIm{};
            for (int n = 0; n < 512; ++n) {
                re[n] = input.real(n, random);
                im[n] = input.imaginary(n, random);
                // Copied before the transform, because Fft512() overwrites re and im with its
                // result.
                exactRe[n] = static_cast<double>(re[n]);
                exactIm[n] = static_cast<double>(im[n]);
            }
            const Spectrum expected = ReferenceDft(exactRe, exactIm);
            const double bound = ErrorBound(exactRe, exactIm);
            Fft512(re, im);
            double worst = 0.0;
            for (int k = 0; k < 512; ++k) {
                // The error is the distance in the complex plane, as in the bound; checking real
                // and imaginary parts separately would let through up to sqrt(2) times as much.
                worst = std::max(
                    worst, std::hypot(re[k] - expected.real[k], im[k] - expected.imaginary[k]));
            }
            EXPECT_LE(worst, bound) << input.name;
        }
    }
}

TEST(Fft512, ImpulseAtTheStartGivesAFlatSpectrumExactly) {
    // An impulse at sample 0 has a flat spectrum; every stage keeps it exact.
    std::array<int64_t, 512> re{};
    std::array<int64_t, 512> im{};
    re[0] = 12345;
    Fft512(re, im);
    for (int k = 0; k < 512; ++k) {
        // Each X[k] is x[0] times 1. Equality is asked for because ErrorBound() would still allow
        // about 2 units at this level.
        EXPECT_EQ(re[k], 12345) << k;
        EXPECT_EQ(im[k], 0) << k;
    }
}

} // namespace
