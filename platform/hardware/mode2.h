// The text form of infrared timings that common infrared tools read and write: one
// `pulse N` (carrier on) or `space N` (carrier off) line per entry, N in microseconds.
// In memory an entry is a signed duration: positive for a pulse, negative for a space.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace handheld::mode2 {

// Parses the text. Blank lines and lines starting with '#' are skipped; "timeout N" counts as a
// space; a zero-length pulse or space is no entry. Any other line, or a number above 2^31-1,
// makes the whole text invalid (nullopt).
std::optional<std::vector<int32_t>> parse(std::string_view text);

// One line per entry, each ending with '\n'; a 0 entry (neither pulse nor space) writes nothing.
std::string format(std::span<const int32_t> entries);
std::string format_entry(int32_t entry);

} // namespace handheld::mode2
