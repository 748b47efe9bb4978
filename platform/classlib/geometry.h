// CPoint, CSize and CRect: the drawing records with the arithmetic the program writes on them.
// They are the records themselves (a CRect is a RECT), so they pass wherever a RECT* goes.
#pragma once

#include <algorithm>

#include "platform/gdi/rect.h"
#include "platform/gdi/types.h"

// Adds constructors and arithmetic to SIZE but no data, so it keeps the record's layout. The
// static_assert at the end of the header guards its size.
class CSize : public SIZE {
  public:
    constexpr CSize() : SIZE{0, 0} {}
    constexpr CSize(int cx_, int cy_) : SIZE{cx_, cy_} {}
    constexpr CSize(SIZE size) : SIZE(size) {}
    // Reads the point as a distance from the origin: x becomes cx and y becomes cy.
    constexpr CSize(POINT point) : SIZE{point.x, point.y} {}

    constexpr bool operator==(const SIZE& other) const { return cx == other.cx && cy == other.cy; }
    constexpr bool operator!=(const SIZE& other) const { return !(*this == other); }
    constexpr CSize& operator+=(SIZE other) {
        cx += other.cx;
        cy += other.cy;
        return *this;
    }
    constexpr CSize& operator-=(SIZE other) {
        cx -= other.cx;
        cy -= other.cy;
        return *this;
    }
    constexpr CSize operator+(SIZE other) const { return CSize(cx + other.cx, cy + other.cy); }
    constexpr CSize operator-(SIZE other) const { return CSize(cx - other.cx, cy - other.cy); }
    constexpr CSize operator-() const { return CSize(-cx, -cy); }
};

// The operand type decides what an operator returns: a point minus a size is a point, but a point
// minus a point is a CSize. The compound -= changes this object and so stays a CPoint for both.
class CPoint : public POINT {
  public:
    constexpr CPoint() : POINT{0, 0} {}
    constexpr CPoint(int x_, int y_) : POINT{x_, y_} {}
    constexpr CPoint(POINT point) : POINT(point) {}
    constexpr CPoint(SIZE size) : POINT{size.cx, size.cy} {}
    // A point packed into a message parameter: x in the low word, y in the high word (signed).
    explicit CPoint(DWORD packed)
        : POINT{static_cast<SHORT>(packed & 0xFFFF), static_cast<SHORT>(packed >> 16)} {}

    constexpr void Offset(int dx, int dy) {
        x += dx;
        y += dy;
    }
    constexpr void Offset(POINT point) { Offset(point.x, point.y); }
    constexpr void Offset(SIZE size) { Offset(size.cx, size.cy); }

    constexpr bool operator==(const POINT& other) const { return x == other.x && y == other.y; }
    constexpr bool operator!=(const POINT& other) const { return !(*this == other); }
    constexpr CPoint& operator+=(SIZE size) {
        Offset(size);
        return *this;
    }
    constexpr CPoint& operator-=(SIZE size) {
        Offset(-size.cx, -size.cy);
        return *this;
    }
    constexpr CPoint& operator+=(POINT point) {
        Offset(point);
        return *this;
    }
    constexpr CPoint& operator-=(POINT point) {
        Offset(-point.x, -point.y);
        return *this;
    }
    constexpr CPoint operator+(SIZE size) const { return CPoint(x + size.cx, y + size.cy); }
    constexpr CPoint operator-(SIZE size) const { return CPoint(x - size.cx, y - size.cy); }
    constexpr CPoint operator+(POINT point) const { return CPoint(x + point.x, y + point.y); }
    // The difference of two points is a size.
    constexpr CSize operator-(POINT point) const { return CSize(x - point.x, y - point.y); }
    constexpr CPoint operator-() const { return CPoint(-x, -y); }
};

