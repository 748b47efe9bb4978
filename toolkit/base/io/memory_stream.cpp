/*
 * Serves reads from a byte vector owned by the stream, with a position that stays between 0 and
 * the vector's size. Reads and skips stop at the ends and return what they really covered, while
 * seek refuses a position past the end and leaves the old one.
 */
#include "toolkit/base/io/memory_stream.h"

#include <algorithm>
#include <cstring>
#include <limits>

MemoryOctetStreamIn::MemoryOctetStreamIn(std::vector<uint8_t> bytes) : bytes_(std::move(bytes)) {
    // Positions are 32-bit, as on the handheld.
    if (bytes_.size() > std::numeric_limits<uint32_t>::max()) {
        // The cut keeps the cast in size() lossless.
        bytes_.resize(std::numeric_limits<uint32_t>::max());
    }
}

MemoryOctetStreamIn::MemoryOctetStreamIn(const uint8_t* data, size_t size)
    : MemoryOctetStreamIn(std::vector<uint8_t>(data, data + size)) {}

uint32_t MemoryOctetStreamIn::read(void* buffer, uint32_t n) {
    if (!ok() || n == 0) {
        return 0;
    }
    uint32_t count = std::min(n, remaining());
    // An empty vector may have a null data pointer, which memcpy must not get.
    if (count > 0) {
        std::memcpy(buffer, bytes_.data() + position_, count);
    }
    position_ += count;
    return count;
}

int32_t MemoryOctetStreamIn::skip(int32_t n) {
    if (!ok() || n == 0) {
        return 0;
    }
    // 64-bit arithmetic lets the target go below 0 before clamping: with 10 bytes, skip(-7) from 4
    // aims at -3, lands on 0 and returns -4.
    int64_t target = static_cast<int64_t>(position_) + n;
    target = std::clamp<int64_t>(target, 0, static_cast<int64_t>(bytes_.size()));
    auto moved = static_cast<int32_t>(target - position_);
    position_ = static_cast<uint32_t>(target);
    return moved;
}

uint32_t MemoryOctetStreamIn::size() {
    return static_cast<uint32_t>(bytes_.size());
}

bool MemoryOctetStreamIn::seek(uint32_t position) {
    if (!ok() || position > bytes_.size()) {
        return false;
    }
    position_ = position;
    return true;
}

uint32_t MemoryOctetStreamIn::tell() {
    return position_;
}
