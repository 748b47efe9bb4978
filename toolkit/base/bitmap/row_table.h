// A table of row pointers over 32-bit pixels, so that rows are reached in one step whatever the
// bitmap's row order.
#pragma once

#include <cstdint>
#include <vector>

class RowTable {
  public:
    RowTable() = default;
    RowTable(uint8_t* bits, int32_t width, int32_t height, int32_t stride) {
        setup(bits, width, height, stride);
    }
    // Row i starts at bits + i * stride; with a negative stride row 0 is the last row in memory.
    void setup(uint8_t* bits, int32_t width, int32_t height, int32_t stride);

    int32_t width() const { return width_; }
    int32_t height() const { return height_; }
    int32_t stride() const { return stride_; }
    uint8_t* bits() const { return bits_; }
    uint32_t* row(int32_t y) const { return reinterpret_cast<uint32_t*>(rows_[y]); }
    uint32_t& at(int32_t x, int32_t y) const { return row(y)[x]; }

  private:
    uint8_t* bits_ = nullptr;
    int32_t width_ = 0;
    int32_t height_ = 0;
    int32_t stride_ = 0;
    std::vector<uint8_t*> rows_; // only grows
};
