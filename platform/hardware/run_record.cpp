/*
 * Appends lines to a per-process file whose folder comes from the environment and whose name is
 * built from the command line. The first append_to_run_record opens the stream through
 * record_stream and later calls reuse it. With no folder set, or a file that did not open,
 * appending does nothing.
 */
#include "platform/hardware/run_record.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>

namespace handheld::hardware {
namespace {

std::string file_safe(std::string_view text) {
    std::string safe(text);
    for (char& c : safe) {
        bool kept = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                    c == '.' || c == '_' || c == '-';
        if (!kept)
            c = '_';
    }
    return safe;
}

std::string own_command_line() {
    std::ifstream in("/proc/self/cmdline", std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Opened at the first entry, so that a process that emits nothing leaves no file; every process
// of one run with the same name appends to one file.
std::ofstream* record_stream() {
    // Initialised once, so changing the variable after the first entry has no effect.
    static std::optional<std::ofstream> stream = []() -> std::optional<std::ofstream> {
        const char* folder = std::getenv("ZIRK_IR_RECORD_DIR");
        if (!folder || !*folder)
            return std::nullopt;
        std::filesystem::path path =
            std::filesystem::path(folder) / run_record_name(own_command_line());
        return std::ofstream(path, std::ios::out | std::ios::app | std::ios::binary);
    }();
    return stream && stream->is_open() ? &*stream : nullptr;
}

} // namespace

std::string run_record_name(std::string_view command_line) {
    std::string_view executable = command_line.substr(0, command_line.find('\0'));
    if (auto slash = executable.rfind('/'); slash != std::string_view::npos)
        executable.remove_prefix(slash + 1);
    std::string name = file_safe(executable);

    constexpr std::string_view filter = "--gtest_filter=";
    // Each pass takes the argument after the NUL at `at`. "/bin/app", "--gtest_filter=A.B/0" gives
    // "app.A.B_0.mode2"; only the first filter counts.
    for (size_t at = command_line.find('\0'); at != std::string_view::npos;) {
        size_t end = command_line.find('\0', at + 1);
        // Without a closing NUL `end` is npos and the length wraps to a huge value, which substr
        // cuts to the rest of the text.
        std::string_view argument = command_line.substr(at + 1, end - at - 1);
        if (argument.starts_with(filter)) {
            name += '.' + file_safe(argument.substr(filter.size()));
            break;
        }
        at = end;
    }
    return name + ".mode2";
}

void append_to_run_record(std::string_view line) {
    if (std::ofstream* stream = record_stream()) {
        *stream << line;
        // Flushed each time so that a later abort loses no line already appended.
        stream->flush();
    }
}

} // namespace handheld::hardware