// Right and bottom lie just outside the rectangle, which is why Width is a plain difference and
// PtInRect excludes those edges. The constructors store edges as given, even when left exceeds
// right; call NormalizeRect when the corners may be swapped.
class CRect : public RECT {
  public:
    constexpr CRect() : RECT{0, 0, 0, 0} {}
    constexpr CRect(int l, int t, int r, int b) : RECT{l, t, r, b} {}
    constexpr CRect(const RECT& rect) : RECT(rect) {}
    // A null pointer gives the all-zero rectangle here, whereas CopyRect and EqualRect dereference
    // their argument and need a real one.
    constexpr CRect(LPCRECT rect) : RECT(rect ? *rect : RECT{0, 0, 0, 0}) {}
    // The far edges are derived from the size: (10, 20) with size (30, 40) gives right 40 and
    // bottom 60.
    constexpr CRect(POINT top_left, SIZE size)
        : RECT{top_left.x, top_left.y, top_left.x + size.cx, top_left.y + size.cy} {}
    constexpr CRect(POINT top_left, POINT bottom_right)
        : RECT{top_left.x, top_left.y, bottom_right.x, bottom_right.y} {}

    // Negative when the edges are swapped, as is Height.
    constexpr int Width() const { return right - left; }
    constexpr int Height() const { return bottom - top; }
    constexpr CSize Size() const { return CSize(Width(), Height()); }
    // The corners as points that alias the rectangle (the record's layout makes them so).
    CPoint& TopLeft() { return *reinterpret_cast<CPoint*>(&left); }
    // Right and bottom sit next to each other in RECT just as x and y do in POINT. Writing through
    // the reference moves this corner alone, so the size changes too.
    CPoint& BottomRight() { return *reinterpret_cast<CPoint*>(&right); }
    const CPoint& TopLeft() const { return *reinterpret_cast<const CPoint*>(&left); }
    const CPoint& BottomRight() const { return *reinterpret_cast<const CPoint*>(&right); }
    // Integer division drops the fraction toward zero: edges 0 and 5 give 2, while -5 and 0 give
    // -2.
    constexpr CPoint CenterPoint() const { return CPoint((left + right) / 2, (top + bottom) / 2); }

    operator LPRECT() { return this; }
    operator LPCRECT() const { return this; }

