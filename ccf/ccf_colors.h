// Colour sets: four palette indices (0 text, 1 fill, 2 and 3 kept). Grey sets index the
// 4-entry grey palette, palette sets the 256-entry palette.
#pragma once

#include <array>
#include <cstdint>

#include "ccf/ccf_object.h"

class CCFColors : public CCFObject {
  public:
    uint8_t Index(int which) const { return which >= 0 && which < 4 ? indices_[which] : 0; }
    virtual int ColorCount() const = 0;

  protected:
    CCFColors(uint32_t offset, std::array<uint8_t, 4> indices)
        : CCFObject(offset), indices_(indices) {}

  private:
    std::array<uint8_t, 4> indices_;
};

// One byte: index 0 in bits 0-1, index 1 in bits 2-3, index 2 in bits 4-5, index 3 in bits 6-7.
class CCFGrayColors final : public CCFColors {
  public:
    static constexpr uint32_t kSize = 1;
    CCFGrayColors(const CCFBytes& bytes, uint32_t offset);
    int ColorCount() const override { return 4; }
};

// Four bytes, index 0 to 3 in order.
class CCFPaletteColors final : public CCFColors {
  public:
    static constexpr uint32_t kSize = 4;
    CCFPaletteColors(const CCFBytes& bytes, uint32_t offset);
    int ColorCount() const override { return 256; }
};
