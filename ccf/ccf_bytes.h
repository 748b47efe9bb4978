// A bounded view of a mapped CCF file. Numbers in the file are big-endian and may sit at any
// byte position, so they are assembled byte by byte. The file comes from outside (users trade
// them), so every read is checked against the file's size: a read outside gives 0 and callers
// test Has() before they trust a record.
#pragma once

#include <cstddef>
#include <cstdint>

class CCFBytes {
  public:
    CCFBytes() = default;
    CCFBytes(const uint8_t* data, size_t size) : data_(data), size_(data ? size : 0) {}

    const uint8_t* Data() const { return data_; }
    size_t Size() const { return size_; }

    // True when the `length` bytes from `offset` all lie inside the file.
    bool Has(uint64_t offset, uint64_t length) const {
        return offset <= size_ && length <= size_ - offset;
    }
    // The address of `offset` when `length` bytes from there lie inside the file, else null.
    const uint8_t* At(uint64_t offset, uint64_t length) const {
        return Has(offset, length) ? data_ + offset : nullptr;
    }

    uint8_t U8(uint64_t offset) const { return Has(offset, 1) ? data_[offset] : 0; }
    uint16_t U16(uint64_t offset) const {
        if (!Has(offset, 2))
            return 0;
        return static_cast<uint16_t>((data_[offset] << 8) | data_[offset + 1]);
    }
    uint32_t U32(uint64_t offset) const {
        if (!Has(offset, 4))
            return 0;
        return (static_cast<uint32_t>(data_[offset]) << 24) |
               (static_cast<uint32_t>(data_[offset + 1]) << 16) |
               (static_cast<uint32_t>(data_[offset + 2]) << 8) |
               static_cast<uint32_t>(data_[offset + 3]);
    }

  private:
    const uint8_t* data_ = nullptr;
    size_t size_ = 0;
};
