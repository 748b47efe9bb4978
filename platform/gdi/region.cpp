/*
 * Does set arithmetic on pixel areas held as lists of rectangles. sweep cuts both inputs at their
 * top and bottom edges, reduces each band to x spans, lets combine_spans apply the operation there
 * and writes the outcome back as rectangles. It emits bands from top to bottom and spans from left
 * to right, and joins what touches, so equal areas end up with equal lists. operator== relies on
 * this: code that fills rects_ must go through sweep or store at most one non-empty rectangle.
 */
#include "platform/gdi/region.h"

#include <algorithm>
#include <cstdint>

namespace handheld::gdi {

namespace {

struct Span {
    LONG x0;
    LONG x1;
};

bool same_rect(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// The x spans of the rectangles that cover row y, sorted and merged.
std::vector<Span> spans_at(const std::vector<RECT>& rects, LONG y) {
    std::vector<Span> out;
    for (const RECT& r : rects)
        if (r.top <= y && y < r.bottom)
            out.push_back({r.left, r.right});
    // Once sorted by left end, a span can only touch the last merged one, so a single pass is
    // enough.
    std::sort(out.begin(), out.end(), [](const Span& a, const Span& b) { return a.x0 < b.x0; });
    std::vector<Span> merged;
    for (const Span& s : out) {
        // The <= also joins spans that merely touch: [0, 4) and [4, 9) become [0, 9). The max
        // keeps a long span from being cut short by one lying inside it.
        if (!merged.empty() && s.x0 <= merged.back().x1)
            merged.back().x1 = std::max(merged.back().x1, s.x1);
        else
            merged.push_back(s);
    }
    return merged;
}

bool inside(const std::vector<Span>& spans, LONG x) {
    for (const Span& s : spans)
        if (s.x0 <= x && x < s.x1)
            return true;
    return false;
}

bool apply(Region::Op op, bool a, bool b) {
    switch (op) {
    case Region::Op::intersect:
        return a && b;
    case Region::Op::unite:
        return a || b;
    case Region::Op::exclusive_or:
        return a != b;
    case Region::Op::subtract:
        return a && !b;
    }
    // Reached only for a value outside the enumerators, which then selects no pixels.
    return false;
}

// Cuts the row at the span ends of both inputs. No span starts or stops between two neighbouring
// cuts, so testing the left cut decides for the whole piece. Subtracting [4, 6) from [0, 10) cuts
// at 0, 4, 6 and 10 and keeps [0, 4) and [6, 10).
std::vector<Span> combine_spans(const std::vector<Span>& a, const std::vector<Span>& b,
                                Region::Op op) {
    std::vector<LONG> xs;
    for (const Span& s : a) {
        xs.push_back(s.x0);
        xs.push_back(s.x1);
    }
    for (const Span& s : b) {
        xs.push_back(s.x0);
        xs.push_back(s.x1);
    }
    std::sort(xs.begin(), xs.end());
    xs.erase(std::unique(xs.begin(), xs.end()), xs.end());
    std::vector<Span> out;
    for (size_t i = 0; i + 1 < xs.size(); ++i) {
        if (!apply(op, inside(a, xs[i]), inside(b, xs[i])))
            continue;
        // A piece that continues the last span extends it, so a cut that changes nothing leaves no
        // trace in the result.
        if (!out.empty() && out.back().x1 == xs[i])
            out.back().x1 = xs[i + 1];
        else
            out.push_back({xs[i], xs[i + 1]});
    }
    return out;
}

bool same_spans(const std::vector<Span>& a, const std::vector<Span>& b) {
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i].x0 != b[i].x0 || a[i].x1 != b[i].x1)
            return false;
    return true;
}

// Builds banded rectangles from the two inputs, band by band, merging equal neighbours.
std::vector<RECT> sweep(const std::vector<RECT>& a, const std::vector<RECT>& b, Region::Op op) {
    std::vector<LONG> ys;
    for (const auto* list : {&a, &b})
        for (const RECT& r : *list) {
            ys.push_back(r.top);
            ys.push_back(r.bottom);
        }
    std::sort(ys.begin(), ys.end());
    ys.erase(std::unique(ys.begin(), ys.end()), ys.end());
    std::vector<RECT> out;
    std::vector<Span> previous;
    size_t previous_start = 0;
    LONG previous_bottom = INT32_MIN;
    bool have_previous = false;
    for (size_t i = 0; i + 1 < ys.size(); ++i) {
        LONG y0 = ys[i], y1 = ys[i + 1];
        // No rectangle begins or ends inside the band, so row y0 stands for all rows up to y1.
        std::vector<Span> band = combine_spans(spans_at(a, y0), spans_at(b, y0), op);
        if (band.empty())
            continue;
        // Empty bands are skipped without touching previous_bottom, so comparing it with y0 keeps
        // bands on either side of a gap apart. Rows 0 to 5 and 5 to 10 with the same span become
        // one rectangle 10 high.
        if (have_previous && previous_bottom == y0 && same_spans(band, previous)) {
            // The band above owns the entries from previous_start to the end of out. Its spans
            // equal the new ones, so only the bottoms move and previous stays valid.
            for (size_t k = previous_start; k < out.size(); ++k)
                out[k].bottom = y1;
        } else {
            previous_start = out.size();
            for (const Span& s : band)
                out.push_back({s.x0, y0, s.x1, y1});
            previous = std::move(band);
        }
        previous_bottom = y1;
        have_previous = true;
    }
    return out;
}

std::vector<RECT> valid_only(const std::vector<RECT>& rects) {
    std::vector<RECT> out;
    for (const RECT& r : rects)
        if (r.left < r.right && r.top < r.bottom)
            out.push_back(r);
    return out;
}

} // namespace

