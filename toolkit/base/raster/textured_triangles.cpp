/*
 * Draws a textured triangle by cutting it to the clip rectangle, then walking its left and right
 * edges row by row and sampling the source for each pixel between them. render_triangles feeds
 * clip_triangle, whose pieces go to fill_triangle and from there through fill_rows to fill_span.
 * Positions have 8 fractional bits until the cutting is done and 16 from then on, so the filling
 * code must not be given unconverted vertices. A rotated bitmap becomes two such triangles, and
 * the canvas variant draws them into a temporary area that it blits back.
 */
#include "toolkit/base/raster/textured_triangles.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <vector>

#include "toolkit/base/bitmap/argb_bitmap.h"
#include "toolkit/base/bitmap/blend.h"
#include "toolkit/base/bitmap/row_table.h"
#include "toolkit/base/canvas/canvas.h"

namespace {

using Triangle = std::array<TriangleVertex, 3>;

constexpr int64_t one = 65536; // 16 fractional bits
constexpr int64_t half = 32768;

// Zero means inside or exactly on the rectangle. The comparisons are strict so that a vertex moved
// onto a boundary loses that bit, which lets the loop in clip_triangle end.
uint32_t clip_code(const TriangleVertex& p, const ClipRect& clip) {
    return (p.x < clip.left ? 1u : 0u) | (p.x > clip.right ? 2u : 0u) | (p.y < clip.top ? 4u : 0u) |
           (p.y > clip.bottom ? 8u : 0u);
}

// The largest 2^k - 1 below the size, so that a wrapped index and its neighbour stay inside.
int32_t wrap_mask(int32_t size) {
    // A size of 100 halves the mask down to 63, so a wrapped source repeats every 64 texels; a
    // size of 256 gives 255 and a size of 1 gives 0.
    int32_t mask = 65535;
    while (mask > 0 && mask >= size) {
        mask >>= 1;
    }
    return mask;
}

// The triangle's vertices beyond the boundary moved onto it along their edges to the vertices
// inside; a triangle with one vertex beyond becomes two, the second appended.
void cut_at_boundary(std::vector<Triangle>& list, size_t at, uint32_t bit, const ClipRect& clip) {
    const bool along_x = bit == 1 || bit == 2;
    const int32_t boundary = bit == 1   ? clip.left
                             : bit == 2 ? clip.right
                             : bit == 4 ? clip.top
                                        : clip.bottom;
    Triangle t = list[at];
    int outside = 0;
    for (const TriangleVertex& p : t) {
        outside += (p.clip & bit) ? 1 : 0;
    }
    // clip_triangle passes a bit that one or two vertices have, so the search for an inside vertex
    // ends.
    if (outside == 2) {
        int inside = 0;
        while (t[inside].clip & bit) {
            ++inside;
        }
        for (int i = 0; i < 3; ++i) {
            if (i != inside) {
                // The vertex is both input and output here, which works because interpolate_at
                // builds a local result before assigning it.
                interpolate_at(t[i], t[i], t[inside], boundary, along_x);
                t[i].clip = clip_code(t[i], clip);
            }
        }
        list[at] = t;
        return;
    }
    int out = 0;
    while (!(t[out].clip & bit)) {
        ++out;
    }
    const TriangleVertex& next = t[(out + 1) % 3];
    const TriangleVertex& previous = t[(out + 2) % 3];
    TriangleVertex towards_next, towards_previous;
    interpolate_at(towards_next, t[out], next, boundary, along_x);
    interpolate_at(towards_previous, t[out], previous, boundary, along_x);
    towards_next.clip = clip_code(towards_next, clip);
    towards_previous.clip = clip_code(towards_previous, clip);
    // The cut leaves four corners: towards_next, next, previous, towards_previous. Splitting them
    // from towards_next keeps the turning direction in both halves, which fill_triangle relies on.
    Triangle second{towards_next, previous, towards_previous};
    t[out] = towards_next;
    list[at] = t;
    list.push_back(second);
}

std::vector<Triangle> clip_triangle(Triangle first, const ClipRect& clip) {
    std::vector<Triangle> list{first};
    for (TriangleVertex& p : list[0]) {
        p.clip = clip_code(p, clip);
    }
    size_t at = 0;
    while (at < list.size()) {
        const Triangle& t = list[at];
        const uint32_t all = t[0].clip & t[1].clip & t[2].clip;
        const uint32_t any = t[0].clip | t[1].clip | t[2].clip;
        // A bit shared by the three vertices puts the triangle wholly beyond that boundary. The
        // last triangle takes its slot and is tested next, so at does not move.
        if (all) {
            list[at] = list.back();
            list.pop_back();
        } else if (any) {
            // Keeps the lowest set bit: 6 (right and top) gives 2, so the right boundary is cut
            // first. The result is tested again, as it may still cross another boundary.
            cut_at_boundary(list, at, any & (0u - any), clip);
        } else {
            ++at;
        }
    }
    return list;
}

struct Texture {
    const RowTable& target;
    const RowTable& source;
    int32_t mask_x;
    int32_t mask_y;
    bool wrap;
    bool blend;

