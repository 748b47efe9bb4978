// Row spans of filled shapes and pen outlines, in surface coordinates.
#pragma once

#include <vector>

#include "platform/gdi/types.h"

namespace handheld::gdi {

struct RowSpan {
    int x0;
    int x1; // excluded; x0 >= x1 is an empty row
};

// Rows of a shape from row `top` on, one span per row.
struct ShapeRows {
    int top = 0;
    std::vector<RowSpan> rows;
};

ShapeRows rectangle_rows(const RECT& box);
// The ellipse inscribed in the box (right and bottom excluded): a pixel belongs to it when its
// centre lies inside.
ShapeRows ellipse_rows(const RECT& box);
// A rectangle with corners cut by an ellipse of corner_w by corner_h.
ShapeRows round_rect_rows(const RECT& box, int corner_w, int corner_h);

// Splits a shape into its one-pixel outline (8-connected) and its interior, row by row; each
// row has up to two outline pieces and one interior piece.
struct OutlineSplit {
    std::vector<RowSpan> left, right, inside;
};
OutlineSplit split_outline(const ShapeRows& shape);

// Interior spans of a polygon at pixel centres, for ALTERNATE (even-odd) or WINDING fill.
std::vector<std::vector<RowSpan>> polygon_rows(const POINT* points, int count, bool winding,
                                               int& top);

} // namespace handheld::gdi
