/*
 * Draws solid shapes on a device context and confines them to the top of a stack of clip
 * rectangles. A push stores the new rectangle already intersected with the one below, so the top
 * alone describes the clip and a pop needs no recalculation. Both finish in apply_clip, which
 * brings the context into line with the stack.
 */
#include "toolkit/base/canvas/canvas.h"

#include <algorithm>

#include "platform/gdi/gdi.h"
#include "toolkit/base/screen/rect.h"

Canvas::Canvas(HDC dc, Point origin, Point size) : dc_(dc) {
    clips_.push_back(make_rect(origin, size));
    apply_clip();
}

void Canvas::push_clip(Point origin, Point size) {
    const RECT wanted = make_rect(origin, size);
    const RECT& top = clips_.back();
    // Inside {0, 0, 100, 100}, a request for {50, 50, 200, 200} stores {50, 50, 100, 100}. The
    // values are computed before push_back can move the storage that `top` refers to.
    clips_.push_back({std::max(wanted.left, top.left), std::max(wanted.top, top.top),
                      std::min(wanted.right, top.right), std::min(wanted.bottom, top.bottom)});
    apply_clip();
}

void Canvas::pop_clip() {
    // An unmatched pop keeps the canvas's own rectangle rather than leaving the stack empty.
    if (clips_.size() > 1) {
        clips_.pop_back();
    }
    apply_clip();
}

void Canvas::apply_clip() {
    if (!dc_) {
        return;
    }
    const RECT& top = clips_.back();
    // Intersecting can only shrink a clip, so the old one is removed first; otherwise a pop could
    // not widen it again.
    SelectClipRgn(dc_, nullptr);
    IntersectClipRect(dc_, top.left, top.top, top.right, top.bottom);
}

void Canvas::fill_rect(Point origin, Point size, Rgb colour) {
    const RECT rect = make_rect(origin, size);
    HBRUSH brush = CreateSolidBrush(colour_ref(colour));
    FillRect(dc_, &rect, brush);
    DeleteObject(brush);
}

void Canvas::line(Point from, Point to, Rgb colour) {
    HPEN pen = CreatePen(PS_SOLID, 1, colour_ref(colour));
    HGDIOBJ previous = SelectObject(dc_, pen);
    MoveToEx(dc_, from.x, from.y, nullptr);
    LineTo(dc_, to.x, to.y);
    // The pen must leave the context before it can be deleted.
    SelectObject(dc_, previous);
    DeleteObject(pen);
}

void Canvas::set_pixel(Point point, Rgb colour) {
    SetPixel(dc_, point.x, point.y, colour_ref(colour));
}
