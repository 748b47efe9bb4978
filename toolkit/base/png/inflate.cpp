/*
 * Checks the two-byte zlib header, then decodes deflate blocks one after another until the block
 * marked final has ended. Stored bytes, literals and matches all go out through emit, which writes
 * the byte into a 32 KiB ring window, counts it and passes it to the sink; matches are read back
 * from that same window. Bit reader, window and output count live across blocks, so a match may
 * reach into an earlier block. A failed read, a bad code or a refusing sink comes back as false
 * through the calls and ends decoding at once.
 */
#include "toolkit/base/png/inflate.h"

#include <array>
#include <vector>

#include "toolkit/base/png/bit_reader.h"
#include "toolkit/base/png/huffman_tree.h"

namespace toolkit {

namespace {

// Deflate never refers back more than 32 KiB, whatever window size the zlib header announces.
constexpr std::uint32_t kWindowSize = 32768;
// Stands for a window of 2 to the power 7 + 8 = 32768 bytes, the size window_ has; a header that
// announces more is refused.
constexpr unsigned kMaxWindowInfo = 7;

constexpr std::uint32_t kEndOfBlock = 256;
constexpr std::uint32_t kLastLengthSymbol = 285;
// Five bits can also spell 30 and 31, which have no entry in the distance tables, so copy_match
// tests against this count before it indexes them.
constexpr std::uint32_t kDistanceSymbols = 30;
// The 5-bit count fields reach at most 31 + 257 = 288 and 31 + 1 = 32, so the lengths of any
// dynamic block fit.
constexpr std::size_t kMaxCodeLengths = 288 + 32;

// Indexed by symbol minus 257. Symbol 266 has index 9: base 13 and one extra bit, so a length of
// 13 or 14.
constexpr std::array<std::uint16_t, 29> kLengthBase = {3,  4,  5,  6,   7,   8,   9,   10,  11, 13,
                                                       15, 17, 19, 23,  27,  31,  35,  43,  51, 59,
                                                       67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr std::array<std::uint8_t, 29> kLengthExtra = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                                       2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
// Symbol 10 has base 33 and four extra bits, so it spans 33 to 48. The last symbol reaches 24577 +
// 8191 = 32768, exactly the window size.
constexpr std::array<std::uint16_t, 30> kDistanceBase = {
    1,   2,   3,   4,   5,   7,    9,    13,   17,   25,   33,   49,   65,    97,    129,
    193, 257, 385, 513, 769, 1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
constexpr std::array<std::uint8_t, 30> kDistanceExtra = {0, 0, 0,  0,  1,  1,  2,  2,  3,  3,
                                                         4, 4, 5,  5,  6,  6,  7,  7,  8,  8,
                                                         9, 9, 10, 10, 11, 11, 12, 12, 13, 13};
// A dynamic block sends the lengths of its code length code in this order and may stop early;
// those not sent stay 0.
constexpr std::array<std::uint8_t, 19> kCodeLengthOrder = {16, 17, 18, 0, 8,  7, 9,  6, 10, 5,
                                                           11, 4,  12, 3, 13, 2, 14, 1, 15};

const HuffmanTree& fixed_literal_tree() {
    // Built on the first call and shared by all later fixed blocks.
    static const HuffmanTree tree = [] {
        std::array<std::uint8_t, 288> lengths{};
        for (std::size_t s = 0; s < lengths.size(); ++s)
            lengths[s] = s < 144 ? 8 : s < 256 ? 9 : s < 280 ? 7 : 8;
        HuffmanTree t;
        t.build(lengths);
        return t;
    }();
    return tree;
}

class Inflater {
  public:
    Inflater(ImageSink& sink, std::uint32_t length, const std::uint8_t* data)
        : sink_(sink), in_(data, length, 2), window_(kWindowSize) {}

    bool run() {
        for (;;) {
            std::uint32_t final_block = 0;
            std::uint32_t type = 0;
            if (!in_.read_bits(1, final_block) || !in_.read_bits(2, type))
                return false;
            bool ok = false;
            switch (type) {
            case 0:
                ok = stored_block();
                break;
            case 1:
                ok = codes(fixed_literal_tree(), nullptr);
                break;
            case 2:
                ok = dynamic_block();
                break;
            default:
                return false;
            }
            if (!ok)
                return false;
            if (final_block)
                return true;
        }
    }

  private:
    bool emit(std::uint8_t byte) {
        window_[window_position_] = byte;
        // The mask wraps the position because the window size is a power of two: 32767 + 1 becomes
        // 0.
        window_position_ = (window_position_ + 1) & (kWindowSize - 1);
        ++output_count_;
        return sink_.put(byte) == 1;
    }

    bool stored_block() {
        // The length of a stored block starts on a byte edge, so what is left of the current byte
        // after the block header is dropped.
        in_.align_to_byte();
        if (in_.bytes_left() < 4)
            return false;
        const std::uint8_t* header = in_.byte_pointer();
        // Low byte first: the bytes 0x05 0x01 give 261.
        const std::size_t length = header[0] | (header[1] << 8);
        in_.skip_bytes(4);
        // Checked before the first emit, so a stored block that is cut short puts out none of its
        // bytes.
        if (in_.bytes_left() < length)
            return false;
        const std::uint8_t* bytes = in_.byte_pointer();
        in_.skip_bytes(length);
        for (std::size_t i = 0; i < length; ++i)
            if (!emit(bytes[i]))
                return false;
        return true;
    }

    bool dynamic_block() {
        std::uint32_t literal_count = 0;
        std::uint32_t distance_count = 0;
        std::uint32_t length_code_count = 0;
        if (!in_.read_bits(5, literal_count) || !in_.read_bits(5, distance_count) ||
            !in_.read_bits(4, length_code_count))
            return false;
        // The fields hold the counts less their smallest value: 0 here means 257 symbols, the 256
        // literals and the end of block.
        literal_count += 257;
        distance_count += 1;
        length_code_count += 4;

        std::array<std::uint8_t, 19> code_length_lengths{};
        for (std::uint32_t i = 0; i < length_code_count; ++i) {
            std::uint32_t length = 0;
            if (!in_.read_bits(3, length))
                return false;
            code_length_lengths[kCodeLengthOrder[i]] = static_cast<std::uint8_t>(length);
        }
        HuffmanTree code_length_tree;
        if (!code_length_tree.build(code_length_lengths))
            return false;

        // Literal and distance lengths form one sequence, so a repeat may run from the first table
        // into the second. They are split at literal_count only once all are read.
        std::array<std::uint8_t, kMaxCodeLengths> lengths{};
        const std::size_t total = literal_count + distance_count;
        if (!read_code_lengths(code_length_tree, std::span(lengths.data(), total)))
            return false;

        HuffmanTree literal_tree;
        HuffmanTree distance_tree;
        if (!literal_tree.build(std::span(lengths.data(), literal_count)) ||
            !distance_tree.build(std::span(lengths.data() + literal_count, distance_count)))
            return false;
        return codes(literal_tree, &distance_tree);
    }

    // Repeats must stay inside the table: a repeat of the previous length needs one, and no run
    // may spill past the last length.
    bool read_code_lengths(const HuffmanTree& tree, std::span<std::uint8_t> lengths) {
        std::size_t n = 0;
        while (n < lengths.size()) {
            std::uint32_t symbol = 0;
            if (!tree.decode(in_, symbol))
                return false;
            if (symbol < 16) {
                lengths[n++] = static_cast<std::uint8_t>(symbol);
                continue;
            }
            std::uint8_t value = 0;
            std::uint32_t repeat = 0;
            if (symbol == 16) {
                if (n == 0 || !in_.read_bits(2, repeat))
                    return false;
                value = lengths[n - 1];
                repeat += 3;
            } else if (symbol == 17) {
                if (!in_.read_bits(3, repeat))
                    return false;
                repeat += 3;
            } else {
                if (!in_.read_bits(7, repeat))
                    return false;
                repeat += 11;
            }
            // The loop keeps n below the size, so the subtraction cannot wrap.
            if (repeat > lengths.size() - n)
                return false;
            for (std::uint32_t i = 0; i < repeat; ++i)
                lengths[n++] = value;
        }
        return true;
    }

    // Without a distance tree the distances are the fixed 5-bit codes, most significant bit first.
    bool read_distance_symbol(const HuffmanTree* distance_tree, std::uint32_t& symbol) {
        if (distance_tree)
            return distance_tree->decode(in_, symbol);
        symbol = 0;
        for (int i = 0; i < 5; ++i) {
            unsigned bit = 0;
            if (!in_.read_bit(bit))
                return false;
            symbol = (symbol << 1) | bit;
        }
        return true;
    }

    bool codes(const HuffmanTree& literal_tree, const HuffmanTree* distance_tree) {
        for (;;) {
            std::uint32_t symbol = 0;
            if (!literal_tree.decode(in_, symbol))
                return false;
            if (symbol < kEndOfBlock) {
                if (!emit(static_cast<std::uint8_t>(symbol)))
                    return false;
            } else if (symbol == kEndOfBlock) {
                return true;
            } else if (symbol <= kLastLengthSymbol) {
                if (!copy_match(symbol - 257, distance_tree))
                    return false;
            }
            // Symbols 286 and 287 carry nothing; the next symbol follows.
        }
    }

    // Reads the extra bits of the length, the distance symbol and the extra bits of the distance,
    // in the order the stream holds them, before it copies anything.
    bool copy_match(std::uint32_t length_index, const HuffmanTree* distance_tree) {
        std::uint32_t extra = 0;
        if (!in_.read_bits(kLengthExtra[length_index], extra))
            return false;
        const std::uint32_t length = kLengthBase[length_index] + extra;

        std::uint32_t distance_symbol = 0;
        if (!read_distance_symbol(distance_tree, distance_symbol) ||
            distance_symbol >= kDistanceSymbols ||
            !in_.read_bits(kDistanceExtra[distance_symbol], extra))
            return false;
        const std::uint32_t distance = kDistanceBase[distance_symbol] + extra;
        // Nothing lies before the first output byte: such a distance marks damaged data.
        if (distance > output_count_)
            return false;

        // One byte at a time, since a match may overlap its own output: at distance 1 each step
        // reads the byte just written. At distance 32768 the masked index is the write position
        // itself, so the old byte must be read before emit overwrites it.
        for (std::uint32_t i = 0; i < length; ++i) {
            const std::uint8_t byte = window_[(window_position_ - distance) & (kWindowSize - 1)];
            if (!emit(byte))
                return false;
        }
        return true;
    }

    ImageSink& sink_;
    BitReader in_;
    std::vector<std::uint8_t> window_;
    std::uint32_t window_position_ = 0;
    std::uint64_t output_count_ = 0;
};

} // namespace

int inflate(ImageSink& sink, std::uint32_t length, const std::uint8_t* data) {
    if (length < 2 || data == nullptr)
        return 0;
    const std::uint8_t method = data[0] & 0x0F;
    const unsigned window_info = data[0] >> 4;
    const bool preset_dictionary = (data[1] & 0x20) != 0;
    // A first byte of 0x78 passes: method 8 is deflate and window information 7 is the largest
    // allowed.
    if (method != 8 || preset_dictionary || window_info > kMaxWindowInfo)
        return 0;
    Inflater inflater(sink, length, data);
    return inflater.run() ? 1 : 0;
}

} // namespace toolkit
