// zlib as the reference compressor and decompressor, and a writer of hand-made deflate bits.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace png_test {

using Bytes = std::vector<std::uint8_t>;

struct DeflateSettings {
    int level = 6;
    int window_bits = 15;
    int mem_level = 8;
    int strategy = 0; // Z_DEFAULT_STRATEGY
};

// A complete zlib stream (header, deflate data, Adler-32).
Bytes zlib_compress(std::span<const std::uint8_t> data, const DeflateSettings& settings);

// zlib's own decoding of raw deflate data; empty when zlib reports an error or the data ends
// before the final block.
std::optional<Bytes> zlib_inflate_raw(std::span<const std::uint8_t> deflate_data);

// A zlib stream around raw deflate data: header 78 01 and the Adler-32 of the given output.
Bytes zlib_wrap(std::span<const std::uint8_t> deflate_data, std::span<const std::uint8_t> output);

// Deflate bits in stream order: fields least significant bit first, Huffman codes most
// significant bit first.
class DeflateBitWriter {
  public:
    void bits(std::uint32_t value, unsigned count);
    void code(std::uint32_t code, unsigned length);
    void block_header(bool final_block, unsigned type) {
        bits(final_block ? 1 : 0, 1);
        bits(type, 2);
    }
    // A symbol of the fixed literal/length code.
    void fixed_symbol(std::uint32_t symbol);
    // A fixed distance code (5 bits, most significant first).
    void fixed_distance(std::uint32_t symbol) { code(symbol, 5); }
    // Pads to the byte boundary, then LEN, NLEN and the bytes.
    void stored_body(std::span<const std::uint8_t> data);
    unsigned bit_count() const { return bit_count_; }
    Bytes bytes() const { return bytes_; }

  private:
    Bytes bytes_;
    unsigned bit_count_ = 0;
};

} // namespace png_test