    int32_t column(int32_t i) const {
        // The mask also wraps negative positions: -1 & 63 is 63, the last column of the repeated
        // part.
        return wrap ? (i & mask_x) : std::clamp(i, 0, source.width() - 1);
    }
    int32_t row(int32_t i) const {
        return wrap ? (i & mask_y) : std::clamp(i, 0, source.height() - 1);
    }

    // Bilinear: the four texels around the position mixed by its fractions.
    uint32_t sample(int64_t u, int64_t v) const {
        // The upper bits pick the texel and the next 8 give the fraction: 2.75 texels is 180224,
        // so tx is 2 and fx is 192. Negative positions round down: -0.5 gives -1 and 128.
        const auto tx = static_cast<int32_t>(u >> 16);
        const auto ty = static_cast<int32_t>(v >> 16);
        const auto fx = static_cast<uint32_t>((u >> 8) & 255);
        const auto fy = static_cast<uint32_t>((v >> 8) & 255);
        const int32_t x0 = column(tx), x1 = column(tx + 1);
        const int32_t y0 = row(ty), y1 = row(ty + 1);
        const uint32_t top = blend_pixel(source.at(x0, y0), source.at(x1, y0), fx);
        const uint32_t bottom = blend_pixel(source.at(x0, y1), source.at(x1, y1), fx);
        return blend_pixel(top, bottom, fy);
    }
};

// Values along an edge, one step per pixel row (or, for a span, per column), starting at the
// centre of the first.
struct Edge {
    int64_t x = 0, u = 0, v = 0;
    int64_t dx = 0, du = 0, dv = 0;
    int32_t first = 0, last = 0;