// An empty or inverted rectangle leaves the region empty; combine counts on this.
Region::Region(const RECT& rect) {
    if (rect.left < rect.right && rect.top < rect.bottom)
        rects_.push_back(rect);
}

Region Region::from_rects(const std::vector<RECT>& rects) {
    Region r;
    // With an empty second list, unite only normalises: overlapping inputs come out as disjoint
    // bands.
    r.rects_ = sweep(valid_only(rects), {}, Op::unite);
    return r;
}

RECT Region::bounds() const {
    if (rects_.empty())
        return {0, 0, 0, 0};
    RECT b = rects_.front();
    for (const RECT& r : rects_) {
        b.left = std::min(b.left, r.left);
        b.top = std::min(b.top, r.top);
        b.right = std::max(b.right, r.right);
        b.bottom = std::max(b.bottom, r.bottom);
    }
    return b;
}

int Region::complexity() const {
    if (rects_.empty())
        return 1; // NULLREGION
    return rects_.size() == 1 ? 2 : 3;
}

bool Region::contains(int x, int y) const {
    for (const RECT& r : rects_)
        if (r.left <= x && x < r.right && r.top <= y && y < r.bottom)
            return true;
    return false;
}

bool Region::intersects(const RECT& rect) const {
    for (const RECT& r : rects_)
        if (std::max(r.left, rect.left) < std::min(r.right, rect.right) &&
            std::max(r.top, rect.top) < std::min(r.bottom, rect.bottom))
            return true;
    return false;
}

// Moving all rectangles by the same amount keeps their order and gaps, so no new sweep is needed.
void Region::offset(int dx, int dy) {
    for (RECT& r : rects_) {
        r.left += dx;
        r.right += dx;
        r.top += dy;
        r.bottom += dy;
    }
}

Region Region::combine(const Region& a, const Region& b, Op op) {
    Region out;
    // The common cases of clipping stay cheap: one rectangle against another.
    if (op == Op::intersect && a.rects_.size() == 1 && b.rects_.size() == 1) {
        const RECT &p = a.rects_[0], &q = b.rects_[0];
        RECT r{std::max(p.left, q.left), std::max(p.top, q.top), std::min(p.right, q.right),
               std::min(p.bottom, q.bottom)};
        // Without an overlap r is empty or inverted, and the constructor drops it.
        return Region(r);
    }
    // Only intersect may stop here; uniting with an empty region must still return the other one.
    if (op == Op::intersect && (a.empty() || b.empty()))
        return out;
    out.rects_ = sweep(a.rects_, b.rects_, op);
    return out;
}

bool operator==(const Region& a, const Region& b) {
    if (a.rects_.size() != b.rects_.size())
        return false;
    for (size_t i = 0; i < a.rects_.size(); ++i)
        if (!same_rect(a.rects_[i], b.rects_[i]))
            return false;
    return true;
}

} // namespace handheld::gdi
