// Lines and shapes drawn with the selected pen and brush under the binary raster operation.
#include <algorithm>
#include <cstdlib>
#include <map>

#include "platform/gdi/gdi.h"
#include "platform/gdi/raster.h"
#include "platform/gdi/shape_rows.h"
#include "platform/kernel/last_error.h"

using namespace handheld::gdi;

namespace {

// Pixels of wide lines, merged per row so that each is painted once.
class SpanSet {
  public:
    // Empty runs are refused before the map is touched, so a stored row has at least one span;
    // for_each needs that for its front().
    void add(int y, int x0, int x1) {
        if (x0 < x1)
            rows_[y].push_back({x0, x1});
    }
    // Hands out disjoint runs, rows in ascending y. The dabs along a wide line overlap heavily,
    // and a raster operation that inverts would undo itself on a pixel painted twice.
    template <class Fn> void for_each(Fn fn) {
        for (auto& [y, spans] : rows_) {
            std::sort(spans.begin(), spans.end(),
                      [](const RowSpan& a, const RowSpan& b) { return a.x0 < b.x0; });
            RowSpan cur = spans.front();
            for (size_t i = 1; i < spans.size(); ++i) {
                // [0, 3) followed by [1, 4) grows cur to [0, 4), and touching runs join as well.
                // Only a real gap sends cur out and starts a new run.
                if (spans[i].x0 <= cur.x1) {
                    cur.x1 = std::max(cur.x1, spans[i].x1);
                } else {
                    fn(y, cur.x0, cur.x1);
                    cur = spans[i];
                }
            }
            fn(y, cur.x0, cur.x1);
        }
    }

  private:
    std::map<int, std::vector<RowSpan>> rows_;
};

// The selected pen as painting needs it.
struct PenPainter {
    // Held by reference, so the device context must outlive the painter.
    const DeviceContext& dc;
    UINT style;
    int width;
    Pattern ink;
    Pattern gap; // null when gaps stay transparent
    uint8_t code;
    std::vector<int> dashes; // on, off, on, off ... in pixels; empty for solid
    size_t dash_index = 0;
    int dash_left = 0;
    SpanSet wide;
    // A round dab of the pen's width, so that wide lines get round ends and joins.
    std::vector<std::pair<int, RowSpan>> dab;

    // Without a selected pen the painter falls back to a solid line one pixel wide. Pen, colours
    // and raster operation are read here once, so later changes to the device context do not reach
    // an existing painter.
    explicit PenPainter(const DeviceContext& d) : dc(d) {
        const LOGPEN& p = dc.state.pen ? dc.state.pen->pen : LOGPEN{PS_SOLID, {1, 0}, 0};
        style = p.lopnStyle;
        width = std::max<int>(1, p.lopnWidth.x);
        ink = Pattern::solid(raw_color(dc, p.lopnColor));
        code = rop3_from_rop2(dc.state.rop2);
        // Dashes exist only at width 1; a wider pen with a dashed style paints solid. The lists
        // have even lengths, so even indexes still mean "on" after wrapping round.
        if (width == 1) {
            switch (style) {
            case PS_DASH:
                dashes = {18, 6};
                break;
            case PS_DOT:
                dashes = {3, 3};
                break;
            case PS_DASHDOT:
                dashes = {9, 6, 3, 6};
                break;
            case PS_DASHDOTDOT:
                dashes = {9, 3, 3, 3, 3, 3};
                break;
            default:
                break;
            }
        }
        if (width > 1) {
            // Width 3 reaches from -1 to 1 around the line and width 4 from -1 to 2. An even width
            // therefore leans right and down, and c moves the centre of the disc by half a pixel
            // to match.
            int lo = -(width - 1) / 2, hi = width / 2;
            double c = width % 2 == 0 ? 0.5 : 0.0;
            // At width 4 the limit is 4.25, so the corners with a squared distance of 4.5 drop out
            // and the dab has rows of 2, 4, 4 and 2 pixels.
            double r2 = (width / 2.0) * (width / 2.0) + 0.25;
            for (int dy = lo; dy <= hi; ++dy) {
                // Starts inverted, so a row in which no pixel qualifies fails the x0 <= x1 test
                // below.
                int x0 = hi + 1, x1 = lo - 1;
                for (int dx = lo; dx <= hi; ++dx) {
                    double fx = dx - c, fy = dy - c;
                    if (fx * fx + fy * fy <= r2) {
                        x0 = std::min(x0, dx);
                        x1 = std::max(x1, dx);
                    }
                }
                if (x0 <= x1)
                    dab.push_back({dy, RowSpan{x0, x1 + 1}});
            }
        }
        if (!dashes.empty()) {
            dash_left = dashes[0];
            if (dc.state.bk_mode == OPAQUE)
                gap = Pattern::solid(raw_color(dc, dc.state.bk_color));
        }
    }

