// The infrared link of the emulated handheld, for tests and the front ends.
//
// Transmitter: the edges of the transmitter pin are decoded into marks and spaces (see
// transmitter_decoder.h) and kept as signed microseconds (mark positive, space negative), and
// written as `pulse N` / `space N` lines to the output file when one is set. The trailing space
// of a burst is written when the infrared serial port closes or when the output is flushed or
// read here. The raw edge list is kept as well.
//
// Receiver: played signals pull the receiver line low once per carrier pulse; it idles high.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace handheld::infrared {

// Plays a signal into the receiver, starting at `start_ns` on the one clock, with the carrier
// at `carrier_hz` (non-zero). Several signals may be queued; the line is low while any of them
// pulls it low. The text form returns false (and plays nothing) when the text is not valid.
bool play(std::string_view mode2_text, uint32_t carrier_hz, int64_t start_ns);
void play(std::span<const int32_t> entries, uint32_t carrier_hz, int64_t start_ns);

// A signal the receiver plays whenever the program listens: at the first poll of the receiver
// line after the infrared port was opened, 1 ms later, once per opening. Empty entries stop it.
// This is how a user teaches the program a code recorded with common infrared tools.
void set_learn_input(std::vector<int32_t> entries, uint32_t carrier_hz);
// The same from a host file of `pulse`/`space` lines (see learn_input.h), read afresh at each
// listening, so that a user may write the next recording to it between two learns. A file that
// cannot be read then, or that is no such text, plays nothing, and one line on stderr says why;
// lines skipped before the first duration are said there too. Replaces the entries above (and
// they replace it); an empty path stops it.
void set_learn_input_file(std::filesystem::path host_path, uint32_t carrier_hz);

// For tests that act while the program listens: called at each poll of the receiver line, on
// the polling thread, with the time that thread reads then. An empty one removes it; so does the
// reset of the hardware.
void set_receiver_poll_hook(std::function<void(int64_t now_ns)> hook);

// Holds the receiver line low from `from_ns` to `until_ns`, as a receiver stuck on would.
void hold_receiver_low(int64_t from_ns, int64_t until_ns);

// What the transmitter emitted since the last clear. Both flush the pending space first.
std::vector<int32_t> emitted();
std::string emitted_text();
// Ends the current burst and writes its trailing space up to now.
void flush();

struct Edge {
    int64_t ns;
    bool level; // the transmitter's level after the edge (true: LED on)
};
std::vector<Edge> transmitted_edges();
// Rising edges in the edge list: the carrier cycles emitted.
size_t carrier_cycles();

// Appends the emitted lines to a host file as they are decoded; an empty path stops that. False
// (with the reason in *error) when the file cannot be opened for appending: a folder, a path
// under a file, a folder without the right to write; nothing is written then.
bool set_output_file(const std::filesystem::path& host_path, std::string* error = nullptr);
// Whether a write to the output file has failed since it was set: every entry from that one on
// is lost. The first failure is also said on stderr when it happens.
bool output_failed();
// Forgets what was emitted (entries and edges); the decoder starts afresh.
void clear_output();

} // namespace handheld::infrared
