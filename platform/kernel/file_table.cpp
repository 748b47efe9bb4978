/*
 * Keeps one process-wide map from a file's device and inode numbers to its opens and mapping
 * count, so that different paths to one file meet in the same entry. An open is compared with the
 * earlier ones and added under a single hold of the lock, so two rival opens cannot both pass. An
 * entry stays only while it has an open or a mapping, which lets in_use answer from the presence
 * of the key alone.
 */
#include "platform/kernel/file_table.h"

#include <map>
#include <mutex>
#include <sys/stat.h>
#include <vector>

#include "platform/kernel/files.h"
#include "platform/kernel/lock_probe.h"
#include "platform/kernel/suspension.h"

namespace handheld::file_table {
namespace {

struct Open {
    DWORD access;
    DWORD share;
    // Only compared by address, never dereferenced; it tells unregister_open which opens to drop.
    const void* owner;
};

struct Entry {
    std::vector<Open> opens;
    int mappings = 0;
};

struct Table {
    KernelMutex lock;
    std::map<FileId, Entry> files;
};

Table& table() {
    // Never deleted, so files closed by static destructors at exit still find the table.
    static Table* instance = new Table;
    return *instance;
}

// An open without read or write access (a query) takes part in no sharing at all.
bool conflicts(const Open& a, const Open& b) {
    if (a.access == 0 || b.access == 0)
        return false;
    auto needs = [](const Open& user, const Open& other) {
        return ((user.access & GENERIC_READ) && !(other.share & FILE_SHARE_READ)) ||
               ((user.access & GENERIC_WRITE) && !(other.share & FILE_SHARE_WRITE));
    };
    // Asked both ways: a new reader with share 0 passes needs(a, b) against a reader that shares
    // reading, but fails needs(b, a), because it refuses the access already held.
    return needs(a, b) || needs(b, a);
}

} // namespace

std::optional<FileId> id_of(const std::filesystem::path& host) {
    struct stat st {};
    // stat follows links, so a link yields the identity of its target.
    if (::stat(host.c_str(), &st) != 0)
        return std::nullopt;
    return FileId{st.st_dev, st.st_ino};
}

std::optional<FileId> id_of(int fd) {
    struct stat st {};
    if (::fstat(fd, &st) != 0)
        return std::nullopt;
    return FileId{st.st_dev, st.st_ino};
}

bool register_open(FileId id, DWORD access, DWORD share, const void* owner) {
    auto& t = table();
    std::lock_guard guard(t.lock);
    lock_probe::inside(lock_probe::Table::files);
    Open fresh{access, share, owner};
    Entry& entry = t.files[id];
    for (const Open& other : entry.opens) {
        if (conflicts(fresh, other)) {
            if (entry.opens.empty() && entry.mappings == 0)
                t.files.erase(id);
            return false;
        }
    }
    entry.opens.push_back(fresh);
    return true;
}

void unregister_open(FileId id, const void* owner) {
    auto& t = table();
    std::lock_guard guard(t.lock);
    auto it = t.files.find(id);
    if (it == t.files.end())
        return;
    auto& opens = it->second.opens;
    // Removes every open of this owner under the id; an unknown owner changes nothing.
    std::erase_if(opens, [&](const Open& o) { return o.owner == owner; });
    if (opens.empty() && it->second.mappings == 0)
        t.files.erase(it);
}

void add_mapping(FileId id) {
    auto& t = table();
    std::lock_guard guard(t.lock);
    ++t.files[id].mappings;
}

void remove_mapping(FileId id) {
    auto& t = table();
    std::lock_guard guard(t.lock);
    auto it = t.files.find(id);
    if (it == t.files.end())
        return;
    if (--it->second.mappings <= 0 && it->second.opens.empty())
        t.files.erase(it);
}

bool is_mapped(FileId id) {
    auto& t = table();
    std::lock_guard guard(t.lock);
    auto it = t.files.find(id);
    return it != t.files.end() && it->second.mappings > 0;
}

bool in_use(FileId id) {
    auto& t = table();
    std::lock_guard guard(t.lock);
    return t.files.count(id) != 0;
}

} // namespace handheld::file_table
