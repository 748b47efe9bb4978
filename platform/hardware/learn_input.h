// A file of `pulse`/`space` lines that the receiver plays when the program learns, as a user
// records it with common infrared tools. The file is read whole at each learn, so that the user
// may write the next recording to it between two learns; it is read once it has stopped
// changing (see settled_file.h), so that a recording still being written is not taken in part.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace handheld::infrared {

struct LearnInput {
    // What the receiver plays; empty when the file cannot be played (then `problem` says why).
    std::vector<int32_t> entries;
    // One clause after the file's name: "does not exist", "is a folder", "cannot be read: ...",
    // "is still being written: ...", "is cut short: ...", "is not pulse/space text: line 3 is ...".
    std::string problem;
    bool missing = false; // the file does not exist
    // Lines skipped before the first duration (a capture tool's header), said as one clause; or
    // empty.
    std::string note;
};

// Waits until the file has stopped changing (a quarter of a second unchanged, two seconds at
// most), then reads and parses it (see mode2::parse_recording). A file longer than any recording
// the receiver could hold in a learn is refused unread.
LearnInput read_learn_input(const std::filesystem::path& host_path);

} // namespace handheld::infrared
