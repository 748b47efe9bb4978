// An RC-5 decoder written from the protocol, to read back what the transmitter emitted
// independently of how the program built it.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace program_test {

struct Rc5Frame {
    bool toggle = false;
    int address = 0; // 5 bits
    int command = 0; // 7 bits: the second start bit, inverted, is the seventh
    bool operator==(const Rc5Frame&) const = default;
};

// Every frame, in order. A frame is 14 bits of 1778 us in Manchester code, a one a space then a
// mark: two start bits, a toggle, 5 address bits and 6 command bits, most significant first;
// frames are apart by more than any space inside one. Nothing when a burst is not a whole frame
// (no output at all gives an empty list).
std::optional<std::vector<Rc5Frame>> DecodeRc5Frames(const std::vector<int32_t>& entries);

} // namespace program_test
