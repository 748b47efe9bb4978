#include "platform/hardware/learn_input.h"

#include "platform/hardware/mode2.h"
#include "platform/hardware/settled_file.h"

namespace handheld::infrared {
namespace {

// Far beyond the longest useful recording: a learn keeps 200 entries, and a line is short.
constexpr std::uintmax_t kLongestFile = 1 << 20;

// A capture tool writes a press as it hears it; the longest pause inside one press is the gap
// between two frames of a held button (about 110 ms for the common protocols), so a quarter of
// a second unchanged means the writer is done. A user waits that long after a tap unawares. A
// file still changing after two seconds is being written by something that does not stop (a
// capture left running): the learn is not kept waiting, and the screen not frozen, for longer.
constexpr FileSettling kSettling{std::chrono::milliseconds(250), std::chrono::seconds(2)};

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

std::string said_unread(const SettledFile& file) {
    switch (file.outcome) {
    case SettledFile::Outcome::missing:
        return "does not exist";
    case SettledFile::Outcome::folder:
        return "is a folder";
    case SettledFile::Outcome::too_long:
        return "is too long for a recording (more than 1 MiB)";
    case SettledFile::Outcome::unsettled:
        return "is still being written: it kept changing for " +
               std::to_string(kSettling.limit.count() / 1000) + " seconds";
    case SettledFile::Outcome::unreadable:
    case SettledFile::Outcome::read:
        break;
    }
    return "cannot be read: " + file.reason;
}

} // namespace

LearnInput read_learn_input(const std::filesystem::path& host_path) {
    SettledFile file = read_settled_file(host_path, kLongestFile, kSettling);
    if (file.outcome != SettledFile::Outcome::read)
        return refused(said_unread(file), file.outcome == SettledFile::Outcome::missing);
    mode2::RecordingFault fault;
    auto recording = mode2::parse_recording(file.text, &fault);
    if (!recording)
        return refused((fault.cut ? "is cut short: " : "is not pulse/space text: ") + fault.text);
    LearnInput input;
    input.entries = std::move(recording->entries);
    input.note = said_skipped(*recording);
    return input;
}

} // namespace handheld::infrared
