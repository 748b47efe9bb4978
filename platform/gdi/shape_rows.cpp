/*
 * Turns boxes, ellipses, rounded rectangles and polygons into horizontal pixel runs, without
 * painting anything. Entry i of a result stands for row top + i, so a row inside the shape's
 * height that holds no pixels is still stored, to keep the numbering. The box shapes yield one run
 * per row, which split_outline can divide into border and interior; polygon rows can hold several
 * runs and do not fit it. Curves and polygon edges are tested at pixel centres, half a unit in
 * from the integer coordinate.
 */
#include "platform/gdi/shape_rows.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace handheld::gdi {

ShapeRows rectangle_rows(const RECT& box) {
    ShapeRows s;
    s.top = box.top;
    if (box.right > box.left && box.bottom > box.top)
        s.rows.assign(static_cast<size_t>(box.bottom - box.top), {box.left, box.right});
    return s;
}

namespace {

// The span of row y of the ellipse in [l, r) x [t, b); empty when the row misses it.
RowSpan ellipse_span(double l, double t, double r, double b, int y) {
    double cx = (l + r) / 2, cy = (t + b) / 2;
    double a = (r - l) / 2, bb = (b - t) / 2;
    if (a <= 0 || bb <= 0)
        return {0, 0};
    // The checks before and after this line keep the division from a zero height and the square
    // root from a negative number.
    double dy = (y + 0.5 - cy) / bb;
    if (dy * dy >= 1)
        return {0, 0};
    double half = a * std::sqrt(1 - dy * dy);
    // Pixel x belongs to the row when x + 0.5 is within half of cx. In a 4 by 4 box at the origin,
    // row 0 has dy -0.75 and half about 1.32, which gives {1, 3}; row 1 gives {0, 4}.
    int x0 = static_cast<int>(std::ceil(cx - half - 0.5));
    int x1 = static_cast<int>(std::floor(cx + half - 0.5)) + 1;
    return {x0, x1};
}

} // namespace

ShapeRows ellipse_rows(const RECT& box) {
    ShapeRows s;
    s.top = box.top;
    for (int y = box.top; y < box.bottom; ++y)
        s.rows.push_back(ellipse_span(box.left, box.top, box.right, box.bottom, y));
    return s;
}

ShapeRows round_rect_rows(const RECT& box, int corner_w, int corner_h) {
    int w = box.right - box.left, h = box.bottom - box.top;
    // std::clamp needs an upper bound that is not below the lower one, so a negative box size is
    // raised to 0 first.
    corner_w = std::clamp(corner_w, 0, std::max(w, 0));
    corner_h = std::clamp(corner_h, 0, std::max(h, 0));
    if (corner_w < 2 || corner_h < 2)
        return rectangle_rows(box);
    ShapeRows s;
    s.top = box.top;
    for (int y = box.top; y < box.bottom; ++y) {
        int cy_top = box.top, cy_bottom = box.bottom - corner_h;
        RowSpan span{box.left, box.right};
        int ey = -1;
        // The upper half of the corner ellipse serves the top rows and the lower half the bottom
        // ones. With corner_h 5 in a box from 0 to 20, rows 0 and 1 use ellipse rows 0 and 1, rows
        // 18 and 19 use 3 and 4, and those between keep the full width.
        if (y < box.top + corner_h / 2)
            ey = y - cy_top;
        else if (y >= box.bottom - corner_h / 2)
            ey = y - cy_bottom;
        if (ey >= 0) {
            RowSpan left = ellipse_span(box.left, 0, box.left + corner_w, corner_h, ey);
            RowSpan right = ellipse_span(box.right - corner_w, 0, box.right, corner_h, ey);
            span = left.x0 < left.x1 && right.x0 < right.x1 ? RowSpan{left.x0, right.x1}
                                                            : RowSpan{0, 0};
        }
        s.rows.push_back(span);
    }
    return s;
}

