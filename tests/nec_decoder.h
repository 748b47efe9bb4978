// A NEC decoder written from the protocol, to read back what the transmitter emitted
// independently of how the program built it.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace program_test {

// The 32 bits of the first frame: a 9 ms header mark and 4.5 ms space, then 32 bits, each a
// 563 us mark and a short (0) or long (1) space, first bit first. Nothing when the entries do
// not start with such a frame.
std::optional<uint32_t> DecodeNec(const std::vector<int32_t>& entries);

// Every frame, in order. Nothing when a burst is not a whole frame (no output at all gives an
// empty list).
std::optional<std::vector<uint32_t>> DecodeNecFrames(const std::vector<int32_t>& entries);

} // namespace program_test
