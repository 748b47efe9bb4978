// One row of coverage: cover bytes per column and the spans of adjacent columns that hold them.
#pragma once

#include <cstdint>
#include <memory>

class CoverScanline {
  public:
    static constexpr int32_t empty_coordinate = 0x7FFF;

    CoverScanline() = default;
    CoverScanline(const CoverScanline&) = delete;
    CoverScanline& operator=(const CoverScanline&) = delete;

    // Prepares a row for columns min_x to max_x; the arrays grow when they are too small.
    void reset(int32_t min_x, int32_t max_x, int32_t offset_x, int32_t offset_y);
    // Columns x to x + length - 1 get the cover; a span right after the last one grows it.
    // Columns outside the prepared row are left out, and so is a new span once the row holds
    // as many spans as it has room for columns.
    void add_span(int32_t x, int32_t y, int32_t length, uint8_t cover);

    uint32_t span_count() const { return span_count_; }
    // The first column (absolute) and length of span i, and its cover bytes.
    int32_t span_x(uint32_t i) const {
        return min_x_ + static_cast<int32_t>(span_starts_[i] - covers_.get());
    }
    uint16_t span_length(uint32_t i) const { return span_lengths_[i]; }
    const uint8_t* span_covers(uint32_t i) const { return span_starts_[i]; }
    int32_t last_y() const { return last_y_; }
    int32_t offset_x() const { return offset_x_; }
    int32_t offset_y() const { return offset_y_; }

  private:
    int32_t min_x_ = 0;
    uint32_t capacity_ = 0;
    int32_t offset_x_ = 0;
    int32_t offset_y_ = 0;
    int32_t last_x_ = empty_coordinate;
    int32_t last_y_ = empty_coordinate;
    std::unique_ptr<uint8_t[]> covers_;
    std::unique_ptr<uint8_t*[]> span_starts_;
    std::unique_ptr<uint16_t[]> span_lengths_;
    uint32_t span_count_ = 0;
};
