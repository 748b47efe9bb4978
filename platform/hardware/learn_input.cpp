#include "platform/hardware/learn_input.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <system_error>

#include "platform/hardware/mode2.h"

namespace handheld::infrared {
namespace {

// Far beyond the longest useful recording: a learn keeps 200 entries, and a line is short.
constexpr std::uintmax_t kLongestFile = 1 << 20;

LearnInput refused(std::string problem, bool missing = false) {
    LearnInput input;
    input.problem = std::move(problem);
    input.missing = missing;
    return input;
}

std::string said_skipped(const mode2::Recording& recording) {
    if (recording.skipped_lines == 0)
        return {};
    std::string lines = recording.skipped_lines == 1
                            ? "1 line"
                            : std::to_string(recording.skipped_lines) + " lines";
    return "skipped " + lines + " before the first pulse/space line (\"" + recording.first_skipped +
           "\")";
}

} // namespace

LearnInput read_learn_input(const std::filesystem::path& host_path) {
    std::error_code ec;
    auto status = std::filesystem::status(host_path, ec);
    if (status.type() == std::filesystem::file_type::not_found)
        return refused("does not exist", true);
    if (status.type() == std::filesystem::file_type::directory)
        return refused("is a folder");
    if (!ec && std::filesystem::is_regular_file(status) &&
        std::filesystem::file_size(host_path, ec) > kLongestFile && !ec)
        return refused("is too long for a recording (more than 1 MiB)");
    errno = 0;
    std::ifstream in(host_path, std::ios::binary);
    if (!in)
        return refused(std::string("cannot be read: ") +
                       (errno ? std::strerror(errno) : "it cannot be opened"));
    std::string text;
    char buffer[4096];
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
        text.append(buffer, static_cast<size_t>(in.gcount()));
        if (text.size() > kLongestFile)
            return refused("is too long for a recording (more than 1 MiB)");
    }
    if (in.bad())
        return refused("cannot be read");
    std::string why;
    auto recording = mode2::parse_recording(text, &why);
    if (!recording)
        return refused("is not pulse/space text: " + why);
    LearnInput input;
    input.entries = std::move(recording->entries);
    input.note = said_skipped(*recording);
    return input;
}

} // namespace handheld::infrared
