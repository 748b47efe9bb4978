/*
 * Does the arithmetic of Point coordinate by coordinate, with x and y never affecting each other;
 * the compound operators and `abs` go through unsigned values.
 */
#include "toolkit/base/text/point.h"

#include <algorithm>

namespace {

// Coordinates wrap like the handheld's 32-bit arithmetic instead of overflowing.
int32_t wrap_add(int32_t a, int32_t b) {
    return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}

int32_t wrap_abs(int32_t v) {
    // The smallest value has no positive counterpart and stays as it is, so the result can be
    // negative.
    return v < 0 ? static_cast<int32_t>(0u - static_cast<uint32_t>(v)) : v;
}

} // namespace

Point& Point::clamp(Point low, Point high) {
    // If low exceeds high, high wins: 5 with low 8 and high 6 gives 6.
    x = std::min(std::max(x, low.x), high.x);
    y = std::min(std::max(y, low.y), high.y);
    return *this;
}

Point Point::abs() const {
    return {wrap_abs(x), wrap_abs(y)};
}

Point& Point::operator+=(Point other) {
    x = wrap_add(x, other.x);
    y = wrap_add(y, other.y);
    return *this;
}

Point& Point::operator-=(Point other) {
    x = static_cast<int32_t>(static_cast<uint32_t>(x) - static_cast<uint32_t>(other.x));
    y = static_cast<int32_t>(static_cast<uint32_t>(y) - static_cast<uint32_t>(other.y));
    return *this;
}

Point point_max(Point a, Point b) {
    return {std::max(a.x, b.x), std::max(a.y, b.y)};
}

Point point_min(Point a, Point b) {
    return {std::min(a.x, b.x), std::min(a.y, b.y)};
}
