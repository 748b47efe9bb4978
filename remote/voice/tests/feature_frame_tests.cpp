/*
 * Checks the four band values of a 512-sample frame against a double-precision transform and
 * against tones whose result is known in advance. Samples go through FrameOf() for the code under
 * test and through ReferenceBandsOf() for the exact values, and BandTolerance() says how far the
 * two may differ for that input. The tone tests need no reference: they check which bins belong to
 * which band, and that bins outside a band add only leakage or rounding.
 */
#include "remote/voice/feature_frame.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numeric>
#include <random>

#include "remote/voice/tests/reference_dft.h"
#include "remote/voice/tests/test_audio.h"

namespace {

// The span has a fixed extent of 512, so the vector must hold at least that many samples; nothing
// here checks it.
FeatureFrame FrameOf(const std::vector<int16_t>& samples) {
    FeatureFrame frame;
    ComputeFeatureFrame(std::span<const int16_t, 512>(samples.data(), 512), frame);
    return frame;
}

std::array<double, 4> ReferenceBandsOf(const std::vector<int16_t>& samples) {
    std::array<double, 512> re{};
    std::array<double, 512> im{};
    std::copy_n(samples.begin(), 512, re.begin());
    return ReferenceBands(ReferenceDft(re, im));
}

// A per-bin error of e moves band b by at most e * sqrt(sum of k over its bins).
double BandTolerance(int band, const std::vector<int16_t>& samples) {
    // Band b covers bins kEdges[b] up to but not including kEdges[b + 1], the same widths of 15,
    // 15, 15 and 90 that ReferenceBands() uses.
    constexpr std::array<int, 5> kEdges = {0, 15, 30, 45, 135};
    double l1 = 0.0;
    for (int i = 0; i < 512; ++i) {
        l1 += std::abs(samples[i]);
    }
    // At full scale l1 is 512 * 32768 = 2^24, half of 33554432, so a bin may be off by 2 + 25.46 /
    // 2, about 14.7.
    const double perBin = 2.0 + 9.0 * 2.0 * std::sqrt(2.0) * l1 / 33554432.0;
    double weights = 0.0;
    for (int k = kEdges[band]; k < kEdges[band + 1]; ++k) {
        weights += k;
    }
    // A band is a weighted Euclidean norm of its bins, so the triangle inequality carries the bin
    // error over. Band 0 has weights 0 to 14, sum 105: at full scale 14.7 * 10.25 + 1, about 152.
    return perBin * std::sqrt(weights) + 1.0;
}

TEST(FeatureFrame, BandsMatchTheExactSpectrum) {
    std::mt19937 random(7);
    std::uniform_int_distribution<int> level(-32768, 32767);
    std::vector<std::vector<int16_t>> inputs;
    inputs.push_back(Tone(1000.0, 512, 20000.0));
    inputs.push_back(Noise(512, 32767.0, 3));
    inputs.push_back(Noise(512, 300.0, 4));
    std::vector<int16_t> clipped(512);
    for (int16_t& s : clipped) {
        // Random signs at full scale bring the L1 norm close to 2^24, about the most that 512
        // 16-bit samples can reach.
        s = random() % 2 ? int16_t{-32768} : int16_t{32767};
    }
    inputs.push_back(clipped);
    for (const auto& samples : inputs) {
        const FeatureFrame frame = FrameOf(samples);
        const std::array<double, 4> expected = ReferenceBandsOf(samples);
        for (int b = 0; b < 4; ++b) {
            EXPECT_NEAR(frame.bands[b], expected[b], BandTolerance(b, samples)) << "band " << b;
        }
    }
}

// The whole sum, 512 * -32768 = -2^24, lands in bin 0, whose weight is its index, zero. The other
// bins must cancel exactly, as no tolerance is given.
TEST(FeatureFrame, ConstantInputHasNoEnergyBecauseBinZeroIsIgnored) {
    const std::vector<int16_t> constant(512, -32768);
    EXPECT_EQ(FrameOf(constant), FeatureFrame{});
}

struct ToneCase {
    double hz;
    int band;
};

TEST(FeatureFrame, PureTonesFallIntoTheirBand) {
    // Bins are 43.07 Hz wide; the bands cover bins 0-14, 15-29, 30-44 and 45-134.
    const ToneCase cases[] = {
        {215.3, 0},  {430.7, 0},  {560.0, 0},  {700.0, 1},  {1000.0, 1}, {1200.0, 1},
        {1400.0, 2}, {1650.0, 2}, {1850.0, 2}, {2100.0, 3}, {3500.0, 3}, {5500.0, 3},
    };
    for (const ToneCase& c : cases) {
        const FeatureFrame frame = FrameOf(Tone(c.hz, 512, 16000.0, 123));
        for (int b = 0; b < 4; ++b) {
            // Bands are square roots, so a factor of 4 here stands for 16 times the weighted
            // energy.
            if (b != c.band) {
                // Off-bin tones leak; the own band still carries most of the energy.
                EXPECT_LT(frame.bands[b] * 4, frame.bands[c.band]) << c.hz << " Hz, band " << b;
            }
        }
    }
}

TEST(FeatureFrame, TonesAboveTheBandsLeaveOnlyLeakage) {
    const FeatureFrame inside = FrameOf(Tone(3000.0, 512, 16000.0));
    // 8000 Hz is near bin 186, past the last band's bin 134 but still below half the sampling
    // rate, so it does not fold back into a band.
    const FeatureFrame above = FrameOf(Tone(8000.0, 512, 16000.0));
    for (int b = 0; b < 4; ++b) {
        EXPECT_LT(above.bands[b] * 10, inside.bands[3]) << b;
    }
}

TEST(FeatureFrame, ToneOnABinCentreLeavesTheOtherBandsAtRoundingLevel) {
    // Bin 20 repeats exactly within the frame, so nothing leaks beyond the transform's rounding.
    const std::vector<int16_t> tone = Tone(20 * 22050.0 / 512, 512, 30000.0);
    const FeatureFrame frame = FrameOf(tone);
    // A real tone of amplitude A puts A * 512 / 2 into its bin: 30000 * 256 = 7680000, times the
    // root of the bin index 20, about 34.3 million.
    const double expected = std::sqrt(20.0) * 30000.0 * 256.0;
    EXPECT_NEAR(frame.bands[1], expected, expected * 1e-4);
    for (int b : {0, 2, 3}) {
        EXPECT_LE(frame.bands[b], BandTolerance(b, tone)) << b;
    }
}

} // namespace
