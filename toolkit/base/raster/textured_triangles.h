// Textured triangles into 32-bit row tables: bilinear sampling, texture coordinates clamped to
// the edges or wrapped, optionally blended by the sample's alpha. Only triangles whose vertices
// run clockwise on the screen (y growing downwards) are drawn.
#pragma once

#include <cstdint>

#include "toolkit/base/text/point.h"

class Canvas;
class RowTable;

struct TriangleVertex {
    int32_t x = 0; // 8 fractional bits as given, 16 after clipping
    int32_t y = 0;
    int32_t u = 0; // texture coordinates, 16 fractional bits
    int32_t v = 0;
    uint32_t clip = 0; // 1 x < left, 2 x > right, 4 y < top, 8 y > bottom
};

// The clip rectangle of render_triangles, in units with 8 fractional bits.
struct ClipRect {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
};

int32_t mul_div(int32_t a, int32_t b, int32_t c);
// The point of the segment a-b where x = X (or y = Y), the other values interpolated linearly.
void interpolate_at_x(TriangleVertex& out, const TriangleVertex& a, const TriangleVertex& b,
                      int32_t x);
void interpolate_at_y(TriangleVertex& out, const TriangleVertex& a, const TriangleVertex& b,
                      int32_t y);
void interpolate_at(TriangleVertex& out, const TriangleVertex& a, const TriangleVertex& b,
                    int32_t at, bool along_x);

// The triangle cut to the clip rectangle (itself kept inside the target) and filled.
void render_triangles(const RowTable& target, const RowTable& source, ClipRect clip,
                      const TriangleVertex& a, const TriangleVertex& b, const TriangleVertex& c,
                      bool wrap, bool blend);
// render_triangles clipped to the whole target.
void draw_triangles(const RowTable& target, const RowTable& source, const TriangleVertex& a,
                    const TriangleVertex& b, const TriangleVertex& c, bool wrap, bool blend);
// The source rectangle [start, end) turned by `angle` radians (clockwise on the screen) about
// `pivot`, the pivot landing on `destination`.
void draw_rotated_bitmap(const RowTable& target, const RowTable& source, Point destination,
                         Point start, Point end, Point pivot, double angle, bool wrap, bool blend);
// The same straight onto a canvas, within the clip rectangle, the pivot landing on `centre`.
void draw_rotated_on_canvas(Canvas& canvas, Point clip_origin, Point clip_size, Point centre,
                            const RowTable& source, Point source_origin, Point source_size,
                            Point pivot, double angle, bool wrap, bool blend);
