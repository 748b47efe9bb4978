// Calls on file and folder names: delete, copy, move, folders and attributes.
#include <cerrno>
#include <cstdio>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "platform/kernel/device_root.h"
#include "platform/kernel/file_attributes.h"
#include "platform/kernel/file_object.h"
#include "platform/kernel/file_table.h"
#include "platform/kernel/files.h"
#include "platform/kernel/last_error.h"
#include "platform/kernel/unicode.h"

namespace fs = std::filesystem;
using namespace handheld;

namespace {

BOOL fail(DWORD code) {
    SetLastError(code);
    return FALSE;
}

BOOL succeed() {
    SetLastError(ERROR_SUCCESS);
    return TRUE;
}

// Sets the last error on every failure, so callers return at once when they get nothing.
std::optional<fs::path> map_name(LPCWSTR name) {
    DWORD error = ERROR_SUCCESS;
    if (!name) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return std::nullopt;
    }
    auto host = device_root::to_host(name, &error);
    if (!host)
        SetLastError(error);
    return host;
}

bool is_root(const fs::path& host) {
    return host == device_root::get();
}

// A read of zero bytes is the end of the file. The count written needs no check, because
// FileObject::write either writes everything or returns false. On failure the last error is the
// one set by the read or write.
bool copy_bytes(FileObject& from, FileObject& to) {
    std::vector<char> buffer(64 * 1024);
    for (;;) {
        DWORD got = 0;
        if (!from.read(buffer.data(), static_cast<DWORD>(buffer.size()), &got))
            return false;
        if (got == 0)
            return true;
        DWORD put = 0;
        if (!to.write(buffer.data(), got, &put))
            return false;
    }
}

// Copies the last write time as the handheld's copy does.
void copy_write_time(const FileObject& from, const FileObject& to) {
    struct stat st {};
    if (::fstat(from.fd(), &st) != 0)
        return;
    struct timespec times[2];
    // UTIME_OMIT leaves the access time of the copy as it is; only the write time is taken over.
    times[0].tv_sec = 0;
    times[0].tv_nsec = UTIME_OMIT;
    times[1] = st.st_mtim;
    ::futimens(to.fd(), times);
}

} // namespace

BOOL DeleteFileW(LPCWSTR name) {
    auto host = map_name(name);
    if (!host)
        return FALSE;
    std::error_code ec;
    auto status = fs::status(*host, ec);
    if (!fs::exists(status))
        return fail(missing_error(*host));
    if (fs::is_directory(status))
        return fail(ERROR_ACCESS_DENIED);
    // The host knows nothing of the recorded read-only bit, so unlink would not refuse such a file
    // by itself.
    if (file_attributes::is_read_only(*host))
        return fail(ERROR_ACCESS_DENIED);
    // A Linux host would delete an open file without complaint; the handheld's sharing violation
    // has to be produced here.
    auto id = file_table::id_of(*host);
    if (id && file_table::in_use(*id))
        return fail(ERROR_SHARING_VIOLATION);
    if (::unlink(host->c_str()) != 0)
        return fail(error_from_errno(errno));
    // Without this, a later file of the same name could show the deleted file's attributes.
    file_attributes::forget(*host);
    stamp_entry_time(host->parent_path());
    return succeed();
}

BOOL CopyFileW(LPCWSTR existing, LPCWSTR target, BOOL fail_if_exists) {
    auto source_host = map_name(existing);
    if (!source_host)
        return FALSE;
    auto target_host = map_name(target);
    if (!target_host)
        return FALSE;
    DWORD error = ERROR_SUCCESS;
    // The source is opened before the target, so a missing or unreadable source fails before an
    // existing target is truncated.
    auto source =
        open_host_file(*source_host, {GENERIC_READ, FILE_SHARE_READ, OPEN_EXISTING, 0}, &error);
    if (!source)
        return fail(error);
    std::error_code ec;
    if (fs::is_directory(*target_host, ec))
        return fail(ERROR_ACCESS_DENIED);
    // With fail_if_exists, an existing target makes open_host_file report ERROR_FILE_EXISTS;
    // otherwise it is emptied and overwritten.
    DWORD creation = fail_if_exists ? CREATE_NEW : CREATE_ALWAYS;
    auto copy = open_host_file(*target_host, {GENERIC_WRITE, 0, creation, 0}, &error);
    if (!copy)
        return fail(error);
    if (!copy_bytes(*source, *copy)) {
        // Saved before the cleanup, whose calls may change the last error. The incomplete target
        // is closed and then deleted.
        DWORD cause = GetLastError();
        copy.reset();
        ::unlink(target_host->c_str());
        file_attributes::forget(*target_host);
        return fail(cause);
    }
    // Must follow the copying, since each successful write stamps the target with the current
    // time.
    copy_write_time(*source, *copy);
    file_attributes::copy(*source_host, *target_host);
    return succeed();
}

