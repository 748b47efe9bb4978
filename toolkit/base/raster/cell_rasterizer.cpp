/*
 * Derives pixel coverage from the sorted cells and fills the gamma table, which neither the alpha
 * nor the hit calculation applies. hit_test sweeps the cells in row order with a running cover;
 * its call to cells() closes the contour, so drawing afterwards needs a new move_to or reset.
 */
#include "toolkit/base/raster/cell_rasterizer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

void CellRasterizer::set_gamma(double g) {
    for (int i = 0; i < 256; ++i) {
        gamma_[i] = static_cast<uint8_t>(std::pow(i / 255.0, g) * 255.0);
    }
}

void CellRasterizer::set_gamma_table(const uint8_t table[256]) {
    std::memcpy(gamma_, table, sizeof gamma_);
}

int CellRasterizer::calculate_alpha(int64_t area) const {
    // A fully covered pixel is 256 * 512, which gives 256 here and is capped to 255.
    int64_t cover = area >> 9;
    if (cover < 0) {
        cover = -cover;
    }
    if (fill_rule_ == even_odd) {
        // Coverage folds every two windings: 384 becomes 128, and 512 becomes 0.
        cover &= 511;
        if (cover > 256) {
            cover = 512 - cover;
        }
    }
    return static_cast<int>(std::min<int64_t>(cover, 255));
}

bool CellRasterizer::hit_test(int32_t tx, int32_t ty) {
    CoverCell* const* cell = outline_.cells();
    if (!cell) {
        return false;
    }
    int64_t cover = 0; // a running sum over the whole outline
    while (*cell) {
        const CoverCell* group = *cell;
        int32_t x = group->x;
        const int32_t y = group->y;
        int64_t area = 0;
        for (; *cell && (*cell)->key == group->key; ++cell) {
            area += (*cell)->area;
            cover += (*cell)->cover;
        }
        // Rows ascend, so no later cell can lie in the wanted row.
        if (y > ty) {
            return false;
        }
        if (area != 0) {
            if (calculate_alpha(cover * 512 - area) != 0 && tx == x && ty == y) {
                return true;
            }
            ++x;
        }
        const CoverCell* next = *cell;
        if (next && next->x > x && calculate_alpha(cover * 512) != 0) {
            if (ty == y && tx >= x && tx <= next->x) {
                return true;
            }
        }
    }
    return false;
}
