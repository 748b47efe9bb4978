// Small synthetic signals for the speech engine's tests.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <random>
#include <vector>

inline constexpr int32_t kRate = 22050;

inline int16_t Saturate(double v) {
    return static_cast<int16_t>(std::clamp(std::lround(v), -32768L, 32767L));
}

// A sine of `hz` over `count` samples, starting at sample `first` of the signal.
inline std::vector<int16_t> Tone(double hz, int32_t count, double amplitude, int32_t first = 0) {
    std::vector<int16_t> out(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i) {
        out[i] = Saturate(amplitude * std::sin(2.0 * std::numbers::pi * hz * (first + i) / kRate));
    }
    return out;
}

// Adds `piece` into `signal` from sample `at` on, saturating.
inline void MixIn(std::vector<int16_t>& signal, const std::vector<int16_t>& piece, int32_t at) {
    for (size_t i = 0, j = static_cast<size_t>(at); i < piece.size() && j < signal.size();
         ++i, ++j) {
        signal[j] = Saturate(static_cast<double>(signal[j]) + piece[i]);
    }
}

inline std::vector<int16_t> Noise(int32_t count, double amplitude, uint32_t seed) {
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> unit(-1.0, 1.0);
    std::vector<int16_t> out(static_cast<size_t>(count));
    for (int16_t& s : out) {
        s = Saturate(amplitude * unit(random));
    }
    return out;
}

// A voiced "syllable": a few harmonics of 150 Hz shaped by two formants, with a smooth onset
// and decay, so that successive frames differ as in speech.
inline std::vector<int16_t> Syllable(int32_t count, double formant1, double formant2,
                                     double amplitude) {
    std::vector<int16_t> out(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double envelope = std::sin(std::numbers::pi * i / count);
        double v = 0.0;
        for (int h = 1; h <= 30; ++h) {
            const double f = 150.0 * h;
            const double w1 = std::exp(-std::pow((f - formant1) / 150.0, 2));
            const double w2 = 0.6 * std::exp(-std::pow((f - formant2) / 250.0, 2));
            v += (w1 + w2) * std::sin(2.0 * std::numbers::pi * f * t);
        }
        out[i] = Saturate(amplitude * envelope * v);
    }
    return out;
}

// A 3-second "recording": syllables at the given sample offsets over low noise.
inline std::vector<int16_t> Recording(uint32_t seed, double f1a = 700.0, double f2a = 1200.0,
                                      double f1b = 400.0, double f2b = 2300.0) {
    std::vector<int16_t> signal = Noise(3 * kRate, 40.0, seed);
    MixIn(signal, Syllable(7000, f1a, f2a, 6000.0), 20000);
    MixIn(signal, Syllable(9000, f1b, f2b, 5000.0), 30000);
    return signal;
}

inline int32_t Bytes(const std::vector<int16_t>& samples) {
    return static_cast<int32_t>(samples.size() * 2);
}
