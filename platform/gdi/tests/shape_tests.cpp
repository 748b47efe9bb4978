// Lines, rectangles, round rectangles, ellipses, polygons and rectangle fills, pixel by pixel.
#include <gtest/gtest.h>

#include "pixel_helpers.h"

using namespace gdi_test;

namespace {

constexpr COLORREF kInk = RGB(0, 0, 0);
constexpr COLORREF kPaper = RGB(255, 255, 255);
constexpr COLORREF kFill = RGB(0, 128, 255);

using Picture = std::vector<std::string>;

// Every drawn pixel of the outline touches another one (8-neighbourhood) on two sides at least,
// so a closed outline has no gaps.
bool closed_outline(const Picture& p) {
    // The width comes from the first row, so the picture needs at least one row and rows of equal
    // length.
    int h = static_cast<int>(p.size()), w = static_cast<int>(p[0].size());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            if (p[y][x] != '#')
                continue;
            int n = 0;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    int xx = x + dx, yy = y + dy;
                    // The pixel itself is left out of its own count, and neighbours beyond the
                    // border count as not drawn. A loose end of a line has one neighbour and fails
                    // the test below.
                    if ((dx || dy) && xx >= 0 && yy >= 0 && xx < w && yy < h && p[yy][xx] == '#')
                        ++n;
                }
            if (n < 2)
                return false;
        }
    return true;
}

// Each row must equal its own reverse and the row at the same distance from the bottom. With an
// odd height the middle row is compared with itself. Fill characters take part as well, not just
// the outline.
bool mirror_symmetric(const Picture& p) {
    for (size_t y = 0; y < p.size(); ++y) {
        std::string r(p[y].rbegin(), p[y].rend());
        if (r != p[y] || p[y] != p[p.size() - 1 - y])
            return false;
    }
    return true;
}

TEST(Lines, EndPointIsNotDrawn) {
    DibCanvas c(6, 6, 32);
    c.fill(kPaper);
    POINT prev;
    MoveToEx(c.dc(), 0, 0, nullptr);
    // This draws columns 0 to 4 and leaves the position at (5,0). The vertical line then starts
    // there and fills the corner, but leaves out (5,5), which is why the last row of the picture
    // is blank.
    LineTo(c.dc(), 5, 0); // horizontal
    LineTo(c.dc(), 5, 5); // vertical, from the end of the last one
    // The position handed back is the end point of the last line, although that pixel was not
    // drawn.
    MoveToEx(c.dc(), 0, 2, &prev);
    EXPECT_EQ(prev.x, 5);
    EXPECT_EQ(prev.y, 5);
    // Three pixels appear, (0,2), (1,3) and (2,4); the end point (3,5) stays paper but becomes the
    // current position.
    LineTo(c.dc(), 3, 5); // diagonal
    EXPECT_EQ(c.picture(kInk, kPaper),
              (Picture{"######", ".....#", "#....#", ".#...#", "..#..#", "......"}));
    POINT pos;
    GetCurrentPositionEx(c.dc(), &pos);
    EXPECT_EQ(pos.x, 3);
    EXPECT_EQ(pos.y, 5);
}

TEST(Lines, ClosedPolylineOfFivePointsDrawsTheWholeFrame) {
    DibCanvas c(6, 5, 24);
    c.fill(kPaper);
    // The first point is repeated because a polyline does not close itself. The last segment
    // leaves out (1,1), which the first segment has already drawn.
    POINT pts[5] = {{1, 1}, {4, 1}, {4, 3}, {1, 3}, {1, 1}};
    EXPECT_TRUE(Polyline(c.dc(), pts, 5));
    EXPECT_EQ(c.picture(kInk, kPaper), (Picture{"......", ".####.", ".#..#.", ".####.", "......"}));
    // A single point makes no segment, so the call has to report failure.
    EXPECT_FALSE(Polyline(c.dc(), pts, 1));
}

