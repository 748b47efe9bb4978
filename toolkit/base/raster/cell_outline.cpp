/*
 * Turns line segments into per-pixel cover and area by walking each segment row by row, then cell
 * by cell within the row. Contributions gather in current_, which always stands for the cell at
 * the pen position; set_cell moves it on and files the finished cell into the blocks. A cell
 * visited again later gets a second record with the same key, so readers must add up equal keys.
 * Asking for the cells closes the contour, sorts pointers to the records and stops drawing until a
 * new outline begins.
 */
#include "toolkit/base/raster/cell_outline.h"

#include <algorithm>

namespace {

constexpr int32_t subpixel_shift = 8;
constexpr int32_t subpixel_scale = 1 << subpixel_shift;
constexpr int32_t subpixel_mask = subpixel_scale - 1;
constexpr int32_t empty_coordinate = 0x7FFF;

// A position to start from before any drawing; its zero cover and area keep store_current from
// filing it.
CoverCell empty_cell() {
    CoverCell cell;
    cell.x = empty_coordinate;
    cell.y = empty_coordinate;
    cell.key = 0x7FFF7FFF;
    return cell;
}

// Floor division and remainder, so that pieces of lines going left or up split like those going
// right or down. 64-bit: a long edge must not overflow the products.
void floor_divide(int64_t p, int64_t d, int64_t& quotient, int64_t& remainder) {
    quotient = p / d;
    remainder = p % d;
    // C++ division truncates toward zero: -7 / 4 gives -1 remainder -3, corrected here to -2
    // remainder 1.
    if (remainder < 0) {
        --quotient;
        remainder += d;
    }
}

} // namespace

CellOutline::CellOutline() : current_(empty_cell()) {
    reset();
}

void CellOutline::reset() {
    cell_count_ = 0;
    current_block_ = 0;
    write_position_ = 0;
    current_ = empty_cell();
    // Inverted bounds, so the first segment replaces them whatever its coordinates.
    min_x_ = min_y_ = 0x7FFFFFFF;
    max_x_ = max_y_ = -0x7FFFFFFF;
    flags_ = sort_required;
}

void CellOutline::move_to(int32_t x, int32_t y) {
    if (!(flags_ & sort_required)) {
        reset();
    }
    if (flags_ & contour_open) {
        line_to(start_x_, start_y_);
        flags_ &= ~contour_open;
    }
    set_cell(x >> subpixel_shift, y >> subpixel_shift);
    cur_x_ = start_x_ = x;
    cur_y_ = start_y_ = y;
}

void CellOutline::line_to(int32_t x, int32_t y) {
    if (!(flags_ & sort_required) || (x == cur_x_ && y == cur_y_)) {
        return;
    }
    const int32_t ex1 = cur_x_ >> subpixel_shift;
    const int32_t ex2 = x >> subpixel_shift;
    // The end points bound the columns of a straight line; render_line adds the rows.
    min_x_ = std::min({min_x_, ex1, ex2});
    max_x_ = std::max({max_x_, ex1 + 1, ex2 + 1});
    render_line(cur_x_, cur_y_, x, y);
    cur_x_ = x;
    cur_y_ = y;
    flags_ |= contour_open;
}

CoverCell* const* CellOutline::cells() {
    if (flags_ & sort_required) {
        if (flags_ & contour_open) {
            line_to(start_x_, start_y_);
            flags_ &= ~contour_open;
        }
        // The last cell exists only in current_ and must be filed before sorting.
        store_current();
        current_ = empty_cell();
        sort();
        flags_ &= ~sort_required;
    }
    return cell_count_ ? sorted_.data() : nullptr;
}

void CellOutline::include_row(int32_t ey) {
    min_y_ = std::min(min_y_, ey);
    max_y_ = std::max(max_y_, ey + 1);
}

