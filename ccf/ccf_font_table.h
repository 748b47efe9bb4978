// The fonts of CCF labels: font codes 1 to 6 are the face "CCF" at heights 14 to 24.
#pragma once

#include <array>
#include <cstdint>

#include "platform/gdi/types.h"

class CCFFontTable {
  public:
    static constexpr int kFontCount = 6;

    CCFFontTable();
    ~CCFFontTable();
    CCFFontTable(const CCFFontTable&) = delete;
    CCFFontTable& operator=(const CCFFontTable&) = delete;

    // The font of height 12 + 2 × code for codes 1 to 6; null for any other code.
    HFONT GetFont(uint8_t code) const;

  private:
    std::array<HFONT, kFontCount> fonts_{};
};

// The library's one table, made on first use and released when the library is unloaded.
const CCFFontTable& TheCCFFontTable();