TEST(Lines, PenStylesWidthsAndMixModes) {
    DibCanvas c(40, 9, 32);
    c.fill(kPaper);
    HPEN dash = CreatePen(PS_DASH, 1, kInk);
    HGDIOBJ old = SelectObject(c.dc(), dash);
    SetBkMode(c.dc(), TRANSPARENT);
    MoveToEx(c.dc(), 0, 0, nullptr);
    LineTo(c.dc(), 40, 0);
    Picture p = c.picture(kInk, kPaper);
    // The dash pattern is 18 pixels on and 6 off: columns 0 to 17 are ink, 18 to 23 a gap, and 24
    // starts the next dash.
    EXPECT_EQ(p[0].substr(0, 26), std::string(18, '#') + std::string(6, '.') + "##");
    // In opaque mode the gaps take the background colour.
    SetBkMode(c.dc(), OPAQUE);
    SetBkColor(c.dc(), kFill);
    MoveToEx(c.dc(), 0, 1, nullptr);
    LineTo(c.dc(), 40, 1);
    // Column 20 lies in the gap from 18 to 23, so it shows the background colour and not the pen.
    EXPECT_EQ(c.at(20, 1), kFill);
    HPEN wide = CreatePen(PS_SOLID, 3, kInk);
    SelectObject(c.dc(), wide);
    MoveToEx(c.dc(), 5, 5, nullptr);
    LineTo(c.dc(), 30, 5);
    p = c.picture(kInk, kPaper);
    for (int y = 3; y <= 7; ++y)
        EXPECT_EQ(p[y][15] == '#', y >= 4 && y <= 6) << y; // three pixels thick
    // XOR twice gives the picture back.
    SelectObject(c.dc(), GetStockObject(WHITE_PEN));
    SetROP2(c.dc(), R2_XORPEN);
    std::vector<COLORREF> before;
    // The row is read after the wide line is drawn and before the first XOR pass; read any later,
    // it would not be the state to return to.
    for (int x = 0; x < 40; ++x)
        before.push_back(c.at(x, 5));
    for (int i = 0; i < 2; ++i) {
        MoveToEx(c.dc(), 0, 5, nullptr);
        LineTo(c.dc(), 40, 5);
        if (i == 0) {
            EXPECT_EQ(c.at(15, 5), kPaper); // black ^ white
        }
    }
    for (int x = 0; x < 40; ++x)
        EXPECT_EQ(c.at(x, 5), before[x]);
    // A pen must not be deleted while a device context has it selected, so the old one goes back
    // first.
    SelectObject(c.dc(), old);
    DeleteObject(dash);
    DeleteObject(wide);
}

TEST(Shapes, RectangleOutlineWithPenInteriorWithBrush) {
    DibCanvas c(7, 6, 32);
    c.fill(kPaper);
    HBRUSH brush = CreateSolidBrush(kFill);
    HGDIOBJ old = SelectObject(c.dc(), brush);
    // The right and bottom edges are exclusive: the shape covers columns 1 to 5 and rows 1 to 4.
    // In the expected picture '?' stands for the fill, which is neither of the two named colours.
    Rectangle(c.dc(), 1, 1, 6, 5);
    EXPECT_EQ(c.picture({0, 0, 7, 6}, kInk, kPaper),
              (Picture{".......", ".#####.", ".#???#.", ".#???#.", ".#####.", "......."}));
    EXPECT_EQ(c.at(3, 2), kFill);
    // Without a pen the filled area is one pixel smaller to the right and at the bottom.
    c.fill(kPaper);
    SelectObject(c.dc(), GetStockObject(NULL_PEN));
    // The same coordinates now fill columns 1 to 4 and rows 1 to 3.
    Rectangle(c.dc(), 1, 1, 6, 5);
    EXPECT_EQ(c.picture(kFill, kPaper),
              (Picture{".......", ".####..", ".####..", ".####..", ".......", "......."}));
    // A null brush leaves the inside alone.
    c.fill(kPaper);
    SelectObject(c.dc(), GetStockObject(BLACK_PEN));
    SelectObject(c.dc(), GetStockObject(NULL_BRUSH));
    Rectangle(c.dc(), 1, 1, 6, 5);
    EXPECT_EQ(c.at(3, 2), kPaper);
    SelectObject(c.dc(), old);
    DeleteObject(brush);
}