// All branches of the loop add one entry to each of the three lists, so index i means the same row
// in them as in shape.rows.
OutlineSplit split_outline(const ShapeRows& shape) {
    OutlineSplit out;
    size_t n = shape.rows.size();
    auto row = [&](long i) -> const RowSpan* {
        if (i < 0 || i >= static_cast<long>(n))
            return nullptr;
        const RowSpan& s = shape.rows[static_cast<size_t>(i)];
        return s.x0 < s.x1 ? &s : nullptr;
    };
    for (size_t i = 0; i < n; ++i) {
        const RowSpan& s = shape.rows[i];
        if (s.x0 >= s.x1) {
            out.left.push_back({0, 0});
            out.right.push_back({0, 0});
            out.inside.push_back({0, 0});
            continue;
        }
        const RowSpan* above = row(static_cast<long>(i) - 1);
        const RowSpan* below = row(static_cast<long>(i) + 1);
        // A row at the upper or lower end is border throughout. It goes into left alone, so a
        // caller that paints both sides touches its pixels once.
        if (!above || !below) {
            out.left.push_back(s);
            out.right.push_back({0, 0});
            out.inside.push_back({0, 0});
            continue;
        }
        // Each side reaches inward to touch the narrower neighbouring row, so the outline has
        // no gaps.
        int left_end = std::max({s.x0 + 1, above->x0, below->x0});
        // For the rows {1, 3}, {0, 4}, {0, 4}, {1, 3}, the second gets left_end 1 and right_start
        // 3, so its interior is {1, 3}.
        int right_start = std::min({s.x1 - 1, above->x1, below->x1});
        if (left_end >= right_start) {
            out.left.push_back(s);
            out.right.push_back({0, 0});
            out.inside.push_back({0, 0});
            continue;
        }
        out.left.push_back({s.x0, left_end});
        out.right.push_back({right_start, s.x1});
        out.inside.push_back({left_end, right_start});
    }
    return out;
}

std::vector<std::vector<RowSpan>> polygon_rows(const POINT* points, int count, bool winding,
                                               int& top) {
    std::vector<std::vector<RowSpan>> out;
    // top is left untouched here, so the caller has to give it a value first.
    if (count < 3)
        return out;
    long long min_y = LLONG_MAX, max_y = LLONG_MIN;
    for (int i = 0; i < count; ++i) {
        min_y = std::min<long long>(min_y, points[i].y);
        max_y = std::max<long long>(max_y, points[i].y);
    }
    top = static_cast<int>(min_y);
    struct Crossing {
        double x;
        int direction;
    };
    std::vector<Crossing> crossings;
    for (long long y = min_y; y < max_y; ++y) {
        double yc = static_cast<double>(y) + 0.5;
        crossings.clear();
        for (int i = 0; i < count; ++i) {
            const POINT& a = points[i];
            const POINT& b = points[(i + 1) % count];
            if (a.y == b.y)
                continue;
            double lo = std::min(a.y, b.y), hi = std::max(a.y, b.y);
            // Vertices have integer y and yc lies halfway between two integers, so a row never
            // runs through a vertex and needs no special case for one.
            if (yc < lo || yc >= hi)
                continue;
            double x = a.x + (yc - a.y) * (b.x - a.x) / static_cast<double>(b.y - a.y);
            crossings.push_back({x, b.y > a.y ? 1 : -1});
        }
        std::sort(crossings.begin(), crossings.end(),
                  [](const Crossing& p, const Crossing& q) { return p.x < q.x; });
        std::vector<RowSpan> spans;
        int wind = 0;
        for (size_t k = 0; k + 1 < crossings.size(); ++k) {
            // Even-odd fill is inside after an odd number of crossings. Winding fill adds 1 for an
            // edge of growing y and subtracts 1 for the other direction, and is inside while the
            // sum is not 0.
            wind += winding ? crossings[k].direction : 1;
            bool in = winding ? wind != 0 : (wind & 1) != 0;
            if (!in)
                continue;
            // Both ends round the same way, so a centre exactly on the left crossing is in and one
            // on the right is out: crossings at 0.5 and 3.5 give {0, 3}.
            int x0 = static_cast<int>(std::ceil(crossings[k].x - 0.5));
            int x1 = static_cast<int>(std::ceil(crossings[k + 1].x - 0.5));
            if (x0 >= x1)
                continue;
            if (!spans.empty() && spans.back().x1 >= x0)
                spans.back().x1 = std::max(spans.back().x1, x1);
            else
                spans.push_back({x0, x1});
        }
        out.push_back(std::move(spans));
    }
    return out;
}

} // namespace handheld::gdi
