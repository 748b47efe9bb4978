// The discrete Fourier transform in double precision, the independent reference for the
// fixed-point transform and the band values.
#pragma once

#include <array>
#include <cmath>
#include <cstdint>
#include <numbers>

struct Spectrum {
    std::array<double, 512> real{};
    std::array<double, 512> imaginary{};
};

inline Spectrum ReferenceDft(const std::array<double, 512>& real,
                             const std::array<double, 512>& imaginary) {
    std::array<double, 512> c{};
    std::array<double, 512> s{};
    for (int i = 0; i < 512; ++i) {
        c[i] = std::cos(2.0 * std::numbers::pi * i / 512.0);
        s[i] = std::sin(2.0 * std::numbers::pi * i / 512.0);
    }
    Spectrum out;
    for (int k = 0; k < 512; ++k) {
        double re = 0.0;
        double im = 0.0;
        for (int n = 0; n < 512; ++n) {
            const int t = (n * k) % 512;
            // x * e^(-i theta) = (xr + i xi)(cos - i sin)
            re += real[n] * c[t] + imaginary[n] * s[t];
            im += imaginary[n] * c[t] - real[n] * s[t];
        }
        out.real[k] = re;
        out.imaginary[k] = im;
    }
    return out;
}

// Band b of a feature frame computed from the exact spectrum:
// sqrt(sum over the band's bins k of k * |X[k]|^2).
inline std::array<double, 4> ReferenceBands(const Spectrum& x) {
    constexpr std::array<int, 4> kWidths = {15, 15, 15, 90};
    std::array<double, 4> bands{};
    int bin = 0;
    for (int b = 0; b < 4; ++b) {
        double sum = 0.0;
        for (int end = bin + kWidths[b]; bin < end; ++bin) {
            sum += bin * (x.real[bin] * x.real[bin] + x.imaginary[bin] * x.imaginary[bin]);
        }
        bands[b] = std::sqrt(sum);
    }
    return bands;
}
