/*
 * Plain coordinate arithmetic on RECT values, with no device or shared state behind it. Functions
 * that write a rectangle return FALSE and change nothing when given a null pointer. The combining
 * ones also return FALSE for an empty result and then store four zeros. They read their inputs
 * before writing dst, so dst may point to one of them.
 */
#include "platform/gdi/rect.h"

#include <algorithm>

namespace {
bool empty(const RECT& r) {
    return r.right <= r.left || r.bottom <= r.top;
}
} // namespace

BOOL SetRect(LPRECT rect, int left, int top, int right, int bottom) {
    if (!rect)
        return FALSE;
    *rect = {left, top, right, bottom};
    return TRUE;
}

BOOL SetRectEmpty(LPRECT rect) {
    return SetRect(rect, 0, 0, 0, 0);
}

BOOL CopyRect(LPRECT dst, const RECT* src) {
    if (!dst || !src)
        return FALSE;
    *dst = *src;
    return TRUE;
}

// A null pointer counts as empty, so TRUE does not prove that there is a rectangle to read.
BOOL IsRectEmpty(const RECT* rect) {
    return !rect || empty(*rect) ? TRUE : FALSE;
}

// Negative amounts shrink. With dx = -6, the x range 0 to 10 becomes 6 to 4, which is stored as it
// is and counts as empty.
BOOL InflateRect(LPRECT rect, int dx, int dy) {
    if (!rect)
        return FALSE;
    rect->left -= dx;
    rect->right += dx;
    rect->top -= dy;
    rect->bottom += dy;
    return TRUE;
}

BOOL OffsetRect(LPRECT rect, int dx, int dy) {
    if (!rect)
        return FALSE;
    rect->left += dx;
    rect->right += dx;
    rect->top += dy;
    rect->bottom += dy;
    return TRUE;
}

BOOL IntersectRect(LPRECT dst, const RECT* a, const RECT* b) {
    if (!dst || !a || !b)
        return FALSE;
    // In x, [0, 10) and [6, 20) give [6, 10), while [0, 5) and [8, 9) give [8, 5), which empty()
    // rejects.
    RECT r{std::max(a->left, b->left), std::max(a->top, b->top), std::min(a->right, b->right),
           std::min(a->bottom, b->bottom)};
    if (empty(r)) {
        *dst = {0, 0, 0, 0};
        return FALSE;
    }
    *dst = r;
    return TRUE;
}

BOOL UnionRect(LPRECT dst, const RECT* a, const RECT* b) {
    if (!dst || !a || !b)
        return FALSE;
    if (empty(*a) && empty(*b)) {
        *dst = {0, 0, 0, 0};
        return FALSE;
    }
    // An empty input must not reach the min and max below, where its coordinates would stretch the
    // result.
    if (empty(*a)) {
        *dst = *b;
        return TRUE;
    }
    if (empty(*b)) {
        *dst = *a;
        return TRUE;
    }
    *dst = {std::min(a->left, b->left), std::min(a->top, b->top), std::max(a->right, b->right),
            std::max(a->bottom, b->bottom)};
    return TRUE;
}

BOOL SubtractRect(LPRECT dst, const RECT* a, const RECT* b) {
    if (!dst || !a || !b)
        return FALSE;
    // Taking [4, 6) out of the middle of [0, 10) would leave two pieces, so r then stays equal to
    // a. If b covers a, r.left moves up to r.right and the result is empty.
    RECT r = *a;
    RECT overlap;
    if (IntersectRect(&overlap, a, b)) {
        // Only a cut across a whole side leaves a rectangle.
        if (overlap.top == r.top && overlap.bottom == r.bottom) {
            if (overlap.left == r.left)
                r.left = overlap.right;
            else if (overlap.right == r.right)
                r.right = overlap.left;
        } else if (overlap.left == r.left && overlap.right == r.right) {
            if (overlap.top == r.top)
                r.top = overlap.bottom;
            else if (overlap.bottom == r.bottom)
                r.bottom = overlap.top;
        }
    }
    if (empty(r)) {
        *dst = {0, 0, 0, 0};
        return FALSE;
    }
    *dst = r;
    return TRUE;
}

BOOL PtInRect(const RECT* rect, POINT p) {
    return rect && p.x >= rect->left && p.x < rect->right && p.y >= rect->top && p.y < rect->bottom
               ? TRUE
               : FALSE;
}

BOOL EqualRect(const RECT* a, const RECT* b) {
    return a && b && a->left == b->left && a->top == b->top && a->right == b->right &&
                   a->bottom == b->bottom
               ? TRUE
               : FALSE;
}
