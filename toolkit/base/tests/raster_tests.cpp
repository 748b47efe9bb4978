/*
 * Checks the path from outlines to pixels on small shapes whose result can be worked out by hand.
 * Polygons in pixel units go through add_polygon into a CellRasterizer, whose outline sorts them
 * into cells, and coverage sweeps those cells into alpha values to compare with the area from
 * area_in_pixel. The outline and the scanline are also driven directly, to pin down their rules on
 * order, joining and clipping. The bitmap and triangle tests draw into an Image, whose row table
 * writes straight into its pixel vector, and then compare single pixels.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <numbers>
#include <vector>

#include "toolkit/base/bitmap/row_table.h"
#include "toolkit/base/raster/cell_rasterizer.h"
#include "toolkit/base/raster/cover_scanline.h"
#include "toolkit/base/raster/textured_triangles.h"

namespace {

struct Vec {
    double x, y;
};

// Turns pixels into units of 1/256, rounding to the nearest: 1.3 becomes 332.8 and then 333. The
// edge from the last point back to the first is not sent, so the callers rely on the rasterizer
// closing the outline. There must be at least one point.
void add_polygon(CellRasterizer& r, const std::vector<Vec>& points) {
    r.move_to(static_cast<int32_t>(std::lround(points[0].x * 256)),
              static_cast<int32_t>(std::lround(points[0].y * 256)));
    for (size_t i = 1; i < points.size(); ++i) {
        r.line_to(static_cast<int32_t>(std::lround(points[i].x * 256)),
                  static_cast<int32_t>(std::lround(points[i].y * 256)));
    }
}

// Exact area of a polygon inside the unit square at (px, py): the polygon clipped to each side
// of the square in turn, then the shoelace formula.
double area_in_pixel(std::vector<Vec> poly, int px, int py) {
    // Walks the edges a to b and replaces poly by the part on the inner side: a is kept if inside,
    // and a crossing edge adds its cut point. The order round the polygon survives, which the
    // shoelace sum needs. A polygon clipped away entirely stays empty through the later calls and
    // gives area 0.
    auto clip = [&](auto inside, auto cut) {
        std::vector<Vec> out;
        for (size_t i = 0; i < poly.size(); ++i) {
            Vec a = poly[i], b = poly[(i + 1) % poly.size()];
            bool ia = inside(a), ib = inside(b);
            if (ia)
                out.push_back(a);
            // A cut is made only when a and b lie on different sides, so they differ in the tested
            // coordinate and the divisions in at_x and at_y are never by zero.
            if (ia != ib)
                out.push_back(cut(a, b));
        }
        poly = out;
    };
    auto at_x = [](double x) {
        return [x](Vec a, Vec b) { return Vec{x, a.y + (b.y - a.y) * (x - a.x) / (b.x - a.x)}; };
    };
    auto at_y = [](double y) {
        return [y](Vec a, Vec b) { return Vec{a.x + (b.x - a.x) * (y - a.y) / (b.y - a.y), y}; };
    };
    clip([&](Vec p) { return p.x >= px; }, at_x(px));
    clip([&](Vec p) { return p.x <= px + 1; }, at_x(px + 1));
    clip([&](Vec p) { return p.y >= py; }, at_y(py));
    clip([&](Vec p) { return p.y <= py + 1; }, at_y(py + 1));
    double twice = 0;
    for (size_t i = 0; i < poly.size(); ++i) {
        Vec a = poly[i], b = poly[(i + 1) % poly.size()];
        twice += a.x * b.y - b.x * a.y;
    }
    // The sum is negative for one direction of winding, so its absolute value is taken.
    return std::abs(twice) / 2;
}

// Per-pixel coverage from the sorted cells, swept row by row as a renderer would.
std::map<std::pair<int, int>, int> coverage(CellRasterizer& r) {
    std::map<std::pair<int, int>, int> alpha;
    CoverCell* const* cell = r.outline().cells();
    // Cover is a running sum over all cells to the left in the same row. It has to start at zero
    // on each new row, or height left from one row would fill the next.
    int64_t cover = 0;
    int row = INT32_MIN;
    while (cell && *cell) {
        const CoverCell* group = *cell;
        if (group->y != row) {
            row = group->y;
            cover = 0;
        }
        int64_t area = 0;
        // Several edges may cross one pixel and leave cells with equal keys. They are summed
        // before the alpha is computed, since it depends on the total. The null at the end of the
        // array stops the loop.
        for (; *cell && (*cell)->key == group->key; ++cell) {
            area += (*cell)->area;
            cover += (*cell)->cover;
        }
        int x = group->x;
        // A pixel crossed by an edge gets its own value. A vertical edge a quarter of the way in,
        // over the full height, has cover 256 and area (64 + 64) * 256 = 32768, which leaves 98304
        // = 192 * 512, three quarters covered. With area 0 the pixel is not skipped but becomes
        // the first one of the run below.
        if (area != 0) {
            alpha[{x, row}] = r.calculate_alpha(cover * 512 - area);
            ++x;
        }
        const CoverCell* next = *cell;
        if (next && next->y == row) {
            // Pixels between two cells have no edge in them, so cover alone decides their alpha.
            // Nothing is filled after the last cell of a row, because the covers of a closed
            // outline add up to zero there.
            for (; x < next->x; ++x) {
                alpha[{x, row}] = r.calculate_alpha(cover * 512);
            }
        }
    }
    return alpha;
}

TEST(CellRasterizer, CoverageMatchesTheExactAreaOfEachPixel) {
    // The shapes wind in both directions, the first and third clockwise on the screen and the
    // others anticlockwise, so the alpha must not depend on the sign of the area.
    const std::vector<std::vector<Vec>> shapes = {
        {{1.3, 0.7}, {9.6, 3.2}, {4.1, 8.9}},
        {{8.2, 1.1}, {1.5, 2.25}, {2.75, 7.5}, {9.0, 6.1}},
        {{0.5, 0.5}, {6.5, 0.5}, {6.5, 0.75}, {0.5, 0.75}}, // a sliver inside one row
        {{3.0, 0.2}, {3.0, 9.8}, {3.6, 9.8}, {3.6, 0.2}},   // vertical edges
    };
    for (const auto& shape : shapes) {
        CellRasterizer r;
        add_polygon(r, shape);
        auto alpha = coverage(r);
        for (int y = 0; y < 11; ++y) {
            for (int x = 0; x < 11; ++x) {
                // A full pixel is 256 here but 255 as an alpha, hence the limit. The tolerance of
                // 2 takes up the rounding of the points to 1/256 and the whole-number arithmetic.
                // Pixels with no entry in the map count as 0.
                const double exact = std::min(255.0, area_in_pixel(shape, x, y) * 256);
                const int got = alpha.count({x, y}) ? alpha[{x, y}] : 0;
                EXPECT_NEAR(got, exact, 2.0) << "pixel " << x << "," << y;
            }
        }
    }
}

TEST(CellRasterizer, HitTestOfASquareIncludesTheColumnOfItsRightEdge) {
    CellRasterizer r;
    add_polygon(r, {{0, 0}, {2, 0}, {2, 2}, {0, 2}});
    struct Case {
        int x, y;
        bool hit;
    };
    // The right edge at x = 2.0 falls in column 2, so that column is hit although none of its area
    // is covered. Row 2 is not hit, although the bottom edge lies at y = 2.0.
    for (Case c : {Case{0, 0, true}, Case{1, 1, true}, Case{2, 0, true}, Case{3, 0, false},
                   Case{0, 2, false}, Case{-1, 0, false}}) {
        EXPECT_EQ(r.hit_test(c.x, c.y), c.hit) << c.x << "," << c.y;
    }
}

TEST(CellRasterizer, FillRulesDifferOnOverlappingCopies) {
    // Both copies wind the same way, so every inner pixel is covered twice. Even-odd takes that as
    // outside, while the other rule still counts it as inside.
    for (int rule : {CellRasterizer::even_odd, 0}) {
        CellRasterizer r;
        r.set_fill_rule(rule);
        add_polygon(r, {{0, 0}, {4, 0}, {4, 4}, {0, 4}});
        add_polygon(r, {{0, 0}, {4, 0}, {4, 4}, {0, 4}});
        EXPECT_EQ(r.hit_test(1, 1), rule != CellRasterizer::even_odd);
    }
}

TEST(CellRasterizer, AlphaFromAreaValues) {
    CellRasterizer nonzero;
    CellRasterizer evenodd;
    evenodd.set_fill_rule(CellRasterizer::even_odd);
    // The argument is twice the covered area in 1/256 units, so a whole pixel is 2 * 256 * 256 =
    // 256 * 512. That would give 256 and is capped at 255; a negative area counts by its
    // magnitude.
    EXPECT_EQ(nonzero.calculate_alpha(0), 0);
    EXPECT_EQ(nonzero.calculate_alpha(256 * 512), 255);
    EXPECT_EQ(nonzero.calculate_alpha(-128 * 512), 128);
    EXPECT_EQ(nonzero.calculate_alpha(512 * 512), 255);
    EXPECT_EQ(evenodd.calculate_alpha(512 * 512), 0);   // covered twice
    EXPECT_EQ(evenodd.calculate_alpha(384 * 512), 128); // 512 - 384
}

TEST(CellOutline, RepeatedPointsAndLinesAfterSortingAddNothing) {
    CellOutline outline;
    outline.move_to(0, 0);
    outline.line_to(0, 0);
    EXPECT_EQ(outline.cells(), nullptr);

    outline.move_to(0, 0);
    outline.line_to(512, 0);
    outline.line_to(512, 512);
    outline.line_to(0, 512);
    // Asking for the cells sorts and ends the outline, so the count is read only afterwards.
    ASSERT_NE(outline.cells(), nullptr);
    const uint32_t count = outline.cell_count();
    outline.line_to(2048, 2048); // ignored until the next move
    EXPECT_EQ(outline.cell_count(), count);
    // The far corner at 512 lies at the start of column 2 and row 2, so the exclusive bounds are
    // 3.
    EXPECT_EQ(outline.max_x(), 3); // exclusive
    EXPECT_EQ(outline.max_y(), 3);
    outline.move_to(0, 0); // a new outline
    outline.line_to(256, 0);
    outline.line_to(256, 256);
    outline.cells();
    // The smaller square has fewer cells than the first, which shows that the move dropped the old
    // ones instead of adding to them.
    EXPECT_LT(outline.cell_count(), count);
}

TEST(CellOutline, ManyCellsSpreadOverBlocksStaySorted) {
    CellRasterizer r;
    // A long zigzag leaves more cells than one block holds.
    r.move_to(0, 0);
    // Each line crosses 30 columns and 16 rows, so the 400 lines touch at least 12000 pixels.
    for (int i = 1; i <= 400; ++i) {
        r.line_to((i % 2) * 256 * 30, i * 256 * 16);
    }
    CoverCell* const* cells = r.outline().cells();
    ASSERT_NE(cells, nullptr);
    ASSERT_GT(r.outline().cell_count(), static_cast<uint32_t>(CellOutline::cells_per_block));
    size_t n = 0;
    // Looks one cell ahead and stops at the closing null, leaving n on the last cell, hence n + 1
    // below. Equal keys are allowed, as one pixel may have several cells.
    for (; cells[n + 1]; ++n) {
        ASSERT_LE(cells[n]->key, cells[n + 1]->key);
    }
    EXPECT_EQ(n + 1, r.outline().cell_count());
}

TEST(CoverScanline, AdjacentSpansJoinAndGapsStartNewOnes) {
    CoverScanline line;
    line.reset(0, 30, 0, 0);
    line.add_span(10, 3, 5, 200);
    // The first span covers columns 10 to 14, so one starting at 15 extends it even though its
    // cover differs. The next free column is then 17, and a span at 20 has to start a new one.
    line.add_span(15, 3, 2, 100);
    ASSERT_EQ(line.span_count(), 1u);
    EXPECT_EQ(line.span_x(0), 10);
    EXPECT_EQ(line.span_length(0), 7);
    EXPECT_EQ(line.span_covers(0)[4], 200);
    EXPECT_EQ(line.span_covers(0)[5], 100);
    line.add_span(20, 3, 2, 50);
    ASSERT_EQ(line.span_count(), 2u);
    EXPECT_EQ(line.span_x(1), 20);
    EXPECT_EQ(line.last_y(), 3);
    // Columns beyond the row are left out rather than written past it.
    line.add_span(30, 3, 100, 9);
    EXPECT_EQ(line.span_length(2), 2);
    line.reset(5, 8, 0, 0);
    EXPECT_EQ(line.span_count(), 0u);
}

// A 32-bit image in memory with a row table over it.
struct Image {
    // The row table points into the pixel vector, so pixels must be declared before rows and must
    // not be resized later. A row is w * 4 bytes long.
    Image(int w, int h, uint32_t fill = 0)
        : pixels(size_t(w) * h, fill), rows(bytes(), w, h, w * 4) {}
    uint8_t* bytes() { return reinterpret_cast<uint8_t*>(pixels.data()); }
    uint32_t at(int x, int y) const { return rows.at(x, y); }
    std::vector<uint32_t> pixels;
    RowTable rows;
};

Image numbered(int w, int h) {
    Image image(w, h);
    // Each pixel gets its own opaque grey as long as the width is at most 16: (3, 2) holds 2 * 16
    // + 3 = 0x23, stored as 0xFF232323.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.rows.at(x, y) = 0xFF000000u | uint32_t(y * 16 + x) * 0x010101u;
    return image;
}

TEST(RotatedBitmap, TurningByNothingOrAQuarterMovesPixelsExactly) {
    const Image source = numbered(4, 4);
    Image same(8, 8);
    // Source point (2, 2) is put on target point (4, 4), so the unturned copy starts at 4 - 2 = 2
    // and fills columns and rows 2 to 5. The two pixels checked last lie just outside that square.
    draw_rotated_bitmap(same.rows, source.rows, {4, 4}, {0, 0}, {4, 4}, {2, 2}, 0.0, false, false);
    Image quarter(8, 8);
    draw_rotated_bitmap(quarter.rows, source.rows, {4, 4}, {0, 0}, {4, 4}, {2, 2},
                        std::numbers::pi / 2, false, false);
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x) {
            EXPECT_EQ(same.at(2 + x, 2 + y), source.at(x, y)) << x << "," << y;
            // A quarter turn clockwise: source (x, y) lands at column 3 - y, row x.
            EXPECT_EQ(quarter.at(2 + (3 - y), 2 + x), source.at(x, y)) << x << "," << y;
        }
    }
    EXPECT_EQ(same.at(1, 1), 0u);
    EXPECT_EQ(same.at(6, 6), 0u);
}

TEST(TexturedTriangles, WrapUsesThePowerOfTwoBelowTheWidth) {
    Image source(300, 1);
    for (int x = 0; x < 300; ++x)
        source.rows.at(x, 0) = 0xFF000000u | uint32_t(x);
    Image target(1, 1);
    // One pixel sampling texel 260: wrapped to 260 & 255 = 4.
    TriangleVertex a{0, 0, 260 << 16, 0}, b{256, 0, 261 << 16, 0}, c{0, 256, 260 << 16, 1 << 16};
    draw_triangles(target.rows, source.rows, a, b, c, true, false);
    EXPECT_EQ(target.at(0, 0), 0xFF000004u);
    // A 3-wide source wraps with mask 1, never reading column 3.
    Image narrow(3, 1, 0xFF0000AAu);
    Image one(1, 1);
    TriangleVertex p{0, 0, 2 << 16, 0}, q{256, 0, 3 << 16, 0}, r{0, 256, 2 << 16, 1 << 16};
    draw_triangles(one.rows, narrow.rows, p, q, r, true, false);
    EXPECT_EQ(one.at(0, 0), 0xFF0000AAu);
}

TEST(TexturedTriangles, ClippedAtTheLeftEdgeAndAnticlockwiseDrawsNothing) {
    Image source(1, 1, 0xFF123456u);
    Image target(6, 6);
    // Clockwise on the screen, reaching 4 pixels left of the target.
    TriangleVertex a{-4 * 256, 0, 0, 0}, b{4 * 256, 0, 0, 0}, c{-4 * 256, 8 * 256, 0, 0};
    draw_triangles(target.rows, source.rows, a, b, c, false, false);
    EXPECT_EQ(target.at(0, 0), 0xFF123456u);
    EXPECT_EQ(target.at(2, 0), 0xFF123456u);
    EXPECT_EQ(target.at(0, 3), 0xFF123456u);
    EXPECT_EQ(target.at(5, 5), 0u);
    int drawn = 0;
    for (uint32_t p : target.pixels)
        drawn += p != 0;
    // Columns 0..3 of row 0 down to a single column: the part of the triangle inside.
    EXPECT_EQ(drawn, 4 + 3 + 2 + 1);

    Image untouched(6, 6);
    // Swapping the last two corners reverses the winding and changes nothing else.
    draw_triangles(untouched.rows, source.rows, a, c, b, false, false);
    for (uint32_t p : untouched.pixels)
        EXPECT_EQ(p, 0u);
}

TEST(TexturedTriangles, BlendMixesBySampleAlpha) {
    Image source(1, 1, 0x80FF0000u);
    Image target(2, 2, 0xFF0000FFu);
    TriangleVertex a{0, 0, 0, 0}, b{512, 0, 0, 0}, c{0, 512, 0, 0};
    draw_triangles(target.rows, source.rows, a, b, c, false, true);
    // Red over blue at alpha 128: each byte ((s - d) * 128 + 256 d) / 256.
    EXPECT_EQ(target.at(0, 0), 0xBF7F007Fu);
}

} // namespace
