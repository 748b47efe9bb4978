/*
 * Builds a prefix-code tree from code lengths alone and decodes by walking it from the root. build
 * numbers the codes and insert places each one as a leaf; decode then follows one input bit per
 * level. A refused build leaves only a bare root, on which decode fails.
 */
#include "toolkit/base/png/huffman_tree.h"

#include <array>

namespace toolkit {

namespace {
constexpr unsigned kMaxCodeLength = 15;
}

bool HuffmanTree::build(std::span<const std::uint8_t> lengths) {
    nodes_.assign(1, HuffmanNode{});

    std::array<std::uint32_t, kMaxCodeLength + 1> count{};
    for (std::uint8_t length : lengths) {
        if (length > kMaxCodeLength) {
            nodes_.assign(1, HuffmanNode{});
            return false;
        }
        ++count[length];
    }
    // Unused symbols have length 0 and take no code; counting them would shift the first codes
    // below.
    count[0] = 0;

    std::array<std::uint32_t, kMaxCodeLength + 1> next_code{};
    std::uint32_t code = 0;
    for (unsigned length = 1; length <= kMaxCodeLength; ++length) {
        // The first code of a length follows the last shorter code, with a zero bit added. Lengths
        // {2, 1, 3, 3} give first codes 0, 2 and 6, so symbols 0 to 3 get 10, 0, 110 and 111.
        code = (code + count[length - 1]) << 1;
        next_code[length] = code;
    }

    for (std::uint32_t symbol = 0; symbol < lengths.size(); ++symbol) {
        const unsigned length = lengths[symbol];
        if (length == 0)
            continue;
        if (!insert(next_code[length]++, length, symbol)) {
            nodes_.assign(1, HuffmanNode{});
            return false;
        }
    }
    return true;
}

bool HuffmanTree::insert(std::uint32_t code, unsigned length, std::uint32_t symbol) {
    // A code that no longer fits its length means the lengths claim more than the code space.
    if (code >= (1u << length))
        return false;
    std::size_t node = 0;
    for (unsigned i = length; i-- > 0;) {
        // A symbol on the way down means a shorter code is a prefix of this one, which would make
        // decoding ambiguous.
        if (nodes_[node].symbol != kNoSymbol)
            return false;
        const unsigned bit = (code >> i) & 1u;
        if (nodes_[node].child[bit] == kNoChild) {
            // The index is taken before the node is appended, and links are indices because growth
            // may move the vector.
            nodes_[node].child[bit] = static_cast<std::int32_t>(nodes_.size());
            nodes_.emplace_back();
        }
        node = static_cast<std::size_t>(nodes_[node].child[bit]);
    }
    const HuffmanNode& leaf = nodes_[node];
    if (leaf.symbol != kNoSymbol || leaf.child[0] != kNoChild || leaf.child[1] != kNoChild)
        return false;
    nodes_[node].symbol = symbol;
    return true;
}

bool HuffmanTree::decode(BitReader& in, std::uint32_t& symbol) const {
    if (nodes_.empty())
        return false;
    std::size_t node = 0;
    // The root holds no symbol, so at least one bit is read before a symbol can be returned.
    do {
        unsigned bit = 0;
        if (!in.read_bit(bit))
            return false;
        const std::int32_t next = nodes_[node].child[bit];
        if (next == kNoChild)
            return false;
        node = static_cast<std::size_t>(next);
    } while (nodes_[node].symbol == kNoSymbol);
    symbol = nodes_[node].symbol;
    return true;
}

} // namespace toolkit
