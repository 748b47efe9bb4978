// Reads a deflate stream bit by bit, least significant bit of each byte first, and refuses every
// read past the end of the data, so damaged or short input can never reach beyond the buffer.
#pragma once

#include <cstddef>
#include <cstdint>

namespace toolkit {

class BitReader {
  public:
    BitReader(const std::uint8_t* data, std::size_t length, std::size_t position)
        : data_(data), length_(length), position_(position) {}

    bool read_bit(unsigned& bit) {
        if (position_ >= length_)
            return false;
        bit = (data_[position_] >> bit_) & 1u;
        if (++bit_ == 8) {
            bit_ = 0;
            ++position_;
        }
        return true;
    }

    // A field of count bits (at most 32), its first bit the least significant.
    bool read_bits(unsigned count, std::uint32_t& value) {
        value = 0;
        for (unsigned i = 0; i < count; ++i) {
            unsigned bit = 0;
            if (!read_bit(bit))
                return false;
            value |= static_cast<std::uint32_t>(bit) << i;
        }
        return true;
    }

    // Drops the unread bits of a partly read byte.
    void align_to_byte() {
        if (bit_ != 0) {
            bit_ = 0;
            ++position_;
        }
    }

    // Whole bytes from a byte boundary (call align_to_byte first).
    std::size_t bytes_left() const { return position_ < length_ ? length_ - position_ : 0; }
    const std::uint8_t* byte_pointer() const { return data_ + position_; }
    void skip_bytes(std::size_t count) { position_ += count; }

  private:
    const std::uint8_t* data_;
    std::size_t length_;
    std::size_t position_;
    unsigned bit_ = 0; // next bit of the current byte, 0 to 7
};

} // namespace toolkit
