#include "toolkit/base/raster/cover_scanline.h"

#include <algorithm>
#include <cstring>

void CoverScanline::reset(int32_t min_x, int32_t max_x, int32_t offset_x, int32_t offset_y) {
    const int64_t wanted = int64_t{max_x} - min_x + 2;
    const uint32_t needed = wanted > 0 ? static_cast<uint32_t>(wanted) : 0;
    if (capacity_ < needed) {
        covers_ = std::make_unique<uint8_t[]>(needed);
        span_starts_ = std::make_unique<uint8_t*[]>(needed);
        span_lengths_ = std::make_unique<uint16_t[]>(needed);
        capacity_ = needed;
    }
    min_x_ = min_x;
    offset_x_ = offset_x;
    offset_y_ = offset_y;
    last_x_ = empty_coordinate;
    last_y_ = empty_coordinate;
    span_count_ = 0;
}

void CoverScanline::add_span(int32_t x, int32_t y, int32_t length, uint8_t cover) {
    // Only columns inside the prepared row are written.
    int64_t from = int64_t{x} - min_x_;
    int64_t to = from + length;
    from = std::max<int64_t>(from, 0);
    to = std::min<int64_t>(to, capacity_);
    if (from >= to) {
        return;
    }
    const auto column = static_cast<int32_t>(from);
    const auto n = static_cast<int32_t>(to - from);
    const bool grows_last = span_count_ > 0 && column == last_x_ + 1;
    // Columns given out of order, twice or for a second row each start a span of their own, so
    // a row can be given more spans than it has columns: those beyond the table are left out.
    if (!grows_last && span_count_ == capacity_) {
        return;
    }
    std::memset(covers_.get() + column, cover, static_cast<size_t>(n));
    if (grows_last) {
        span_lengths_[span_count_ - 1] = static_cast<uint16_t>(span_lengths_[span_count_ - 1] + n);
    } else {
        span_starts_[span_count_] = covers_.get() + column;
        span_lengths_[span_count_] = static_cast<uint16_t>(n);
        ++span_count_;
    }
    last_x_ = column + n - 1;
    last_y_ = y;
}
