/*
 * Compresses and inflates byte buffers through zlib, and builds deflate data bit by bit. The
 * symbol, code and stored-block writers all end in bits(), which appends to one growing byte
 * buffer; its bytes can then be inflated raw or framed by zlib_wrap. A zlib failure throws when
 * compressing but gives an empty optional when inflating.
 */
#include "toolkit/base/png/tests/zlib_reference.h"

#include <stdexcept>
#include <zlib.h>

namespace png_test {

Bytes zlib_compress(std::span<const std::uint8_t> data, const DeflateSettings& settings) {
    z_stream stream{};
    if (deflateInit2(&stream, settings.level, Z_DEFLATED, settings.window_bits, settings.mem_level,
                     settings.strategy) != Z_OK)
        throw std::runtime_error("deflateInit2 failed");
    // The bound leaves room for the whole stream, so one deflate call with Z_FINISH can end it;
    // the unused tail is cut off below.
    Bytes out(deflateBound(&stream, static_cast<uLong>(data.size())) + 16);
    stream.next_in = const_cast<Bytef*>(data.data());
    stream.avail_in = static_cast<uInt>(data.size());
    stream.next_out = out.data();
    stream.avail_out = static_cast<uInt>(out.size());
    const int result = deflate(&stream, Z_FINISH);
    deflateEnd(&stream);
    if (result != Z_STREAM_END)
        throw std::runtime_error("deflate did not finish");
    out.resize(stream.total_out);
    return out;
}

std::optional<Bytes> zlib_inflate_raw(std::span<const std::uint8_t> deflate_data) {
    z_stream stream{};
    // Negative window bits select raw deflate: a 32 KiB window, with no zlib header or checksum
    // expected.
    if (inflateInit2(&stream, -15) != Z_OK)
        return std::nullopt;
    Bytes out;
    std::uint8_t buffer[4096];
    stream.next_in = const_cast<Bytef*>(deflate_data.data());
    stream.avail_in = static_cast<uInt>(deflate_data.size());
    int result = Z_OK;
    // Data that stops before the final block also ends the loop: once inflate can make no progress
    // it returns Z_BUF_ERROR.
    do {
        stream.next_out = buffer;
        stream.avail_out = sizeof buffer;
        result = ::inflate(&stream, Z_NO_FLUSH);
        out.insert(out.end(), buffer, buffer + (sizeof buffer - stream.avail_out));
    } while (result == Z_OK);
    inflateEnd(&stream);
    if (result != Z_STREAM_END)
        return std::nullopt;
    return out;
}

Bytes zlib_wrap(std::span<const std::uint8_t> deflate_data, std::span<const std::uint8_t> output) {
    Bytes stream;
    stream.reserve(deflate_data.size() + 6);
    stream.push_back(0x78);
    stream.push_back(0x01);
    stream.insert(stream.end(), deflate_data.begin(), deflate_data.end());
    const uLong sum =
        adler32(adler32(0, nullptr, 0), output.data(), static_cast<uInt>(output.size()));
    // The checksum goes out high byte first.
    for (int shift = 24; shift >= 0; shift -= 8)
        stream.push_back(static_cast<std::uint8_t>(sum >> shift));
    return stream;
}

void DeflateBitWriter::bits(std::uint32_t value, unsigned count) {
    for (unsigned i = 0; i < count; ++i) {
        if (bit_count_ % 8 == 0)
            bytes_.push_back(0);
        bytes_.back() |= static_cast<std::uint8_t>(((value >> i) & 1u) << (bit_count_ % 8));
        ++bit_count_;
    }
}

void DeflateBitWriter::code(std::uint32_t code, unsigned length) {
    for (unsigned i = length; i-- > 0;)
        bits((code >> i) & 1u, 1);
}

void DeflateBitWriter::fixed_symbol(std::uint32_t symbol) {
    // Symbol 65 becomes 0x71 in 8 bits; 256, the end of block, is seven zero bits.
    if (symbol < 144)
        code(0x30 + symbol, 8);
    else if (symbol < 256)
        code(0x190 + (symbol - 144), 9);
    else if (symbol < 280)
        code(symbol - 256, 7);
    else
        code(0xC0 + (symbol - 280), 8);
}

void DeflateBitWriter::stored_body(std::span<const std::uint8_t> data) {
    // Rounds up to the bytes already begun: after a 3-bit block header one byte exists, so the
    // count goes from 3 to 8.
    bit_count_ = static_cast<unsigned>(bytes_.size() * 8);
    const auto length = static_cast<std::uint16_t>(data.size());
    bits(length, 16);
    bits(static_cast<std::uint16_t>(~length), 16);
    for (std::uint8_t byte : data)
        bits(byte, 8);
}

} // namespace png_test
