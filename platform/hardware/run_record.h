// A record of everything the transmitter emits in this process, for checking that two runs of
// the test suite send the same infrared, byte for byte.
//
// When the environment names a folder in ZIRK_IR_RECORD_DIR, each emitted entry is appended as a
// `pulse N` / `space N` line to a file in that folder named after the process: the executable's
// name, and for a GoogleTest executable run for one test (as CTest runs each test) that test's
// name. Without the variable nothing is written.
//
// On the real clock the trailing space of a burst lasts until the port closes, which is wall
// time; the record writes a comment line in its place.
#pragma once

#include <string>
#include <string_view>

namespace handheld::hardware {

// Appends one line (with its newline).
void append_to_run_record(std::string_view line);

// The record's file name for a process started with these arguments (NUL-separated, as the
// kernel gives them): "<executable>[.<test>].mode2", with characters outside [A-Za-z0-9._-]
// replaced by '_'.
std::string run_record_name(std::string_view command_line);

} // namespace handheld::hardware
