#include "platform/hardware/settled_file.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <thread>

namespace handheld::infrared {
namespace {

using steady = std::chrono::steady_clock;
using Outcome = SettledFile::Outcome;

// How often the file is looked at while it settles: often enough that the wait ends soon after
// the quiet time, rarely enough to cost nothing.
constexpr std::chrono::milliseconds kLookEvery{10};

// What tells one version of a file from the next without reading it: a rewrite in place changes
// the size or the times, a file renamed over it changes its identity.
struct Stamp {
    int error = 0; // errno of a failed look
    dev_t device = 0;
    ino_t inode = 0;
    mode_t mode = 0;
    off_t size = 0;
    timespec modified{};
    timespec changed{};

    bool operator==(const Stamp& other) const {
        return error == other.error && device == other.device && inode == other.inode &&
               mode == other.mode && size == other.size && same(modified, other.modified) &&
               same(changed, other.changed);
    }
    static bool same(const timespec& a, const timespec& b) {
        return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
    }
};

Stamp stamp_of(const std::filesystem::path& path) {
    Stamp stamp;
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0) {
        stamp.error = errno;
        return stamp;
    }
    stamp.device = status.st_dev;
    stamp.inode = status.st_ino;
    stamp.mode = status.st_mode;
    stamp.size = status.st_size;
    stamp.modified = status.st_mtim;
    stamp.changed = status.st_ctim;
    return stamp;
}

SettledFile outcome(Outcome what, std::string reason = {}) {
    SettledFile file;
    file.outcome = what;
    file.reason = std::move(reason);
    return file;
}

bool is_missing(const Stamp& stamp) {
    return stamp.error == ENOENT || stamp.error == ENOTDIR;
}

// What can be told without reading: nothing is waited for there.
bool told_at_once(const Stamp& stamp) {
    return is_missing(stamp) || (!stamp.error && S_ISDIR(stamp.mode));
}

SettledFile judged_unread(const Stamp& stamp) {
    if (is_missing(stamp))
        return outcome(Outcome::missing);
    return outcome(Outcome::folder);
}

SettledFile read_whole(const std::filesystem::path& path, const Stamp& stamp,
                       std::uintmax_t longest) {
    if (stamp.error)
        return outcome(Outcome::unreadable, std::strerror(stamp.error));
    if (S_ISREG(stamp.mode) && static_cast<std::uintmax_t>(stamp.size) > longest)
        return outcome(Outcome::too_long);
    errno = 0;
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return outcome(Outcome::unreadable, errno ? std::strerror(errno) : "it cannot be opened");
    SettledFile file;
    char buffer[4096];
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
        file.text.append(buffer, static_cast<size_t>(in.gcount()));
        if (file.text.size() > longest)
            return outcome(Outcome::too_long);
    }
    if (in.bad())
        return outcome(Outcome::unreadable, "it cannot be read");
    return file;
}

} // namespace

SettledFile read_settled_file(const std::filesystem::path& host_path, std::uintmax_t longest,
                              const FileSettling& settling) {
    const auto deadline = steady::now() + settling.limit;
    Stamp seen = stamp_of(host_path);
    auto quiet_since = steady::now();
    for (;;) {
        if (told_at_once(seen))
            return judged_unread(seen);
        if (steady::now() - quiet_since >= settling.quiet) {
            SettledFile file = read_whole(host_path, seen, longest);
            Stamp after = stamp_of(host_path);
            if (after == seen)
                return file;
            // Written to while it was read: what was read may be half old, half new.
            seen = after;
            quiet_since = steady::now();
            continue;
        }
        if (steady::now() >= deadline)
            return outcome(Outcome::unsettled);
        std::this_thread::sleep_for(kLookEvery);
        Stamp now = stamp_of(host_path);
        if (now != seen) {
            seen = now;
            quiet_since = steady::now();
        }
    }
}

} // namespace handheld::infrared
