#include "tests/rc5_decoder.h"

#include <cmath>
#include <cstdlib>

namespace program_test {
namespace {

constexpr int kHalfBit = 889;
constexpr int kHalvesInFrame = 28;
// Inside a frame no level lasts longer than two half bits.
constexpr int32_t kLongestInsideFrame = 3 * kHalfBit;

// How many half bits an entry lasts, or 0 when it is no whole number of them (30 % or 100 us
// off, whichever is more).
int HalfBits(int32_t entry) {
    const int magnitude = std::abs(entry);
    const int halves = static_cast<int>(std::lround(magnitude / double(kHalfBit)));
    const int expected = halves * kHalfBit;
    const int allowed = std::max(expected * 3 / 10, 100);
    return halves > 0 && std::abs(magnitude - expected) <= allowed ? halves : 0;
}

// The frame made of the levels of one burst (mark first).
std::optional<Rc5Frame> FrameOf(const std::vector<int32_t>& burst) {
    // The first start bit is a one: its first half is the silence before the burst.
    std::vector<bool> levels{false};
    for (int32_t entry : burst) {
        const int halves = HalfBits(entry);
        if (halves == 0 || halves > 2)
            return std::nullopt;
        levels.insert(levels.end(), static_cast<size_t>(halves), entry > 0);
    }
    // A frame ending with a zero ends on its space, which the gap swallows.
    if (levels.size() == kHalvesInFrame - 1)
        levels.push_back(false);
    if (levels.size() != kHalvesInFrame)
        return std::nullopt;
    std::vector<bool> bits;
    for (size_t i = 0; i < levels.size(); i += 2) {
        if (levels[i] == levels[i + 1])
            return std::nullopt;
        bits.push_back(levels[i + 1]);
    }
    auto field = [&bits](size_t from, size_t count) {
        int value = 0;
        for (size_t i = from; i < from + count; ++i)
            value = value << 1 | (bits[i] ? 1 : 0);
        return value;
    };
    if (!bits[0])
        return std::nullopt;
    return Rc5Frame{bits[2], field(3, 5), field(8, 6) | (bits[1] ? 0 : 64)};
}

} // namespace

std::optional<std::vector<Rc5Frame>> DecodeRc5Frames(const std::vector<int32_t>& entries) {
    std::vector<Rc5Frame> frames;
    std::vector<int32_t> burst;
    auto end_burst = [&]() {
        if (burst.empty())
            return true;
        auto frame = FrameOf(burst);
        burst.clear();
        if (!frame)
            return false;
        frames.push_back(*frame);
        return true;
    };
    for (int32_t entry : entries) {
        if (entry < -kLongestInsideFrame) {
            if (!end_burst())
                return std::nullopt;
            continue;
        }
        if (burst.empty() && entry < 0)
            continue; // silence before the first mark
        burst.push_back(entry);
    }
    if (!end_burst())
        return std::nullopt;
    return frames;
}

} // namespace program_test