void CellOutline::store_current() {
    if (current_.cover == 0 && current_.area == 0) {
        return;
    }
    if (blocks_.empty()) {
        blocks_.reserve(block_array_step);
        blocks_.push_back(std::make_unique<CoverCell[]>(cells_per_block));
    }
    // The next block is taken only when another cell needs it; blocks left from an earlier outline
    // are reused before new ones are allocated.
    if (write_position_ == cells_per_block) {
        const uint32_t next = current_block_ + 1;
        if (next >= static_cast<uint32_t>(max_blocks)) {
            return; // beyond the store: the cell is dropped
        }
        if (next == blocks_.size()) {
            if (blocks_.capacity() == blocks_.size()) {
                blocks_.reserve(blocks_.size() + block_array_step);
            }
            blocks_.push_back(std::make_unique<CoverCell[]>(cells_per_block));
        }
        current_block_ = next;
        write_position_ = 0;
    }
    blocks_[current_block_][write_position_++] = current_;
    ++cell_count_;
}

void CellOutline::set_cell(int32_t x, int32_t y) {
    const auto cx = static_cast<int16_t>(x);
    const auto cy = static_cast<int16_t>(y);
    if (cx == current_.x && cy == current_.y) {
        return;
    }
    store_current();
    current_.x = cx;
    current_.y = cy;
    // Since x fits 16 signed bits, the key orders by row, then column, for negative coordinates
    // too.
    current_.key = cx + cy * 65536;
    current_.cover = 0;
    current_.area = 0;
}

void CellOutline::render_hline(int32_t ey, int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    int32_t ex1 = x1 >> subpixel_shift;
    const int32_t ex2 = x2 >> subpixel_shift;
    const int32_t fx1 = x1 & subpixel_mask;
    const int32_t fx2 = x2 & subpixel_mask;
    // A horizontal piece adds no cover; it only moves the current cell.
    if (y1 == y2) {
        set_cell(ex2, ey);
        return;
    }
    if (ex1 == ex2) {
        // Area is twice the trapezoid left of the edge: from fraction 64 to 192 over a full row it
        // grows by (64 + 192) * 256 = 65536, half of the full 131072.
        const int32_t delta = y2 - y1;
        current_.cover += delta;
        current_.area += (fx1 + fx2) * delta;
        return;
    }
    int64_t dx = int64_t{x2} - x1;
    // The part up to the first cell border. From (128, 0) to (640, 256), dx is 512 and p is 128 *
    // 256, so this cell gets cover 64, the middle one 128 and the last 64.
    int64_t p = int64_t{subpixel_scale - fx1} * (y2 - y1);
    int32_t first = subpixel_scale;
    int32_t incr = 1;
    if (dx < 0) {
        p = int64_t{fx1} * (y2 - y1);
        first = 0;
        incr = -1;
        dx = -dx;
    }
    int64_t delta = 0, mod = 0;
    floor_divide(p, dx, delta, mod);
    current_.cover += static_cast<int32_t>(delta);
    current_.area += static_cast<int32_t>((fx1 + first) * delta);
    ex1 += incr;
    set_cell(ex1, ey);
    int64_t y = y1 + delta;
    if (ex1 != ex2) {
        int64_t lift = 0, rem = 0;
        floor_divide(int64_t{subpixel_scale} * (y2 - y1), dx, lift, rem);
        // mod is kept below zero, so reaching zero means the remainders have added up to one more
        // whole step.
        mod -= dx;
        while (ex1 != ex2) {
            delta = lift;
            mod += rem;
            if (mod >= 0) {
                mod -= dx;
                ++delta;
            }
            current_.cover += static_cast<int32_t>(delta);
            current_.area += static_cast<int32_t>(subpixel_scale * delta);
            y += delta;
            ex1 += incr;
            set_cell(ex1, ey);
        }
    }
    // The last cell takes whatever is left, so the covers sum to exactly y2 - y1 despite rounding.
    delta = y2 - y;
    current_.cover += static_cast<int32_t>(delta);
    current_.area += static_cast<int32_t>((fx2 + subpixel_scale - first) * delta);
}

