// A forward-only byte stream over the image library's read callback. Every byte of a picture
// passes through here, so a callback that claims more than it was asked for is cut to what fits.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/media/image_decode.h"

namespace handheld::media {

class ByteSource {
  public:
    // `prefilled` bytes already stand at the start of `buffer` (the caller's lent buffer).
    ByteSource(GETIMAGEDATA read, LPARAM user, uint8_t* buffer, size_t capacity, size_t prefilled);

    // Copies up to `size` bytes; returns how many (fewer only at the end of the data).
    size_t read(void* out, size_t size);
    // All `size` bytes, or false at the end of the data.
    bool read_exact(void* out, size_t size);
    bool skip(size_t size);
    // Looks at the next bytes without taking them; returns how many are available (<= size).
    size_t peek(void* out, size_t size);
    // Bytes taken so far.
    uint64_t position() const { return position_; }

  private:
    bool refill();

    GETIMAGEDATA read_;
    LPARAM user_;
    std::vector<uint8_t> own_;
    uint8_t* buffer_;
    size_t capacity_;
    size_t begin_ = 0;
    size_t end_ = 0;
    bool ended_ = false;
    uint64_t position_ = 0;
};

} // namespace handheld::media