TEST(Shapes, RoundRectangleAndEllipseAreSymmetricClosedAndFilled) {
    for (int kind = 0; kind < 2; ++kind) {
        // Both sides are odd, so there is one middle column, 10, and one middle row, 7, for the
        // probes below.
        DibCanvas c(21, 15, 32);
        c.fill(kPaper);
        HBRUSH brush = CreateSolidBrush(kFill);
        HGDIOBJ old = SelectObject(c.dc(), brush);
        if (kind == 0)
            RoundRect(c.dc(), 0, 0, 21, 15, 10, 10);
        else
            Ellipse(c.dc(), 0, 0, 21, 15);
        // Only pen pixels become '#', so closed_outline cannot take fill pixels for neighbours.
        Picture outline = c.picture(kInk, kPaper);
        EXPECT_TRUE(mirror_symmetric(outline)) << kind;
        EXPECT_TRUE(closed_outline(outline)) << kind;
        EXPECT_EQ(outline[0][0], '.') << kind; // corners are cut
        EXPECT_EQ(outline[7][0], '#') << kind; // the middle of the left side is drawn
        EXPECT_EQ(outline[0][10], '#') << kind;
        EXPECT_EQ(c.at(10, 7), kFill) << kind;
        if (kind == 0) {
            // Corners 10 wide take 5 columns at each end, which leaves columns 5 to 15, or 21 - 10
            // = 11 pixels.
            EXPECT_EQ(outline[0].substr(5, 11), std::string(11, '#')); // straight top edge
            EXPECT_EQ(outline[14].substr(5, 11), std::string(11, '#'));
        }
        // The fill stays inside the outline: every row is paper, ink, fill..., ink, paper.
        for (int y = 1; y < 14; ++y) {
            // first and last are the outermost pixels that are not paper. Both must be ink, or the
            // fill has leaked past the outline, and no paper may be left between them.
            int first = -1, last = -1;
            for (int x = 0; x < 21; ++x)
                if (c.at(x, y) != kPaper) {
                    if (first < 0)
                        first = x;
                    last = x;
                }
            // Stop here on a blank row, because -1 is no column to probe.
            ASSERT_GE(first, 0);
            EXPECT_EQ(c.at(first, y), kInk);
            EXPECT_EQ(c.at(last, y), kInk);
            for (int x = first; x <= last; ++x)
                EXPECT_NE(c.at(x, y), kPaper) << kind << " " << x << "," << y;
        }
        SelectObject(c.dc(), old);
        DeleteObject(brush);
    }
}

TEST(Shapes, RoundRectangleWithTenByTenCornersOfAButtonPreview) {
    DibCanvas c(12, 8, 24);
    c.fill(kPaper);
    HBRUSH brush = CreateSolidBrush(kFill);
    SelectObject(c.dc(), brush);
    // The corner ellipse is 10 high but the box only 8, so the corners cannot have their full
    // height. The exact picture pins down the result for this case.
    RoundRect(c.dc(), 0, 0, 12, 8, 10, 10);
    Picture p = c.picture(kInk, kPaper);
    EXPECT_EQ(p, (Picture{"...######...", ".##??????##.", "#??????????#", "#??????????#",
                          "#??????????#", "#??????????#", ".##??????##.", "...######..."}));
    // Selecting a stock brush releases the created one, so that it can be deleted.
    SelectObject(c.dc(), GetStockObject(WHITE_BRUSH));
    DeleteObject(brush);
}

TEST(Shapes, PolygonFillModes) {
    // A five-pointed star drawn in one stroke: its centre is inside for WINDING only.
    POINT star[5] = {{10, 0}, {16, 19}, {0, 7}, {20, 7}, {4, 19}};
    for (int mode : {ALTERNATE, WINDING}) {
        DibCanvas c(21, 20, 32);
        c.fill(kPaper);
        HBRUSH brush = CreateSolidBrush(kFill);
        SelectObject(c.dc(), brush);
        // Without a pen no outline can cover the probed pixels, so they show the fill rule alone.
        SelectObject(c.dc(), GetStockObject(NULL_PEN));
        SetPolyFillMode(c.dc(), mode);
        Polygon(c.dc(), star, 5);
        // The stroke winds twice around the centre: an even count is outside for ALTERNATE, a
        // count other than zero is inside for WINDING. The points of the star are wound once and
        // are filled in both modes.
        EXPECT_EQ(c.at(10, 11) == kFill, mode == WINDING) << mode;
        EXPECT_EQ(c.at(10, 3), kFill); // a point of the star
        EXPECT_EQ(c.at(1, 18), kPaper);
        SelectObject(c.dc(), GetStockObject(WHITE_BRUSH));
        DeleteObject(brush);
    }
    // A triangle with its outline.
    DibCanvas t(5, 4, 32);
    t.fill(kPaper);
    POINT tri[3] = {{0, 0}, {4, 0}, {0, 3}};
    // Polygon joins the last point to the first by itself, so three points are enough. Row 0 is
    // complete, since the second edge draws the (4,0) that the first one leaves out.
    Polygon(t.dc(), tri, 3);
    Picture p = t.picture(kInk, kPaper);
    EXPECT_EQ(p[0], "#####");
    EXPECT_EQ(p[3], "#....");
}

