// Coverage of polygon outlines: the cells of a CellOutline answer, per pixel, how much of it the
// outline covers under the non-zero or the even-odd rule.
#pragma once

#include <cstdint>

#include "toolkit/base/raster/cell_outline.h"

class CellRasterizer {
  public:
    static constexpr int even_odd = 1;

    CellRasterizer() = default;

    CellOutline& outline() { return outline_; }
    void reset() { outline_.reset(); }
    void move_to(int32_t x, int32_t y) { outline_.move_to(x, y); }
    void line_to(int32_t x, int32_t y) { outline_.line_to(x, y); }

    // 1 = even-odd; any other value non-zero.
    void set_fill_rule(int rule) { fill_rule_ = rule; }
    int fill_rule() const { return fill_rule_; }
    // table[i] = (pow(i / 255, g) * 255) truncated.
    void set_gamma(double g);
    void set_gamma_table(const uint8_t table[256]);
    const uint8_t* gamma_table() const { return gamma_; }

    // 0 to 255 from an area value (cover * 512 - area).
    int calculate_alpha(int64_t area) const;
    // Whether the pixel is covered at all.
    bool hit_test(int32_t x, int32_t y);

  private:
    CellOutline outline_;
    int fill_rule_ = 0;
    uint8_t gamma_[256] = {};
};