void CellOutline::render_line(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    int32_t ey1 = y1 >> subpixel_shift;
    const int32_t ey2 = y2 >> subpixel_shift;
    const int32_t fy1 = y1 & subpixel_mask;
    const int32_t fy2 = y2 & subpixel_mask;
    include_row(ey1);
    include_row(ey2);
    if (ey1 == ey2) {
        render_hline(ey1, x1, fy1, x2, fy2);
        return;
    }
    int64_t dx = int64_t{x2} - x1;
    int64_t dy = int64_t{y2} - y1;
    int32_t incr = 1;
    // A vertical line keeps one x fraction, so each row's area follows directly without
    // render_hline.
    if (dx == 0) {
        const int32_t ex = x1 >> subpixel_shift;
        const int32_t two_fx = (x1 & subpixel_mask) * 2;
        int32_t first = subpixel_scale;
        if (dy < 0) {
            first = 0;
            incr = -1;
        }
        int32_t delta = first - fy1;
        current_.cover += delta;
        current_.area += two_fx * delta;
        ey1 += incr;
        set_cell(ex, ey1);
        // A whole row: 256 when y grows, -256 when it falls.
        delta = first + first - subpixel_scale;
        const int32_t area = two_fx * delta;
        while (ey1 != ey2) {
            // Plain assignment is enough, as set_cell has just begun this cell in a new row.
            current_.cover = delta;
            current_.area = area;
            ey1 += incr;
            set_cell(ex, ey1);
        }
        delta = fy2 - subpixel_scale + first;
        current_.cover += delta;
        current_.area += two_fx * delta;
        return;
    }
    // The x distance to the first row border, scaled by dy; the row loop below then carries
    // remainders as render_hline does.
    int64_t p = int64_t{subpixel_scale - fy1} * dx;
    int32_t first = subpixel_scale;
    if (dy < 0) {
        p = int64_t{fy1} * dx;
        first = 0;
        incr = -1;
        dy = -dy;
    }
    int64_t delta = 0, mod = 0;
    floor_divide(p, dy, delta, mod);
    int64_t x_from = x1 + delta;
    render_hline(ey1, x1, fy1, static_cast<int32_t>(x_from), first);
    ey1 += incr;
    // render_hline adds to current_ without selecting its start cell, so the cell in the new row
    // must be set first.
    set_cell(static_cast<int32_t>(x_from >> subpixel_shift), ey1);
    if (ey1 != ey2) {
        int64_t lift = 0, rem = 0;
        floor_divide(int64_t{subpixel_scale} * dx, dy, lift, rem);
        mod -= dy;
        while (ey1 != ey2) {
            delta = lift;
            mod += rem;
            if (mod >= 0) {
                mod -= dy;
                ++delta;
            }
            // Rows between the ends are crossed fully, entering at 256 - first and leaving at
            // first.
            const int64_t x_to = x_from + delta;
            render_hline(ey1, static_cast<int32_t>(x_from), subpixel_scale - first,
                         static_cast<int32_t>(x_to), first);
            x_from = x_to;
            ey1 += incr;
            set_cell(static_cast<int32_t>(x_from >> subpixel_shift), ey1);
        }
    }
    render_hline(ey1, static_cast<int32_t>(x_from), subpixel_scale - first, x2, fy2);
}

void CellOutline::sort() {
    sorted_.clear();
    sorted_.reserve(cell_count_ + 1);
    uint32_t left = cell_count_;
    // Blocks fill in order, so only the last one used can be partly full.
    for (uint32_t b = 0; left > 0; ++b) {
        const uint32_t n = std::min<uint32_t>(left, cells_per_block);
        for (uint32_t i = 0; i < n; ++i) {
            sorted_.push_back(&blocks_[b][i]);
        }
        left -= n;
    }
    // Only pointers move. Records with equal keys may come in any order, which does not matter to
    // sums.
    std::sort(sorted_.begin(), sorted_.end(),
              [](const CoverCell* a, const CoverCell* b) { return a->key < b->key; });
    sorted_.push_back(nullptr);
}
