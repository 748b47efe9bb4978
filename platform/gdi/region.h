// A set of pixels made of rectangles: clip areas of device contexts and region objects.
// Kept as y-x bands of disjoint rectangles (right and bottom edges excluded), so that two
// regions with the same pixels have the same rectangles.
#pragma once

#include <vector>

#include "platform/gdi/types.h"

namespace handheld::gdi {

class Region {
  public:
    enum class Op { intersect, unite, exclusive_or, subtract };

    Region() = default;
    explicit Region(const RECT& rect);
    static Region from_rects(const std::vector<RECT>& rects);

    bool empty() const { return rects_.empty(); }
    const std::vector<RECT>& rects() const { return rects_; }
    // The smallest rectangle holding every pixel; all zero when empty.
    RECT bounds() const;
    // NULLREGION, SIMPLEREGION or COMPLEXREGION.
    int complexity() const;

    bool contains(int x, int y) const;
    bool intersects(const RECT& rect) const;
    void offset(int dx, int dy);

    static Region combine(const Region& a, const Region& b, Op op);
    Region intersected(const RECT& rect) const {
        return combine(*this, Region(rect), Op::intersect);
    }

    friend bool operator==(const Region& a, const Region& b);

  private:
    std::vector<RECT> rects_;
};

} // namespace handheld::gdi