    bool visible() const { return style != PS_NULL; }

    // A wide pen only collects spans here and reaches the surface in finish. A thin pen paints at
    // once and moves the dash state on by one pixel, so the order of calls shapes the pattern.
    void plot(int x, int y) {
        if (width > 1) {
            for (const auto& [dy, span] : dab)
                wide.add(y + dy, x + span.x0, x + span.x1);
            return;
        }
        bool on = true;
        if (!dashes.empty()) {
            on = dash_index % 2 == 0;
            // The count drops after the state of this pixel has been read. With {3, 3} the third
            // pixel is still on, and the switch to index 1 takes effect at the fourth.
            if (--dash_left == 0) {
                dash_index = (dash_index + 1) % dashes.size();
                dash_left = dashes[dash_index];
            }
        }
        if (on)
            paint_span(dc, y, x, x + 1, ink, code);
        else if (!gap.null())
            paint_span(dc, y, x, x + 1, gap, code);
    }

    // From (x0, y0) towards (x1, y1); the end point itself is not drawn.
    void line(int x0, int y0, int x1, int y1) {
        // Keeping dy negative lets one error term serve both axes in all directions. From (0, 0)
        // to (3, 1), err starts at 2 and the pixels are (0, 0), (1, 0) and (2, 1). Since the end
        // is left out, a following line can start there without plotting it twice; two equal
        // points draw nothing.
        int dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0);
        int step_x = x0 < x1 ? 1 : -1, step_y = y0 < y1 ? 1 : -1;
        int err = dx + dy;
        while (x0 != x1 || y0 != y1) {
            plot(x0, y0);
            // Taken once per pixel, so that the second test still sees the error from before the x
            // step.
            int e2 = 2 * err;
            if (e2 >= dy) {
                err += dy;
                x0 += step_x;
            }
            if (e2 <= dx) {
                err += dx;
                y0 += step_y;
            }
        }
    }

    // Call this once, after the last line: the collected spans are not cleared, and a second call
    // would paint them again. Thin pens need it too, for note_drawn.
    void finish() {
        if (width > 1)
            wide.for_each([&](int y, int x0, int x1) { paint_span(dc, y, x0, x1, ink, code); });
        note_drawn(dc);
    }
};

void fill_rows(const DeviceContext& dc, int top, const std::vector<RowSpan>& rows, const Pattern& p,
               uint8_t code) {
    for (size_t i = 0; i < rows.size(); ++i)
        paint_span(dc, top + static_cast<int>(i), rows[i].x0, rows[i].x1, p, code);
}

// Callers may name the corners in either order, while the row builders treat right <= left as
// empty.
RECT normalized(int left, int top, int right, int bottom) {
    return {std::min(left, right), std::min(top, bottom), std::max(left, right),
            std::max(top, bottom)};
}

