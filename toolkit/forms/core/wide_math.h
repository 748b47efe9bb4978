// Sums and products of skin values computed wide: a hostile skin's points times the scale times
// a window size overflow 32 bits, so results are clamped back into range.
#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>

constexpr int32_t clamp32(int64_t value) {
    return static_cast<int32_t>(std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

#include "toolkit/base/text/point.h"

// a + b and a - b per coordinate, clamped to 32 bits.
constexpr Point add_clamped(Point a, Point b) {
    return {clamp32(int64_t{a.x} + b.x), clamp32(int64_t{a.y} + b.y)};
}
constexpr Point sub_clamped(Point a, Point b) {
    return {clamp32(int64_t{a.x} - b.x), clamp32(int64_t{a.y} - b.y)};
}
