// The 512-point integer transform behind the feature frames.
#pragma once

#include <cstdint>
#include <span>

inline constexpr int32_t kFftSize = 512;

// Transforms (real, imaginary) in place into their unnormalised discrete Fourier transform,
// X[k] = sum of x[n] * e^(-2 pi i n k / 512), up to the truncation of the fixed-point work.
// Every value must fit in 16 bits plus the growth a 512-point sum allows (the feature frames
// pass 16-bit samples), so that no intermediate product leaves 64 bits.
void Fft512(std::span<int64_t, kFftSize> real, std::span<int64_t, kFftSize> imaginary);
