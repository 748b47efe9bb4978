// Canonical Huffman code of a deflate block, kept as a binary tree and walked one bit at a time.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "toolkit/base/png/bit_reader.h"

namespace toolkit {

class HuffmanTree {
  public:
    // Builds the canonical code for the given code lengths (0 = symbol unused, at most 15).
    // False when the lengths over-subscribe the code space; the tree is then empty.
    bool build(std::span<const std::uint8_t> lengths);

    // Next symbol from the input. False when the input ends or the bits lead off the tree
    // (a code that an incomplete code set leaves out).
    bool decode(BitReader& in, std::uint32_t& symbol) const;

  private:
    static constexpr std::uint32_t kNoSymbol = 0x7FFFFFFF;
    static constexpr std::int32_t kNoChild = -1;

    struct HuffmanNode {
        std::int32_t child[2] = {kNoChild, kNoChild};
        std::uint32_t symbol = kNoSymbol;
    };

    bool insert(std::uint32_t code, unsigned length, std::uint32_t symbol);

    // Node 0 is the root; children are indices into the same vector.
    std::vector<HuffmanNode> nodes_;
};

} // namespace toolkit