TEST(Fills, FillFrameInvertAndFocusRectangles) {
    DibCanvas c(6, 5, 32);
    c.fill(kPaper);
    HBRUSH ink = CreateSolidBrush(kInk);
    RECT r{1, 1, 5, 4};
    FrameRect(c.dc(), &r, ink);
    EXPECT_EQ(c.picture(kInk, kPaper), (Picture{"......", ".####.", ".#..#.", ".####.", "......"}));
    // The frame turns white and the two pixels it encloses, columns 2 and 3 of row 2, turn black.
    InvertRect(c.dc(), &r);
    EXPECT_EQ(c.picture(kInk, kPaper), (Picture{"......", "......", "..##..", "......", "......"}));
    EXPECT_EQ(c.at(2, 2), kInk);
    EXPECT_EQ(c.at(1, 1), kPaper);
    InvertRect(c.dc(), &r);
    // The focus rectangle inverts every other pixel and vanishes when drawn again.
    c.fill(kPaper);
    RECT f{0, 0, 6, 5};
    DrawFocusRect(c.dc(), &f);
    Picture p = c.picture(kInk, kPaper);
    // Border pixels with an even x + y are inverted: in row 1 that is x = 5 (sum 6) but not x = 0,
    // in row 2 x = 0 but not x = 5.
    EXPECT_EQ(p[0], "#.#.#.");
    EXPECT_EQ(p[1], ".....#");
    EXPECT_EQ(p[2], "#.....");
    DrawFocusRect(c.dc(), &f);
    // 30 is the whole 6x5 canvas, so not one inverted pixel is left.
    EXPECT_EQ(c.count(kPaper), 30);
    // Empty and inverted rectangles fill nothing.
    RECT empty{3, 3, 3, 4}, upside{4, 4, 2, 2};
    FillRect(c.dc(), &empty, ink);
    FillRect(c.dc(), &upside, ink);
    EXPECT_EQ(c.count(kPaper), 30);
    DeleteObject(ink);
}

TEST(Fills, DrawEdgeUsesTheThreeDimensionalColours) {
    DibCanvas c(6, 6, 32);
    c.fill(kPaper);
    RECT r{0, 0, 6, 6};
    // The edge has two rings, each one pixel wide, with one colour at the top left and another at
    // the bottom right. BF_MIDDLE fills what is left, and BF_ADJUST shrinks r by both rings, so
    // left goes from 0 to 2 and bottom from 6 to 4.
    EXPECT_TRUE(DrawEdge(c.dc(), &r, EDGE_SUNKEN, BF_RECT | BF_MIDDLE | BF_ADJUST));
    EXPECT_EQ(c.at(0, 0), GetSysColor(COLOR_BTNSHADOW));
    EXPECT_EQ(c.at(5, 5), GetSysColor(COLOR_BTNHIGHLIGHT));
    EXPECT_EQ(c.at(1, 1), GetSysColor(COLOR_3DDKSHADOW));
    EXPECT_EQ(c.at(4, 4), GetSysColor(COLOR_3DLIGHT));
    EXPECT_EQ(c.at(2, 2), GetSysColor(COLOR_BTNFACE));
    EXPECT_EQ(r.left, 2);
    EXPECT_EQ(r.bottom, 4);
}

TEST(Fills, PatternBrushTilesFromTheBrushOrigin) {
    const uint8_t checker[4] = {0x80, 0, 0x40, 0}; // 2x2: set bit at (0,0) and (1,1)
    HBITMAP pattern = CreateBitmap(2, 2, 1, 1, checker);
    HBRUSH brush = CreatePatternBrush(pattern);
    DeleteObject(pattern); // the brush keeps its own copy
    DibCanvas c(4, 2, 32);
    // A monochrome pattern has no colours of its own; it takes these from the device context, so
    // they must be set before FillRect.
    SetTextColor(c.dc(), kInk); // clear bits
    SetBkColor(c.dc(), kFill);  // set bits
    RECT r{0, 0, 4, 2};
    FillRect(c.dc(), &r, brush);
    EXPECT_EQ(c.picture(kFill, kInk), (Picture{"#.#.", ".#.#"}));
    // With the origin one pixel to the right, column 0 shows the second column of the pattern and
    // the picture swaps its colours.
    SetBrushOrgEx(c.dc(), 1, 0, nullptr);
    FillRect(c.dc(), &r, brush);
    EXPECT_EQ(c.picture(kFill, kInk), (Picture{".#.#", "#.#."}));
    DeleteObject(brush);
}

TEST(Pixels, IndexedSurfacesTakeTheNearestColourAndOutsideReadsFail) {
    // RGBQUAD stores blue, green, red, so the second entry is red 200 and the third green 200.
    std::vector<RGBQUAD> palette = {{0, 0, 0, 0}, {0, 0, 200, 0}, {0, 200, 0, 0}};
    DibCanvas c(2, 2, 8, true, palette);
    // The return value is the colour really stored. By squared distance the request is 600 from
    // the red entry, 36600 from black and 68600 from green.
    EXPECT_EQ(SetPixel(c.dc(), 0, 0, RGB(190, 20, 10)), RGB(200, 0, 0));
    EXPECT_EQ(c.at(0, 0), RGB(200, 0, 0));
    EXPECT_EQ(c.at(2, 0), CLR_INVALID);
    EXPECT_EQ(c.at(0, -1), CLR_INVALID);
}

} // namespace
