/*
 * Keeps the handheld's attribute bits beside the host files, in a map that is saved as a text file
 * in the state folder. Callers reach the map through lock_records, which loads it again when the
 * device root has changed and hands back the held lock. Entries are keyed by their path relative
 * to the root, and an entry whose bits equal the default for its kind gets no record. A change is
 * made in the map and then, under the same lock, the whole file is written again.
 */
#include "platform/kernel/file_attributes.h"

#include <cstdio>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>
#include <string>

#include "platform/kernel/atomic_file.h"
#include "platform/kernel/device_root.h"
#include "platform/kernel/files.h"
#include "platform/kernel/suspension.h"

namespace fs = std::filesystem;

namespace handheld::file_attributes {
namespace {

constexpr DWORD kSettable = FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN |
                            FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_ARCHIVE |
                            FILE_ATTRIBUTE_TEMPORARY;
// What an entry without a record has: a file the archive bit, a folder nothing.
constexpr DWORD kFileDefault = FILE_ATTRIBUTE_ARCHIVE;
constexpr DWORD kFolderDefault = 0;
constexpr char kRecordName[] = "attributes.txt";

struct Records {
    handheld::KernelMutex lock;
    fs::path root; // the device root the records were loaded for
    std::map<std::string, DWORD> bits;
};

Records& records() {
    static Records* instance = new Records;
    return *instance;
}

// Each line: eight hex digits, one blank, the path relative to the root with "/" separators.
void load_for(Records& r, const fs::path& root) {
    // Set before reading, so a root whose record file is missing counts as loaded with an empty
    // map and is not read again on each call.
    r.root = root;
    r.bits.clear();
    std::ifstream in(device_root::state_folder() / kRecordName);
    std::string line;
    while (std::getline(in, line)) {
        // Ten characters is the shortest usable line: eight digits, the blank and a path of one
        // character.
        if (line.size() < 10 || line[8] != ' ')
            continue;
        unsigned long value = std::strtoul(line.substr(0, 8).c_str(), nullptr, 16);
        r.bits[line.substr(9)] = static_cast<DWORD>(value) & kSettable;
    }
}

// The caller must hold the records' lock, since the whole map is walked here.
void save(const Records& r) {
    std::ostringstream out;
    for (const auto& [key, value] : r.bits) {
        char hex[16];
        std::snprintf(hex, sizeof hex, "%08x ", static_cast<unsigned>(value));
        out << hex << key << '\n';
    }
    write_file_atomically(device_root::state_folder() / kRecordName, out.str());
}

// The records, loaded for the current device root.
std::unique_lock<handheld::KernelMutex> lock_records(Records*& out) {
    Records& r = records();
    std::unique_lock guard(r.lock);
    fs::path root = device_root::get();
    if (root != r.root)
        load_for(r, root);
    out = &r;
    return guard;
}

// With the root "/srv/dev", the host path "/srv/dev/Docs/a.txt" gives "Docs/a.txt". A path outside
// the root starts with ".." and gives an empty key, as does an unset root; store, forget and move
// then do nothing.
std::string key_of(const fs::path& host) {
    fs::path root = device_root::get();
    if (root.empty())
        return {};
    fs::path rel = host.lexically_normal().lexically_relative(root);
    if (rel.empty() || *rel.begin() == "..")
        return {};
    return rel.generic_string();
}

// The separator check keeps siblings apart: "Docs/a" lies below "Docs", but "Docs2/a" does not.
bool below(const std::string& key, const std::string& folder) {
    return key.size() > folder.size() && key.compare(0, folder.size(), folder) == 0 &&
           key[folder.size()] == '/';
}

} // namespace

DWORD report(const fs::path& host, bool is_directory) {
    Records* r = nullptr;
    auto guard = lock_records(r);
    DWORD bits = is_directory ? kFolderDefault : kFileDefault;
    auto it = r->bits.find(key_of(host));
    if (it != r->bits.end())
        bits = it->second;
    if (is_directory)
        return bits | FILE_ATTRIBUTE_DIRECTORY;
    // A file recorded with no bits at all needs a nonzero answer, and FILE_ATTRIBUTE_NORMAL is
    // that answer.
    return bits ? bits : FILE_ATTRIBUTE_NORMAL;
}

bool is_read_only(const fs::path& host) {
    return (report(host, false) & FILE_ATTRIBUTE_READONLY) != 0;
}

void store(const fs::path& host, DWORD attributes) {
    std::string key = key_of(host);
    if (key.empty())
        return;
    Records* r = nullptr;
    auto guard = lock_records(r);
    std::error_code ec;
    bool is_directory = fs::is_directory(host, ec);
    DWORD bits = attributes & kSettable;
    DWORD fallback = is_directory ? kFolderDefault : kFileDefault;
    auto it = r->bits.find(key);
    // A default needs no record, so an existing one is dropped. Zero is a folder's default but not
    // a file's: a file stored with 0 keeps a record, or report would give it the archive bit
    // again.
    if (bits == fallback) {
        if (it == r->bits.end())
            return;
        r->bits.erase(it);
    } else if (it != r->bits.end() && it->second == bits) {
        return;
    } else {
        r->bits[key] = bits;
    }
    save(*r);
}

void forget(const fs::path& host) {
    std::string key = key_of(host);
    if (key.empty())
        return;
    Records* r = nullptr;
    auto guard = lock_records(r);
    bool changed = false;
    // The whole map is searched because a folder's entries need not follow it directly: "Docs-old"
    // sorts between "Docs" and "Docs/a".
    for (auto it = r->bits.begin(); it != r->bits.end();) {
        if (it->first == key || below(it->first, key)) {
            it = r->bits.erase(it);
            changed = true;
        } else {
            ++it;
        }
    }
    if (changed)
        save(*r);
}

void move(const fs::path& from, const fs::path& to) {
    std::string old_key = key_of(from);
    std::string new_key = key_of(to);
    if (old_key.empty() || new_key.empty())
        return;
    Records* r = nullptr;
    auto guard = lock_records(r);
    // Renamed keys are collected apart, so that the loop cannot meet them again. Moving "Docs" to
    // "New" turns "Docs/a" into "New" plus "/a".
    std::map<std::string, DWORD> moved;
    for (auto it = r->bits.begin(); it != r->bits.end();) {
        if (it->first == old_key || below(it->first, old_key)) {
            moved[new_key + it->first.substr(old_key.size())] = it->second;
            it = r->bits.erase(it);
        } else {
            ++it;
        }
    }
    if (moved.empty())
        return;
    for (auto& [key, value] : moved)
        r->bits[key] = value;
    save(*r);
}

void copy(const fs::path& from, const fs::path& to) {
    std::error_code ec;
    store(to, report(from, fs::is_directory(from, ec)));
}

} // namespace handheld::file_attributes
