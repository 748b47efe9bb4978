// Positions and sizes of the toolkit: two signed 32-bit integers.
#pragma once

#include <cstdint>

struct Point {
    int32_t x = 0;
    int32_t y = 0;

    constexpr Point() = default;
    constexpr Point(int32_t x_, int32_t y_) : x(x_), y(y_) {}

    // Each coordinate raised to low's, then lowered to high's.
    Point& clamp(Point low, Point high);
    Point abs() const;
    Point& operator+=(Point other);
    Point& operator-=(Point other);
    bool operator==(const Point& other) const = default;
};

Point point_max(Point a, Point b);
Point point_min(Point a, Point b);

constexpr Point operator+(Point a, Point b) {
    return {a.x + b.x, a.y + b.y};
}
constexpr Point operator-(Point a, Point b) {
    return {a.x - b.x, a.y - b.y};
}