    // No extent on either axis is enough, so a rectangle with swapped edges counts as empty too.
    // IsRectNull is stricter and wants all four edges zero.
    constexpr BOOL IsRectEmpty() const { return left >= right || top >= bottom; }
    constexpr BOOL IsRectNull() const { return left == 0 && top == 0 && right == 0 && bottom == 0; }
    // With left 0 and right 10, x = 9 is inside and x = 10 is not, so adjoining rectangles never
    // both claim a point. Swapped edges contain no point at all.
    constexpr BOOL PtInRect(POINT p) const {
        return p.x >= left && p.x < right && p.y >= top && p.y < bottom;
    }
    constexpr void SetRect(int l, int t, int r, int b) {
        left = l;
        top = t;
        right = r;
        bottom = b;
    }
    constexpr void SetRectEmpty() { SetRect(0, 0, 0, 0); }
    // Assigns through the RECT base, since the source is a plain record and not necessarily a
    // CRect.
    constexpr void CopyRect(LPCRECT src) { *static_cast<RECT*>(this) = *src; }
    constexpr BOOL EqualRect(LPCRECT other) const {
        return left == other->left && top == other->top && right == other->right &&
               bottom == other->bottom;
    }
    // Both sides move, so the width grows by twice dx: edges 10 and 20 inflated by 3 become 7 and
    // 23, width 16. Negative amounts shrink, and large ones can make the edges cross.
    constexpr void InflateRect(int dx, int dy) {
        left -= dx;
        top -= dy;
        right += dx;
        bottom += dy;
    }
    constexpr void InflateRect(SIZE size) { InflateRect(size.cx, size.cy); }
    constexpr void InflateRect(int l, int t, int r, int b) {
        left -= l;
        top -= t;
        right += r;
        bottom += b;
    }
    constexpr void DeflateRect(int dx, int dy) { InflateRect(-dx, -dy); }
    constexpr void DeflateRect(SIZE size) { InflateRect(-size.cx, -size.cy); }
    // Negating all four amounts moves every edge inward: (0, 0, 100, 50) deflated by 1, 2, 3, 4
    // becomes (1, 2, 97, 46).
    constexpr void DeflateRect(int l, int t, int r, int b) { InflateRect(-l, -t, -r, -b); }
    constexpr void OffsetRect(int dx, int dy) {
        left += dx;
        right += dx;
        top += dy;
        bottom += dy;
    }
    constexpr void OffsetRect(POINT p) { OffsetRect(p.x, p.y); }
    constexpr void OffsetRect(SIZE s) { OffsetRect(s.cx, s.cy); }
    // Turns the target into an offset from the current corner, which keeps the size: edges 10 and
    // 30 moved to x = 5 shift by -5 to 5 and 25.
    constexpr void MoveToXY(int x, int y) { OffsetRect(x - left, y - top); }
    constexpr void MoveToXY(POINT p) { MoveToXY(p.x, p.y); }
    // Each axis is put in order on its own, after which Width and Height are not negative.
    constexpr void NormalizeRect() {
        if (left > right)
            std::swap(left, right);
        if (top > bottom)
            std::swap(top, bottom);
    }
    // The leading :: is needed because the member's name hides the global function. The result is
    // written into this rectangle, replacing its old edges.
    BOOL IntersectRect(LPCRECT a, LPCRECT b) { return ::IntersectRect(this, a, b); }
    BOOL UnionRect(LPCRECT a, LPCRECT b) { return ::UnionRect(this, a, b); }
    BOOL SubtractRect(LPCRECT a, LPCRECT b) { return ::SubtractRect(this, a, b); }

    // Compares edges, not areas, so two empty rectangles at different places are unequal.
    constexpr bool operator==(const RECT& other) const { return EqualRect(&other); }
    constexpr bool operator!=(const RECT& other) const { return !EqualRect(&other); }
    constexpr CRect& operator+=(POINT p) {
        OffsetRect(p);
        return *this;
    }
    // Shifts all four edges back by p; the size stays the same.
    constexpr CRect& operator-=(POINT p) {
        OffsetRect(-p.x, -p.y);
        return *this;
    }
    constexpr CRect& operator+=(SIZE s) {
        OffsetRect(s);
        return *this;
    }
    constexpr CRect& operator-=(SIZE s) {
        OffsetRect(-s.cx, -s.cy);
        return *this;
    }
    // This rectangle is both a source and the destination, so the global function must cope with
    // the two being the same. Its BOOL is dropped here; IsRectEmpty tells whether anything
    // overlapped.
    CRect& operator&=(const RECT& other) {
        IntersectRect(this, &other);
        return *this;
    }
    CRect& operator|=(const RECT& other) {
        UnionRect(this, &other);
        return *this;
    }
    constexpr CRect operator+(POINT p) const {
        CRect r(*this);
        r.OffsetRect(p);
        return r;
    }
    constexpr CRect operator-(POINT p) const {
        CRect r(*this);
        r.OffsetRect(-p.x, -p.y);
        return r;
    }
    CRect operator&(const RECT& other) const {
        CRect r;
        r.IntersectRect(this, &other);
        return r;
    }
    CRect operator|(const RECT& other) const {
        CRect r;
        r.UnionRect(this, &other);
        return r;
    }
};

// Passing these classes as plain records, and the casts in TopLeft and BottomRight, rely on equal
// sizes. A new data member or virtual function would stop the build here.
static_assert(sizeof(CPoint) == sizeof(POINT) && sizeof(CSize) == sizeof(SIZE) &&
              sizeof(CRect) == sizeof(RECT));
