// Reading a host file that another program may still be writing: a capture tool at the tap, a
// copy in progress. The file is read only once it has stopped changing, so that what is read is
// what the writer meant, not the part of it written so far.
//
// The wait is on the host's own time and the file's metadata, never on the handheld's clock:
// the writer lives on the host, and the handheld's clock may stand still while it writes.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>

namespace handheld::infrared {

struct FileSettling {
    // Size, modification time and identity unchanged for this long: the writer is done.
    std::chrono::milliseconds quiet;
    // A file still changing after this long is refused: the wait never goes on for ever.
    std::chrono::milliseconds limit;
};

struct SettledFile {
    enum class Outcome { read, missing, folder, too_long, unreadable, unsettled };
    Outcome outcome = Outcome::read;
    std::string text;   // the whole file when read
    std::string reason; // unreadable: what the host said
};

// Waits until the file has stopped changing, then reads it whole; when it changed while being
// read, waits and reads again. A file longer than `longest` bytes is refused unread.
SettledFile read_settled_file(const std::filesystem::path& host_path, std::uintmax_t longest,
                              const FileSettling& settling);

} // namespace handheld::infrared
