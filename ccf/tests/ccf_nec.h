// An independent decoder of the NEC codes the transmitter emitted, for the tests that press
// buttons.
#pragma once

#include <cstdint>
#include <vector>

#include "ccf/testing/ccf_showcase.h"

namespace ccftest {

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