    Edge(const TriangleVertex& p, const TriangleVertex& q) {
        // p must be the upper end. From y 1.25 to 3.5, first is 1 and last is 4, so rows 1 to 3
        // are filled. An edge that goes on from 3.5 starts at row 4, leaving no row doubled or
        // skipped.
        first = static_cast<int32_t>((p.y + half) / one);
        last = static_cast<int32_t>((int64_t{q.y} + half) / one);
        x = p.x;
        u = p.u;
        v = p.v;
        // A horizontal edge has first equal to last, hence no rows; returning here avoids dividing
        // by zero.
        if (p.y == q.y) {
            return;
        }
        const int64_t span = int64_t{q.y} - p.y;
        dx = (int64_t{q.x} - p.x) * one / span;
        du = (int64_t{q.u} - p.u) * one / span;
        dv = (int64_t{q.v} - p.v) * one / span;
        // The distance from p down to the centre of the first row: for y 1.25 it is 1 - 1.25 + 0.5
        // = 0.25 rows.
        const int64_t offset = int64_t{first} * one - p.y + half;
        x += dx * offset / one;
        u += du * offset / one;
        v += dv * offset / one;
    }
    void step() {
        x += dx;
        u += du;
        v += dv;
    }
};

void fill_span(const Texture& texture, int32_t row, const Edge& from, const Edge& to) {
    if (row < 0 || row >= texture.target.height()) {
        return;
    }
    // Columns follow the same centre rule as rows. When the edges are in the wrong order, last is
    // not above first, which is how counter-clockwise triangles stay undrawn.
    int64_t first = (from.x + half) / one;
    const int64_t last = std::min<int64_t>((to.x + half) / one, texture.target.width());
    if (last <= first) {
        return;
    }
    const int64_t width = to.x - from.x;
    const int64_t du = width != 0 ? (to.u - from.u) * one / width : 0;
    const int64_t dv = width != 0 ? (to.v - from.v) * one / width : 0;
    const int64_t offset = first * one - from.x + half;
    int64_t u = from.u + du * offset / one;
    int64_t v = from.v + dv * offset / one;
    // The texture position advances by the columns skipped left of the target, so the picture does
    // not shift.
    if (first < 0) {
        u += du * -first;
        v += dv * -first;
        first = 0;
    }
    uint32_t* pixels = texture.target.row(row);
    for (int64_t column = first; column < last; ++column, u += du, v += dv) {
        // Texel centres lie at halves: position 2.5 becomes 2.0, which selects texel 2 with
        // fraction 0.
        const uint32_t sample = texture.sample(u - half, v - half);
        uint32_t& pixel = pixels[column];
        pixel = texture.blend ? blend_by_source_alpha(pixel, sample) : sample;
    }
}

// The edges stay stepped to the returned row, so fill_triangle can replace one side and go on with
// the other.
int32_t fill_rows(const Texture& texture, int32_t row, int32_t end, Edge& left, Edge& right) {
    for (; row < end; ++row) {
        fill_span(texture, row, left, right);
        left.step();
        right.step();
    }
    return row;
}

void fill_triangle(const Texture& texture, const Triangle& t) {
    if (t[0].y == t[1].y && t[1].y == t[2].y) {
        return;
    }
    const int32_t top_y = std::min({t[0].y, t[1].y, t[2].y});
    int at_top = 0;
    for (const TriangleVertex& p : t) {
        at_top += p.y == top_y ? 1 : 0;
    }
    // With a flat top, clockwise order makes the vertex after the lower one the top left (c) and
    // the one before it the top right (a).
    if (at_top == 2) {
        int lower = 0;
        while (t[lower].y == top_y) {
            ++lower;
        }
        const TriangleVertex& a = t[(lower + 2) % 3];
        const TriangleVertex& b = t[lower];
        const TriangleVertex& c = t[(lower + 1) % 3];
        Edge e1(c, b), e2(a, b);
        fill_rows(texture, e1.first, e1.last, e1, e2);
        return;
    }
    int top = 0;
    while (t[top].y != top_y) {
        ++top;
    }
    // With a single top vertex, clockwise order puts the right side at the next vertex (c) and the
    // left side at the previous one (a).
    const TriangleVertex& a = t[(top + 2) % 3];
    const TriangleVertex& b = t[top];
    const TriangleVertex& c = t[(top + 1) % 3];
    Edge e1(b, a), e2(b, c);
    int32_t row = fill_rows(texture, e1.first, std::min(e1.last, e2.last), e1, e2);
    // The side that ends first is replaced by the edge between the two lower vertices. That edge
    // starts at the row just reached, since both are rounded from the same y. With equal ends
    // nothing is left to fill.
    if (e1.last < e2.last) {
        Edge rest(a, c);
        fill_rows(texture, row, e2.last, rest, e2);
    } else if (e2.last < e1.last) {
        Edge rest(c, a);
        fill_rows(texture, row, e1.last, e1, rest);
    }
}

// Rotated positions become fixed point with 8 fractional bits, held inside the 32-bit range.
int32_t to_fixed8(double value) {
    const double scaled = value * 256.0;
    constexpr double low = std::numeric_limits<int32_t>::min();
    constexpr double high = std::numeric_limits<int32_t>::max();
    // Clamping comes before the cast because converting an out-of-range double to int32_t is
    // undefined.
    return static_cast<int32_t>(std::clamp(scaled, low, high));
}

} // namespace

// The product is formed in 64 bits, so 100000 * 100000 / 50000 gives 200000. Division truncates
// towards zero, and a zero divisor gives 0.
int32_t mul_div(int32_t a, int32_t b, int32_t c) {
    if (c == 0) {
        return 0;
    }
    return static_cast<int32_t>(int64_t{a} * b / c);
}

// With x from 0 to 256 and y from 0 to 100, cutting at x 64 gives y 25. A zero span keeps the
// values of a. The clip code of the result is 0, so cut_at_boundary computes it afterwards.
void interpolate_at_x(TriangleVertex& out, const TriangleVertex& a, const TriangleVertex& b,
                      int32_t x) {
    const int64_t span = int64_t{b.x} - a.x;
    const int64_t part = int64_t{x} - a.x;
    const auto along = [&](int32_t from, int32_t to) {
        return span == 0 ? from : static_cast<int32_t>(from + (int64_t{to} - from) * part / span);
    };
    TriangleVertex result;
    result.x = x;
    result.y = along(a.y, b.y);
    result.u = along(a.u, b.u);
    result.v = along(a.v, b.v);
    out = result;
}

void interpolate_at_y(TriangleVertex& out, const TriangleVertex& a, const TriangleVertex& b,
                      int32_t y) {
    const int64_t span = int64_t{b.y} - a.y;
    const int64_t part = int64_t{y} - a.y;
    const auto along = [&](int32_t from, int32_t to) {
        return span == 0 ? from : static_cast<int32_t>(from + (int64_t{to} - from) * part / span);
    };
    TriangleVertex result;
    result.y = y;
    result.x = along(a.x, b.x);
    result.u = along(a.u, b.u);
    result.v = along(a.v, b.v);
    out = result;
}

void interpolate_at(TriangleVertex& out, const TriangleVertex& a, const TriangleVertex& b,
                    int32_t at, bool along_x) {
    if (along_x) {
        interpolate_at_x(out, a, b, at);
    } else {
        interpolate_at_y(out, a, b, at);
    }
}

