// The transform's twiddle factors: 256 entries each, in 25 fractional bits.
#pragma once

#include <array>
#include <cstdint>

inline constexpr int32_t kSpeechTwiddleBits = 25;

extern const std::array<int32_t, 256> kSpeechCos;
extern const std::array<int32_t, 256> kSpeechSin;
