// The cell store of the coverage rasterizer: polygon outlines in sub-pixel coordinates (8
// fractional bits) become, for every pixel cell an edge passes through, the cover and area the
// edge leaves there. Cells are appended to fixed blocks and sorted once, rows first.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

struct CoverCell {
    int16_t x = 0;
    int16_t y = 0;
    int32_t key = 0;   // x + y * 65536
    int32_t cover = 0; // vertical extent in sub-pixel steps, signed by direction
    int32_t area = 0;  // sum of (entry + exit x fraction) * vertical extent
};

class CellOutline {
  public:
    static constexpr int32_t cells_per_block = 4096;
    static constexpr int32_t max_blocks = 1024;
    static constexpr int32_t block_array_step = 256;

    CellOutline();
    CellOutline(const CellOutline&) = delete;
    CellOutline& operator=(const CellOutline&) = delete;

    // No cells (the blocks stay for reuse); a new outline may be drawn.
    void reset();
    // Starts a contour; an open one is closed first, and sorted cells start a new outline.
    void move_to(int32_t x, int32_t y);
    // Ignored after the cells were sorted, or to the current point.
    void line_to(int32_t x, int32_t y);
    // The cells sorted by key, null-terminated; null when there are none. Closes the open
    // contour; drawing is then ignored until the next move_to or reset.
    CoverCell* const* cells();
    uint32_t cell_count() const { return cell_count_; }

    // Pixel bounds of what was drawn; the maxima exclusive.
    int32_t min_x() const { return min_x_; }
    int32_t min_y() const { return min_y_; }
    int32_t max_x() const { return max_x_; }
    int32_t max_y() const { return max_y_; }

  private:
    void set_cell(int32_t x, int32_t y);
    void store_current();
    void render_line(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
    void render_hline(int32_t ey, int32_t x1, int32_t y1, int32_t x2, int32_t y2);
    void include_row(int32_t ey);
    void sort();

    static constexpr uint32_t contour_open = 1;
    static constexpr uint32_t sort_required = 2;

    std::vector<std::unique_ptr<CoverCell[]>> blocks_;
    uint32_t current_block_ = 0;
    uint32_t cell_count_ = 0;
    uint32_t write_position_ = 0;
    std::vector<CoverCell*> sorted_;
    CoverCell current_;
    int32_t cur_x_ = 0, cur_y_ = 0;
    int32_t start_x_ = 0, start_y_ = 0;
    int32_t min_x_, min_y_, max_x_, max_y_;
    uint32_t flags_ = sort_required;
};
