/*
 * Computes the address of each pixel row in advance, taking `bits` as the lowest address of the
 * block for either sign of the stride.
 */
#include "toolkit/base/bitmap/row_table.h"

#include <cstddef>
#include <cstdlib>

void RowTable::setup(uint8_t* bits, int32_t width, int32_t height, int32_t stride) {
    bits_ = bits;
    width_ = width;
    height_ = height;
    stride_ = stride;
    if (height <= 0 || !bits) {
        height_ = height > 0 ? 0 : height_;
        return;
    }
    if (rows_.size() < static_cast<size_t>(height)) {
        rows_.resize(static_cast<size_t>(height));
    }
    const ptrdiff_t step = std::abs(stride);
    for (int32_t i = 0; i < height; ++i) {
        // With stride -16 and height 3, row 0 is at bits + 32 and row 2 at bits.
        const ptrdiff_t row = stride >= 0 ? i : height - 1 - i;
        rows_[static_cast<size_t>(i)] = bits + row * step;
    }
}
