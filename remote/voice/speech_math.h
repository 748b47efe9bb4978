// Sums of squares that cannot overflow, and the one square root the features use.
#pragma once

#include <cmath>
#include <cstdint>

// Band values may come from a damaged stored template, so a sum of their squares over a few
// hundred frames can exceed 64 bits; 128 bits hold any such sum.
using SquareSum = unsigned __int128;

inline SquareSum Square(int64_t value) {
    const SquareSum magnitude =
        value < 0 ? -static_cast<SquareSum>(value) : static_cast<SquareSum>(value);
    return magnitude * magnitude;
}

// The square root in double precision, truncated toward zero. A sum that fits in 64 bits is
// converted exactly as a 64-bit integer would be, so results match the plain 64-bit arithmetic
// wherever that did not overflow.
inline int64_t TruncatedSqrt(SquareSum sum) {
    const double value = sum <= UINT64_MAX ? static_cast<double>(static_cast<uint64_t>(sum))
                                           : static_cast<double>(sum);
    return static_cast<int64_t>(std::sqrt(value));
}
