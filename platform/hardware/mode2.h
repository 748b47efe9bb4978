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

// Parses the text. A UTF-8 byte-order mark at its start is skipped. Blank lines and lines starting
// with '#' are skipped; "timeout N" counts as a space; a zero-length pulse or space is no entry.
// Any other line, or a number above 2^31-1, makes the whole text invalid (nullopt).
std::optional<std::vector<int32_t>> parse(std::string_view text);

// A signal as a capture tool saved it, read for the receiver to play.
struct Recording {
    std::vector<int32_t> entries;
    // Lines before the first `pulse`/`space` line that are no durations (a capture tool's header
    // naming its driver and device, a "timeout" line), skipped; and the first of them, as shown.
    size_t skipped_lines = 0;
    std::string first_skipped;
};

// Why a text is no recording, naming the line and its number.
struct RecordingFault {
    // The text stops inside its signal: its last line has no end of line (a writer still at it,
    // or one that was stopped).
    bool cut = false;
    std::string text;
};

// Reads the text as parse does, except that the lines before the first line whose word is
// `pulse` or `space` are skipped and counted (blank and '#' lines are skipped without a count),
// and that spaces before the first pulse are left out: the signal starts with its first pulse.
// Nothing (with the reason in *fault) when a later line is no duration, a `pulse`/`space` line
// is malformed or has no end of line, or the text holds no pulse of any length.
std::optional<Recording> parse_recording(std::string_view text, RecordingFault* fault = nullptr);

// A line of outside text fit for a one-line message: cut to a sane length (60 characters), bytes
// that are no UTF-8 shown as U+FFFD, control characters and the controls of bidirectional text
// (which would reorder what a terminal shows) as '?'.
std::string shown_line(std::string_view line);

// One line per entry, each ending with '\n'; a 0 entry (neither pulse nor space) writes nothing.
std::string format(std::span<const int32_t> entries);
std::string format_entry(int32_t entry);

} // namespace handheld::mode2
