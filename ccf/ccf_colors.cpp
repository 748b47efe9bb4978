/*
 * Turns the colour bytes of a record into four indices, unpacked from bit pairs or taken one per
 * byte, and hands them to the common base.
 */
#include "ccf/ccf_colors.h"

namespace {

std::array<uint8_t, 4> GrayIndices(uint8_t packed) {
    // 0xE4 is 11 10 01 00 in bits and gives 0, 1, 2, 3.
    return {static_cast<uint8_t>(packed & 3), static_cast<uint8_t>((packed >> 2) & 3),
            static_cast<uint8_t>((packed >> 4) & 3), static_cast<uint8_t>((packed >> 6) & 3)};
}

} // namespace

CCFGrayColors::CCFGrayColors(const CCFBytes& bytes, uint32_t offset)
    : CCFColors(offset, GrayIndices(bytes.U8(offset))) {}

CCFPaletteColors::CCFPaletteColors(const CCFBytes& bytes, uint32_t offset)
    : CCFColors(offset, {bytes.U8(offset), bytes.U8(uint64_t{offset} + 1),
                         bytes.U8(uint64_t{offset} + 2), bytes.U8(uint64_t{offset} + 3)}) {}