void render_triangles(const RowTable& target, const RowTable& source, ClipRect clip,
                      const TriangleVertex& a, const TriangleVertex& b, const TriangleVertex& c,
                      bool wrap, bool blend) {
    // Sampling needs at least one texel: an empty source would give the clamp in Texture::column
    // an upper limit of -1.
    if (source.width() < 1 || source.height() < 1 || target.width() < 1 || target.height() < 1) {
        return;
    }
    // Never beyond the target, whatever clip the caller gives.
    clip.left = std::max(clip.left, 0);
    clip.top = std::max(clip.top, 0);
    clip.right = static_cast<int32_t>(std::min<int64_t>(clip.right, int64_t{target.width()} * 256));
    clip.bottom =
        static_cast<int32_t>(std::min<int64_t>(clip.bottom, int64_t{target.height()} * 256));
    // A clip rectangle that lies wholly off the target has crossed sides by now.
    if (clip.left > clip.right || clip.top > clip.bottom) {
        return;
    }
    std::vector<Triangle> triangles = clip_triangle({a, b, c}, clip);
    const Texture texture{target, source, wrap_mask(source.width()), wrap_mask(source.height()),
                          wrap,   blend};
    // The change to 16 fractional bits waits until here because the clip rectangle has 8: x 384
    // (1.5 pixels) becomes 98304.
    for (Triangle& t : triangles) {
        for (TriangleVertex& p : t) {
            p.x *= 256; // inside the target: the product stays in range
            p.y *= 256;
        }
        fill_triangle(texture, t);
    }
}

void draw_triangles(const RowTable& target, const RowTable& source, const TriangleVertex& a,
                    const TriangleVertex& b, const TriangleVertex& c, bool wrap, bool blend) {
    const ClipRect whole{0, 0, target.width() * 256, target.height() * 256};
    render_triangles(target, source, whole, a, b, c, wrap, blend);
}

void draw_rotated_bitmap(const RowTable& target, const RowTable& source, Point destination,
                         Point start, Point end, Point pivot, double angle, bool wrap, bool blend) {
    if (!std::isfinite(angle)) {
        return;
    }
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    // Turns the offset from the pivot, then adds the destination. A quarter turn takes the offset
    // (10, 0) to (0, 10), downwards on the screen.
    const auto corner = [&](int32_t u, int32_t v) {
        const double dx = static_cast<double>(u) - pivot.x;
        const double dy = static_cast<double>(v) - pivot.y;
        TriangleVertex p;
        p.x = to_fixed8(dx * c - dy * s + destination.x);
        p.y = to_fixed8(dx * s + dy * c + destination.y);
        p.u = static_cast<int32_t>(static_cast<uint32_t>(u) << 16);
        p.v = static_cast<int32_t>(static_cast<uint32_t>(v) << 16);
        return p;
    };
    const TriangleVertex top_left = corner(start.x, start.y);
    const TriangleVertex top_right = corner(end.x, start.y);
    const TriangleVertex bottom_left = corner(start.x, end.y);
    const TriangleVertex bottom_right = corner(end.x, end.y);
    const ClipRect whole{0, 0, target.width() * 256, target.height() * 256};
    // The two halves share the diagonal from top right to bottom left. Both are listed clockwise;
    // in the other order a half would not be drawn.
    render_triangles(target, source, whole, top_left, top_right, bottom_left, wrap, blend);
    render_triangles(target, source, whole, bottom_left, top_right, bottom_right, wrap, blend);
}

void draw_rotated_on_canvas(Canvas& canvas, Point clip_origin, Point clip_size, Point centre,
                            const RowTable& source, Point source_origin, Point source_size,
                            Point pivot, double angle, bool wrap, bool blend) {
    // Half the side of a square around the centre that bounds the drawing. For a 100 by 100 source
    // r is 150, while a corner is at most about 142 from a pivot inside it.
    const int32_t r = (3 * std::max(source_size.x, source_size.y)) / 2;
    const Point square_origin = centre - Point{r, r};
    const Point from = point_max(square_origin, clip_origin);
    const Point to = point_min(square_origin + Point{2 * r, 2 * r}, clip_origin + clip_size);
    if (to.x <= from.x || to.y <= from.y) {
        return;
    }
    std::unique_ptr<ArgbBitmap> area = ArgbBitmap::from_canvas(canvas, from, to - from);
    if (!area) {
        return;
    }
    // The area starts at from, so the centre is made relative to it: centre 200 with from 50 lands
    // on 150.
    draw_rotated_bitmap(area->rows(), source, centre - from, source_origin,
                        source_origin + source_size, pivot, angle, wrap, blend);
    area->blit_to(canvas, from);
}
