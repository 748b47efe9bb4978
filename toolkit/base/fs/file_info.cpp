/*
 * Looks a path up once, in the constructor, and runs later file operations on it through Win32
 * calls. The path is stored as given, and its macros are expanded at each use. Later operations do
 * not look the file up again; only set_read_only updates the stored attributes. The free functions
 * at the end need no FileInfo and report no error code.
 */
#include "toolkit/base/fs/file_info.h"

#include "platform/kernel/files.h"
#include "platform/kernel/last_error.h"
#include "platform/kernel/timing.h"
#include "toolkit/base/path/path_macros.h"
#include "toolkit/base/path/paths.h"

namespace {

constexpr DWORD directory_bit = 0x10;
constexpr DWORD read_only_bit = 0x01;

uint64_t ticks_of(const FILETIME& time) {
    return (uint64_t{time.dwHighDateTime} << 32) | time.dwLowDateTime;
}

} // namespace

FileInfo::FileInfo(const std::wstring& path) : path_(path) {
    std::wstring expanded = expand_path_macros(path);
    WIN32_FIND_DATAW found{};
    HANDLE search = FindFirstFileW(expanded.c_str(), &found);
    if (search != INVALID_HANDLE_VALUE) {
        // FindClose may change the thread's last error, so the value left by the search is put
        // back for the read at the end.
        DWORD error = GetLastError();
        FindClose(search);
        SetLastError(error);
        attributes_ = found.dwFileAttributes;
        size_ = found.nFileSizeLow;
        // The platform gives the creation time in UTC, while DateTime holds local time. If the
        // conversion fails, date() keeps its default.
        FILETIME local{};
        if (FileTimeToLocalFileTime(&found.ftCreationTime, &local)) {
            time_.set_file_time(ticks_of(local));
        }
    }
    last_error_ = GetLastError();
}

// The value for a missing file has every bit set, so existence has to be tested before the bit.
bool FileInfo::is_directory() const {
    return exists() && (attributes_ & directory_bit);
}

bool FileInfo::is_read_only() const {
    return exists() && (attributes_ & read_only_bit);
}

bool FileInfo::set_read_only(bool flag) {
    // A file that was not found has no attributes to change; its all-ones value would pass
    // for read-only (and, cleared of that bit, is no set of attributes to give a file).
    if (!exists()) {
        return false;
    }
    // Attributes 0x20 become 0x21 when the flag is set, and 0x21 goes back to 0x20 when it is
    // cleared. If nothing would change, the platform is not called.
    DWORD wanted = flag ? (attributes_ | read_only_bit) : (attributes_ & ~read_only_bit);
    if (wanted == attributes_) {
        return true;
    }
    if (!SetFileAttributesW(expand_path_macros(path_).c_str(), wanted)) {
        last_error_ = GetLastError();
        return false;
    }
    attributes_ = wanted;
    return true;
}

bool FileInfo::remove() {
    std::wstring expanded = expand_path_macros(path_);
    // The choice rests on the snapshot, so a path that was not found goes to DeleteFileW.
    // RemoveDirectoryW takes only an empty folder.
    bool done = is_directory() ? RemoveDirectoryW(expanded.c_str()) : DeleteFileW(expanded.c_str());
    last_error_ = GetLastError();
    return done;
}

bool FileInfo::copy_to(const std::wstring& destination) {
    // FALSE lets the copy replace an existing destination.
    bool done = CopyFileW(expand_path_macros(path_).c_str(),
                          expand_path_macros(destination).c_str(), FALSE);
    last_error_ = GetLastError();
    return done;
}

// Unlike copy_to, this fails when the destination file exists. The object keeps the old path after
// a move.
bool FileInfo::move_to(const std::wstring& destination) {
    bool done =
        MoveFileW(expand_path_macros(path_).c_str(), expand_path_macros(destination).c_str());
    last_error_ = GetLastError();
    return done;
}

bool FileInfo::create_subdirectory(const std::wstring& name) {
    bool done = CreateDirectoryW(expand_path_macros(join_path(path_, name)).c_str(), nullptr);
    last_error_ = GetLastError();
    return done;
}

double free_disk_space(const std::wstring& path) {
    ULARGE_INTEGER available{};
    if (!GetDiskFreeSpaceExW(expand_path_macros(path).c_str(), &available, nullptr, nullptr)) {
        return 0;
    }
    return static_cast<double>(available.QuadPart);
}

void make_directories(const std::wstring& path) {
    if (path.empty()) {
        return;
    }
    // Parents come first because CreateDirectoryW makes one level only. The recursion ends at the
    // empty path, so parent_directory must get there from any input.
    make_directories(parent_directory(path));
    CreateDirectoryW(expand_path_macros(strip_trailing_separator(path)).c_str(), nullptr);
}

void delete_file(const std::wstring& path) {
    DeleteFileW(expand_path_macros(path).c_str());
}
