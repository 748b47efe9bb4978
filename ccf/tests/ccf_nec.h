// NEC infrared codes as CCF raw codes, and an independent decoder of what the transmitter
// emitted, for the tests that press buttons.
#pragma once

#include <cstdint>
#include <vector>

#include "ccf/testing/ccf_writer.h"

namespace ccftest {

inline IRCode Nec(uint8_t address, uint8_t command) {
    // 38,028 Hz (period 26 us): leader 9 ms mark and 4.5 ms space, then 32 bits least significant
    // first, each a 560 us mark and a 560 us (0) or 1690 us (1) space, then a stop mark and the
    // gap to the next frame.
    IRCode code{"NEC", 0, 109, {{346, 173}}, {}, ""};
    const uint32_t bits = address | (uint32_t{static_cast<uint8_t>(~address)} << 8) |
                          (uint32_t{command} << 16) |
                          (uint32_t{static_cast<uint8_t>(~command)} << 24);
    for (int i = 0; i < 32; ++i)
        code.once.push_back({22, static_cast<uint16_t>((bits >> i) & 1 ? 65 : 22)});
    code.once.push_back({22, 1538});
    return code;
}

// An independent NEC decoder over marks (positive) and spaces (negative) in microseconds.
struct NecFrame {
    int address = -1;
    int command = -1;
};

inline bool Near(int32_t value, int32_t target) {
    return value > target * 8 / 10 && value < target * 12 / 10;
}

inline std::vector<NecFrame> DecodeNec(const std::vector<int32_t>& entries) {
    std::vector<NecFrame> frames;
    for (size_t i = 0; i + 67 < entries.size(); ++i) {
        if (!Near(entries[i], 9000) || !Near(-entries[i + 1], 4500))
            continue;
        uint32_t bits = 0;
        bool ok = true;
        for (int b = 0; b < 32 && ok; ++b) {
            const int32_t mark = entries[i + 2 + 2 * b];
            const int32_t space = -entries[i + 3 + 2 * b];
            ok = Near(mark, 560) && (Near(space, 560) || Near(space, 1690));
            if (Near(space, 1690))
                bits |= 1u << b;
        }
        ok = ok && Near(entries[i + 66], 560);
        const uint32_t a = bits & 0xFF, na = (bits >> 8) & 0xFF, c = (bits >> 16) & 0xFF,
                       nc = bits >> 24;
        if (ok && (a ^ na) == 0xFF && (c ^ nc) == 0xFF)
            frames.push_back({static_cast<int>(a), static_cast<int>(c)});
    }
    return frames;
}

} // namespace ccftest
