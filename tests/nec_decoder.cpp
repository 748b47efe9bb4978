/*
 * Reads NEC codes back from signed durations, marks positive and spaces negative. Leading spaces
 * are skipped, then a frame is matched entry by entry, its first bit ending up highest in the
 * 32-bit result. A single unfit duration rejects the frame.
 */
#include "tests/nec_decoder.h"

#include <cstdlib>

namespace program_test {
namespace {

constexpr size_t kFrameEntries = 2 + 64; // header, then a mark and a space per bit

// Allows 30 percent either way: 562 accepts 394 to 730 and 1687 accepts 1181 to 2193, so no space
// fits both bits.
bool Near(int32_t value, int32_t expected) {
    return std::abs(value - expected) <= expected * 3 / 10;
}

size_t SkipSpaces(const std::vector<int32_t>& entries, size_t i) {
    while (i < entries.size() && entries[i] < 0)
        ++i;
    return i;
}

// The frame whose header mark is at `i`.
std::optional<uint32_t> FrameAt(const std::vector<int32_t>& entries, size_t i) {
    if (entries.size() < i + kFrameEntries || !Near(entries[i], 9000) ||
        !Near(-entries[i + 1], 4500))
        return std::nullopt;
    uint32_t bits = 0;
    for (size_t bit = 0; bit < 32; ++bit) {
        const int32_t mark = entries[i + 2 + bit * 2];
        const int32_t space = -entries[i + 3 + bit * 2];
        if (!Near(mark, 563))
            return std::nullopt;
        if (Near(space, 1687))
            bits = (bits << 1) | 1;
        else if (Near(space, 562))
            bits <<= 1;
        else
            return std::nullopt;
    }
    return bits;
}

} // namespace

std::optional<uint32_t> DecodeNec(const std::vector<int32_t>& entries) {
    return FrameAt(entries, SkipSpaces(entries, 0));
}

// One bad frame discards the whole result, while input without marks gives an empty list, not
// nullopt.
std::optional<std::vector<uint32_t>> DecodeNecFrames(const std::vector<int32_t>& entries) {
    std::vector<uint32_t> frames;
    for (size_t i = SkipSpaces(entries, 0); i < entries.size(); i = SkipSpaces(entries, i)) {
        const std::optional<uint32_t> frame = FrameAt(entries, i);
        if (!frame)
            return std::nullopt;
        frames.push_back(*frame);
        i += kFrameEntries;
        if (i < entries.size() && Near(entries[i], 563))
            ++i; // the stop mark
    }
    return frames;
}

} // namespace program_test