// Outline and interior of a convex shape: build(box) gives its rows for a box.
template <class Build> void draw_convex(DeviceContext& dc, RECT box, Build build) {
    // The box is shared out between pen and brush so that a pixel gets one or the other, because
    // the raster operation may mix ink with what is already there. The cases are no pen, thin
    // solid, thin dashed and wide. The second argument of build tells how far the box has been
    // moved in from the outer edge.
    PenPainter pen(dc);
    Pattern brush = Pattern::from_brush(dc, dc.state.brush.get());
    uint8_t code = rop3_from_rop2(dc.state.rop2);
    if (!pen.visible()) {
        // Without a pen the shape is one pixel smaller on the right and at the bottom.
        box.right -= 1;
        box.bottom -= 1;
        ShapeRows s = build(box, 0);
        fill_rows(dc, s.top, s.rows, brush, code);
        note_drawn(dc);
        return;
    }
    int w = pen.width;
    if (w == 1 && pen.dashes.empty()) {
        ShapeRows s = build(box, 0);
        OutlineSplit split = split_outline(s);
        fill_rows(dc, s.top, split.inside, brush, code);
        fill_rows(dc, s.top, split.left, pen.ink, pen.code);
        fill_rows(dc, s.top, split.right, pen.ink, pen.code);
        note_drawn(dc);
        return;
    }
    if (w == 1) {
        // Dashed outlines follow the shape's boundary pixels in order.
        ShapeRows s = build(box, 0);
        OutlineSplit split = split_outline(s);
        fill_rows(dc, s.top, split.inside, brush, code);
        // The left pieces are plotted from top to bottom and the right ones in reverse, so the
        // walk goes down one side and up the other while the dash state carries on.
        std::vector<POINT> left, right;
        for (size_t i = 0; i < s.rows.size(); ++i) {
            int y = s.top + static_cast<int>(i);
            if (s.rows[i].x0 >= s.rows[i].x1)
                continue;
            for (int x = split.left[i].x0; x < split.left[i].x1; ++x)
                left.push_back({x, y});
            for (int x = split.right[i].x0; x < split.right[i].x1; ++x)
                right.push_back({x, y});
        }
        for (const POINT& p : left)
            pen.plot(p.x, p.y);
        for (auto it = right.rbegin(); it != right.rend(); ++it)
            pen.plot(it->x, it->y);
        pen.finish();
        return;
    }
    bool inside_frame = pen.style == PS_INSIDEFRAME;
    // The growth matches the reach of the dab. Width 3 on a box from 10 to 20 gives 9 to 21:
    // centred on pixel 10 the pen covers 9 to 11, and on pixel 19 it covers 18 to 20.
    int grow_lo = inside_frame ? 0 : (w - 1) / 2;
    int grow_hi = inside_frame ? 0 : w / 2 + 1;
    RECT outer{box.left - grow_lo, box.top - grow_lo, box.right - 1 + grow_hi,
               box.bottom - 1 + grow_hi};
    // With no growth the formula above would end one pixel short at the right and bottom, so a
    // frame that stays inside takes the box itself.
    if (inside_frame)
        outer = box;
    // A pen wider than half the shape turns this box inside out. build then returns no rows or
    // empty ones, and the loop below inks the whole row.
    RECT inner{outer.left + w, outer.top + w, outer.right - w, outer.bottom - w};
    ShapeRows o = build(outer, 0);
    ShapeRows in = build(inner, w);
    for (size_t i = 0; i < o.rows.size(); ++i) {
        int y = o.top + static_cast<int>(i);
        RowSpan span = o.rows[i];
        // The two shapes start at different tops, so y is converted to an index into the inner
        // rows; above and below them there is no hole.
        long k = y - in.top;
        RowSpan hole{0, 0};
        if (k >= 0 && k < static_cast<long>(in.rows.size()))
            hole = in.rows[static_cast<size_t>(k)];
        if (hole.x0 >= hole.x1) {
            paint_span(dc, y, span.x0, span.x1, pen.ink, pen.code);
            continue;
        }
        paint_span(dc, y, span.x0, hole.x0, pen.ink, pen.code);
        paint_span(dc, y, hole.x0, hole.x1, brush, code);
        paint_span(dc, y, hole.x1, span.x1, pen.ink, pen.code);
    }
    note_drawn(dc);
}

} // namespace

BOOL MoveToEx(HDC hdc, int x, int y, LPPOINT previous) {
    // Declared before dc, so the lock is released last, after dc is gone. The other entry points
    // keep this order.
    GdiLock lock(gdi_mutex());
    auto dc = find_dc(hdc);
    if (!dc)
        return FALSE;
    if (previous)
        *previous = dc->state.position;
    // Kept as passed in; LineTo maps it with to_surface when it draws.
    dc->state.position = {x, y};
    return TRUE;
}

BOOL GetCurrentPositionEx(HDC hdc, LPPOINT position) {
    GdiLock lock(gdi_mutex());
    auto dc = find_dc(hdc);
    if (!dc || !position)
        return FALSE;
    *position = dc->state.position;
    return TRUE;
}

BOOL LineTo(HDC hdc, int x, int y) {
    GdiLock lock(gdi_mutex());
    auto dc = find_dc(hdc);
    if (!dc)
        return FALSE;
    PenPainter pen(*dc);
    if (pen.visible() && dc->has_pixels()) {
        POINT from = dc->to_surface(dc->state.position);
        pen.line(from.x, from.y, dc->sx(x), dc->sy(y));
        pen.finish();
    }
    // The position moves even if nothing was painted, so a chain of LineTo calls stays in step
    // with a null pen or without pixels.
    dc->state.position = {x, y};
    return TRUE;
}

BOOL Polyline(HDC hdc, const POINT* points, int count) {
    GdiLock lock(gdi_mutex());
    auto dc = find_dc(hdc);
    if (!dc)
        return FALSE;
    if (!points || count < 2) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // One painter serves all segments, so dashes run on across the corners and overlapping wide
    // segments merge. The current position is neither read nor moved.
    PenPainter pen(*dc);
    if (!pen.visible() || !dc->has_pixels())
        return TRUE;
    for (int i = 0; i + 1 < count; ++i) {
        POINT a = dc->to_surface(points[i]), b = dc->to_surface(points[i + 1]);
        pen.line(a.x, a.y, b.x, b.y);
    }
    pen.finish();
    return TRUE;
}

