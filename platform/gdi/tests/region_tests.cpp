// Regions against a brute-force pixel set.
#include <gtest/gtest.h>
#include <random>
#include <set>

#include "platform/gdi/gdi.h"
#include "platform/gdi/region.h"

using handheld::gdi::Region;

namespace {

using Pixels = std::set<std::pair<int, int>>;

// Rectangles are half-open: {0, 0, 2, 1} gives (0,0) and (1,0), and one with two equal sides gives
// nothing. Overlapping input needs no care, since the set keeps a shared pixel once.
Pixels pixels_of(const std::vector<RECT>& rects) {
    Pixels p;
    for (const RECT& r : rects)
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x)
                p.insert({x, y});
    return p;
}

Pixels pixels_of(const Region& r) {
    Pixels p = pixels_of(r.rects());
    // The rectangles of a region never overlap.
    size_t area = 0;
    // Two rectangles sharing a pixel would make the summed area larger than the number of distinct
    // pixels, so equality shows that they are disjoint.
    for (const RECT& rc : r.rects())
        area += static_cast<size_t>(rc.right - rc.left) * (rc.bottom - rc.top);
    EXPECT_EQ(area, p.size());
    return p;
}

// Sorting each pair of coordinates keeps left <= right and top <= bottom. Equal coordinates give
// an empty rectangle and a count of 0 an empty region, so from_rects meets both. The raw list goes
// back through rects as the reference.
Region random_region(std::mt19937& rng, std::vector<RECT>& rects) {
    std::uniform_int_distribution<int> coord(0, 12), count(0, 4);
    rects.clear();
    for (int i = count(rng); i > 0; --i) {
        int a = coord(rng), b = coord(rng), c = coord(rng), d = coord(rng);
        rects.push_back({std::min(a, b), std::min(c, d), std::max(a, b), std::max(c, d)});
    }
    return Region::from_rects(rects);
}

TEST(Region, CombinationsMatchPixelSets) {
    // The fixed seed repeats the same sequence on each run, so the round number in a failure
    // message identifies the input.
    std::mt19937 rng(7);
    for (int round = 0; round < 300; ++round) {
        std::vector<RECT> ra, rb;
        Region a = random_region(rng, ra), b = random_region(rng, rb);
        Pixels pa = pixels_of(ra), pb = pixels_of(rb);
        ASSERT_EQ(pixels_of(a), pa);
        Pixels both, either, one, only_a;
        for (const auto& p : pa) {
            (pb.count(p) ? both : only_a).insert(p);
            either.insert(p);
        }
        for (const auto& p : pb)
            either.insert(p);
        for (const auto& p : either)
            if (pa.count(p) != pb.count(p))
                one.insert(p);
        ASSERT_EQ(pixels_of(Region::combine(a, b, Region::Op::intersect)), both) << round;
        ASSERT_EQ(pixels_of(Region::combine(a, b, Region::Op::unite)), either) << round;
        ASSERT_EQ(pixels_of(Region::combine(a, b, Region::Op::exclusive_or)), one) << round;
        ASSERT_EQ(pixels_of(Region::combine(a, b, Region::Op::subtract)), only_a) << round;
    }
}

TEST(Region, SamePixelsGiveEqualRegions) {
    // Two halves side by side and one rectangle are the same region.
    HRGN left = CreateRectRgn(0, 0, 5, 10), right = CreateRectRgn(5, 0, 10, 10);
    HRGN whole = CreateRectRgn(0, 0, 10, 10), sum = CreateRectRgn(0, 0, 0, 0);
    EXPECT_EQ(CombineRgn(sum, left, right, RGN_OR), SIMPLEREGION);
    EXPECT_TRUE(EqualRgn(sum, whole));
    EXPECT_EQ(CombineRgn(sum, whole, left, RGN_DIFF), SIMPLEREGION);
    EXPECT_TRUE(EqualRgn(sum, right));
    HRGN hole = CreateRectRgn(3, 3, 6, 6);
    // A square with a hole cannot be a single rectangle, hence COMPLEXREGION. (4,4) lies in the
    // hole and (2,4) directly to its left.
    EXPECT_EQ(CombineRgn(sum, whole, hole, RGN_DIFF), COMPLEXREGION);
    EXPECT_FALSE(PtInRegion(sum, 4, 4));
    EXPECT_TRUE(PtInRegion(sum, 2, 4));
    RECT box;
    EXPECT_EQ(GetRgnBox(sum, &box), COMPLEXREGION);
    EXPECT_EQ(box.right, 10);
    EXPECT_EQ(CombineRgn(sum, hole, whole, RGN_DIFF), NULLREGION);
    // The hole moves to columns 13 to 15, so the probe over columns 12 and 13 meets it in one
    // column.
    EXPECT_EQ(OffsetRgn(hole, 10, 0), SIMPLEREGION);
    RECT probe{12, 3, 14, 4};
    EXPECT_TRUE(RectInRegion(hole, &probe));
    // RGN_COPY has no use for a second source, so null is accepted there.
    EXPECT_EQ(CombineRgn(sum, hole, nullptr, RGN_COPY), SIMPLEREGION);
    EXPECT_EQ(CombineRgn(sum, hole, whole, 9), ERROR);
    for (HRGN r : {left, right, whole, sum, hole})
        DeleteObject(r);
}

} // namespace