BOOL MoveFileW(LPCWSTR existing, LPCWSTR target) {
    auto from = map_name(existing);
    if (!from)
        return FALSE;
    auto to = map_name(target);
    if (!to)
        return FALSE;
    std::error_code ec;
    if (!fs::exists(fs::symlink_status(*from, ec)))
        return fail(missing_error(*from));
    if (is_root(*from) || is_root(*to))
        return fail(ERROR_ACCESS_DENIED);
    // to_host ignores case, so with "a.txt" on the host both "\a.txt" and "\A.TXT" map to the same
    // path. The last part of the target is therefore taken as typed, and "A.TXT" becomes the new
    // name.
    if (*from == *to) {
        // The target names the same entry, perhaps in another case: take the name as given.
        std::wstring wanted(target);
        // A name without a separator gives npos, and npos + 1 wraps to 0, so the whole name is
        // taken.
        size_t cut = wanted.find_last_of(L"\\/");
        fs::path renamed = from->parent_path() / to_utf8(wanted.substr(cut + 1));
        if (renamed == *from)
            return succeed();
        // The check for an existing target must come before the rename, because the host's rename
        // silently replaces a file of that name.
        to = renamed;
    } else if (fs::exists(fs::symlink_status(*to, ec))) {
        return fail(ERROR_ALREADY_EXISTS);
    }
    auto id = file_table::id_of(*from);
    if (id && file_table::in_use(*id))
        return fail(ERROR_SHARING_VIOLATION);
    if (fs::is_directory(*from, ec)) {
        // Moving "/r/A" to "/r/A/B" gives "B", which lies inside the source and is refused; "/r/C"
        // gives "../C" and passes.
        auto rel = to->lexically_relative(*from);
        if (!rel.empty() && *rel.begin() != "..")
            return fail(ERROR_ACCESS_DENIED); // into itself
    }
    // A rename cannot cross host file systems. That case is reported as not supported, with no
    // attempt to copy instead.
    if (::rename(from->c_str(), to->c_str()) != 0)
        return fail(errno == EXDEV ? ERROR_NOT_SUPPORTED : error_from_errno(errno));
    file_attributes::move(*from, *to);
    stamp_entry_time(from->parent_path());
    stamp_entry_time(to->parent_path());
    return succeed();
}

BOOL CreateDirectoryW(LPCWSTR name, LPSECURITY_ATTRIBUTES) {
    auto host = map_name(name);
    if (!host)
        return FALSE;
    std::error_code ec;
    if (fs::exists(fs::symlink_status(*host, ec)))
        return fail(ERROR_ALREADY_EXISTS);
    // Here ENOENT means that the parent folder is missing, so it must not become the
    // ERROR_FILE_NOT_FOUND that error_from_errno would give.
    if (::mkdir(host->c_str(), 0755) != 0)
        return fail(errno == ENOENT ? ERROR_PATH_NOT_FOUND : error_from_errno(errno));
    // Clears records left under this name, for the folder and for anything below it, so that a new
    // folder starts with defaults.
    file_attributes::forget(*host);
    stamp_entry_time(*host);
    stamp_entry_time(host->parent_path());
    return succeed();
}

BOOL RemoveDirectoryW(LPCWSTR name) {
    auto host = map_name(name);
    if (!host)
        return FALSE;
    if (is_root(*host))
        return fail(ERROR_ACCESS_DENIED);
    std::error_code ec;
    auto status = fs::status(*host, ec);
    if (!fs::exists(status))
        return fail(missing_error(*host));
    if (!fs::is_directory(status))
        return fail(ERROR_DIRECTORY);
    // Checked here because the read-only bit lives in the record and rmdir cannot see it. A folder
    // that still has entries is refused by rmdir itself.
    if (file_attributes::report(*host, true) & FILE_ATTRIBUTE_READONLY)
        return fail(ERROR_ACCESS_DENIED);
    if (::rmdir(host->c_str()) != 0)
        return fail(error_from_errno(errno));
    file_attributes::forget(*host);
    stamp_entry_time(host->parent_path());
    return succeed();
}

DWORD GetFileAttributesW(LPCWSTR name) {
    auto host = map_name(name);
    if (!host)
        return INVALID_FILE_ATTRIBUTES;
    std::error_code ec;
    auto status = fs::status(*host, ec);
    if (!fs::exists(status)) {
        SetLastError(missing_error(*host));
        return INVALID_FILE_ATTRIBUTES;
    }
    SetLastError(ERROR_SUCCESS);
    return file_attributes::report(*host, fs::is_directory(status));
}

BOOL SetFileAttributesW(LPCWSTR name, DWORD attributes) {
    auto host = map_name(name);
    if (!host)
        return FALSE;
    std::error_code ec;
    if (!fs::exists(fs::status(*host, ec)))
        return fail(missing_error(*host));
    if (is_root(*host))
        return fail(ERROR_ACCESS_DENIED);
    // FILE_ATTRIBUTE_NORMAL stands for no attributes, so it is stored as 0. A file then keeps a
    // record of 0 and reports NORMAL again, while a folder simply loses its record.
    file_attributes::store(*host, attributes == FILE_ATTRIBUTE_NORMAL ? 0 : attributes);
    return succeed();
}

BOOL GetDiskFreeSpaceExW(LPCWSTR directory, PULARGE_INTEGER free_to_caller,
                         PULARGE_INTEGER total_bytes, PULARGE_INTEGER total_free_bytes) {
    // A null folder asks about the root, so it is replaced before map_name, which would refuse it.
    auto host = map_name(directory ? directory : L"\\");
    if (!host)
        return FALSE;
    std::error_code ec;
    if (!fs::is_directory(*host, ec))
        return fail(ERROR_PATH_NOT_FOUND);
    // The figures are those of the host file system that holds the folder. The space available to
    // the caller can be less than the total free space.
    auto space = fs::space(*host, ec);
    if (ec)
        return fail(ERROR_ACCESS_DENIED);
    if (free_to_caller)
        free_to_caller->QuadPart = space.available;
    if (total_bytes)
        total_bytes->QuadPart = space.capacity;
    if (total_free_bytes)
        total_free_bytes->QuadPart = space.free;
    return succeed();
}