BOOL Polygon(HDC hdc, const POINT* points, int count) {
    GdiLock lock(gdi_mutex());
    auto dc = find_dc(hdc);
    if (!dc)
        return FALSE;
    if (!points || count < 2) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (!dc->has_pixels())
        return TRUE;
    std::vector<POINT> pts(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
        pts[i] = dc->to_surface(points[i]);
    int top = 0;
    // Two points pass the check above but yield no rows; top then stays 0 and only the outline is
    // drawn.
    auto rows = polygon_rows(pts.data(), count, dc->state.poly_fill_mode == WINDING, top);
    Pattern brush = Pattern::from_brush(*dc, dc->state.brush.get());
    uint8_t code = rop3_from_rop2(dc->state.rop2);
    for (size_t i = 0; i < rows.size(); ++i)
        for (const RowSpan& s : rows[i])
            paint_span(*dc, top + static_cast<int>(i), s.x0, s.x1, brush, code);
    // The outline comes after the fill so that the pen lies on top of the brush.
    PenPainter pen(*dc);
    if (pen.visible()) {
        for (int i = 0; i < count; ++i) {
            const POINT& a = pts[i];
            const POINT& b = pts[(i + 1) % count];
            pen.line(a.x, a.y, b.x, b.y);
        }
    }
    // Needed with a null pen as well, since the fill must be reported; no spans have been
    // collected then.
    pen.finish();
    return TRUE;
}

BOOL Rectangle(HDC hdc, int left, int top, int right, int bottom) {
    GdiLock lock(gdi_mutex());
    auto dc = find_dc(hdc);
    if (!dc)
        return FALSE;
    if (!dc->has_pixels())
        return TRUE;
    RECT box = dc->to_surface(normalized(left, top, right, bottom));
    const LOGPEN* p = dc->state.pen ? &dc->state.pen->pen : nullptr;
    // Repeats the width rule of PenPainter, which allows dashes at a width of 1 or less. Change
    // the two together.
    bool dashed = p && p->lopnStyle != PS_SOLID && p->lopnStyle != PS_NULL &&
                  p->lopnStyle != PS_INSIDEFRAME && p->lopnWidth.x <= 1;
    if (dashed) {
        // The dash pattern runs round the frame; the interior is filled first.
        Pattern brush = Pattern::from_brush(*dc, dc->state.brush.get());
        paint_rect(*dc, {box.left + 1, box.top + 1, box.right - 1, box.bottom - 1}, brush,
                   rop3_from_rop2(dc->state.rop2));
        PenPainter pen(*dc);
        int r = box.right - 1, b = box.bottom - 1;
        // A side leaves out its end, where the next one begins, so on an ordinary frame a corner
        // is plotted once and the dashes turn it without restarting.
        pen.line(box.left, box.top, r, box.top);
        pen.line(r, box.top, r, b);
        pen.line(r, b, box.left, b);
        pen.line(box.left, b, box.left, box.top);
        pen.finish();
        return TRUE;
    }
    draw_convex(*dc, box, [](const RECT& r, int) { return rectangle_rows(r); });
    return TRUE;
}

BOOL Ellipse(HDC hdc, int left, int top, int right, int bottom) {
    GdiLock lock(gdi_mutex());
    auto dc = find_dc(hdc);
    if (!dc)
        return FALSE;
    if (!dc->has_pixels())
        return TRUE;
    RECT box = dc->to_surface(normalized(left, top, right, bottom));
    // The curve follows from the box alone: the smaller inner box already gives the smaller
    // ellipse, so the inset is ignored.
    draw_convex(*dc, box, [](const RECT& r, int) { return ellipse_rows(r); });
    return TRUE;
}

BOOL RoundRect(HDC hdc, int left, int top, int right, int bottom, int width, int height) {
    GdiLock lock(gdi_mutex());
    auto dc = find_dc(hdc);
    if (!dc)
        return FALSE;
    if (!dc->has_pixels())
        return TRUE;
    RECT box = dc->to_surface(normalized(left, top, right, bottom));
    int cw = std::abs(width), ch = std::abs(height);
    // The corner ellipse loses the pen width on both sides: a corner 20 wide under a pen of 3
    // becomes 14 for the inner edge. Once it falls below 2, round_rect_rows returns square
    // corners.
    draw_convex(*dc, box, [cw, ch](const RECT& r, int inset) {
        return round_rect_rows(r, std::max(0, cw - 2 * inset), std::max(0, ch - 2 * inset));
    });
    return TRUE;
}
