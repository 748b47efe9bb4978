/*
 * Implements open files on top of host descriptors, with the handheld's access rules, error codes
 * and file times. open_host_file checks the request, opens the host file, registers it in the file
 * table and returns a FileObject, which owns the descriptor and ends the registration when
 * destroyed. Each object keeps its own position under a lock and reads and writes at explicit
 * offsets, so the descriptor's own offset plays no part. The FileObject methods report failure
 * through the last error, whereas open_host_file stores its code in *error. Successful writes and
 * size changes stamp the write time from the platform's clock.
 */
#include "platform/kernel/file_object.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/kernel/file_attributes.h"
#include "platform/kernel/files.h"
#include "platform/kernel/last_error.h"
#include "platform/kernel/timing.h"

namespace fs = std::filesystem;

namespace handheld {
namespace {

// 100-ns units between 1601-01-01 and 1970-01-01.
constexpr int64_t kUnixEpochFileTime = 116444736000000000LL;

bool fail(DWORD code) {
    SetLastError(code);
    return false;
}

} // namespace

// Codes without a case of their own end as ERROR_ACCESS_DENIED. A caller for which an errno means
// something else must test it first, as CreateDirectoryW does with ENOENT.
DWORD error_from_errno(int error_number) {
    switch (error_number) {
    case ENOENT:
        return ERROR_FILE_NOT_FOUND;
    case ENOTDIR:
        return ERROR_PATH_NOT_FOUND;
    case EEXIST:
        return ERROR_ALREADY_EXISTS;
    case ENOTEMPTY:
        return ERROR_DIR_NOT_EMPTY;
    case ENOSPC:
    case EDQUOT:
        return ERROR_DISK_FULL;
    case ENAMETOOLONG:
        return ERROR_FILENAME_EXCED_RANGE;
    case EMFILE:
    case ENFILE:
        return ERROR_TOO_MANY_OPEN_FILES;
    case ENOMEM:
        return ERROR_NOT_ENOUGH_MEMORY;
    case EINVAL:
        return ERROR_INVALID_PARAMETER;
    default:
        return ERROR_ACCESS_DENIED;
    }
}

// For a name known to be missing: when its parent is a folder only the last name is absent,
// otherwise the path itself is.
DWORD missing_error(const fs::path& host) {
    std::error_code ec;
    return fs::is_directory(host.parent_path(), ec) ? ERROR_FILE_NOT_FOUND : ERROR_PATH_NOT_FOUND;
}

FILETIME file_time_from_timespec(const struct timespec& time) {
    // One second and 500 ns after 1970 gives 116444736000000000 + 10000000 + 5. Times before 1601
    // would be negative and become 0, since FILETIME is unsigned.
    int64_t value =
        kUnixEpochFileTime + static_cast<int64_t>(time.tv_sec) * 10'000'000 + time.tv_nsec / 100;
    if (value < 0)
        value = 0;
    auto v = static_cast<uint64_t>(value);
    return FILETIME{static_cast<DWORD>(v), static_cast<DWORD>(v >> 32)};
}

namespace {

// Access time left alone, write time from the one clock.
void clock_times(struct timespec (&times)[2]) {
    int64_t since_unix = static_cast<int64_t>(current_file_time()) - kUnixEpochFileTime;
    times[0].tv_sec = 0;
    times[0].tv_nsec = UTIME_OMIT;
    times[1].tv_sec = static_cast<time_t>(since_unix / 10'000'000);
    times[1].tv_nsec = static_cast<long>((since_unix % 10'000'000) * 100);
    // Division rounds toward zero, so a time before 1970 leaves a negative remainder, which the
    // host does not accept. For -1 unit the result is 0 s and -100 ns, turned here into -1 s and
    // 999999900 ns.
    if (times[1].tv_nsec < 0) {
        times[1].tv_nsec += 1'000'000'000;
        times[1].tv_sec -= 1;
    }
}

} // namespace

void stamp_write_time(int fd) {
    struct timespec times[2];
    clock_times(times);
    ::futimens(fd, times);
}

// Does not follow a symbolic link: the link itself is stamped, not its target. A failure is
// ignored.
void stamp_entry_time(const fs::path& host) {
    struct timespec times[2];
    clock_times(times);
    ::utimensat(AT_FDCWD, host.c_str(), times, AT_SYMLINK_NOFOLLOW);
}

FileObject::FileObject(int fd, file_table::FileId id, DWORD access, fs::path host)
    : fd_(fd), id_(id), access_(access), host_(std::move(host)) {}

// Also runs for an object that register_open has refused, so unregister_open must accept one that
// was never registered.
FileObject::~FileObject() {
    file_table::unregister_open(id_, this);
    ::close(fd_);
}

bool FileObject::read(void* buffer, DWORD size, DWORD* done) {
    if (done)
        *done = 0;
    if (!(access_ & GENERIC_READ))
        return fail(ERROR_ACCESS_DENIED);
    if (!buffer && size > 0)
        return fail(ERROR_INVALID_PARAMETER);
    std::lock_guard guard(lock_);
    DWORD total = 0;
    // pread may deliver less than asked, so the loop goes on until the buffer is full or the file
    // ends. Reading 5 bytes at position 8 of a 10-byte file gives 2, then 0: the call succeeds
    // with a count of 2 and the position becomes 10. After an error the position stays where it
    // was.
    while (total < size) {
        ssize_t n = ::pread(fd_, static_cast<char*>(buffer) + total, size - total,
                            static_cast<off_t>(position_ + total));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return fail(ERROR_READ_FAULT);
        if (n == 0)
            break;
        total += static_cast<DWORD>(n);
    }
    position_ += total;
    if (done)
        *done = total;
    return true;
}

bool FileObject::write(const void* buffer, DWORD size, DWORD* done) {
    if (done)
        *done = 0;
    if (!(access_ & GENERIC_WRITE))
        return fail(ERROR_ACCESS_DENIED);
    if (!buffer && size > 0)
        return fail(ERROR_INVALID_PARAMETER);
    std::lock_guard guard(lock_);
    DWORD total = 0;
    while (total < size) {
        ssize_t n = ::pwrite(fd_, static_cast<const char*>(buffer) + total, size - total,
                             static_cast<off_t>(position_ + total));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            // What was written before the failure stays in the file, so the position moves past it
            // and the count is reported.
            position_ += total;
            if (done)
                *done = total;
            return fail(n < 0 && (errno == ENOSPC || errno == EDQUOT) ? ERROR_DISK_FULL
                                                                      : ERROR_WRITE_FAULT);
        }
        total += static_cast<DWORD>(n);
    }
    position_ += total;
    if (done)
        *done = total;
    stamp_write_time(fd_);
    return true;
}

bool FileObject::seek(int64_t distance, DWORD method, int64_t* position) {
    std::lock_guard guard(lock_);
    int64_t base = 0;
    switch (method) {
    case FILE_BEGIN:
        break;
    case FILE_CURRENT:
        base = position_;
        break;
    case FILE_END: {
        struct stat st {};
        if (::fstat(fd_, &st) != 0)
            return fail(ERROR_INVALID_HANDLE);
        base = st.st_size;
        break;
    }
    default:
        return fail(ERROR_INVALID_PARAMETER);
    }
    // A target past the end is allowed and does not change the file; it grows only with a later
    // write or set_end. A negative target is refused and leaves the position as it was.
    int64_t target = base + distance;
    if (target < 0)
        return fail(ERROR_NEGATIVE_SEEK);
    position_ = target;
    *position = target;
    return true;
}

bool FileObject::size(int64_t* bytes) const {
    struct stat st {};
    if (::fstat(fd_, &st) != 0)
        return fail(ERROR_INVALID_HANDLE);
    *bytes = st.st_size;
    return true;
}

bool FileObject::set_end() {
    if (!(access_ & GENERIC_WRITE))
        return fail(ERROR_ACCESS_DENIED);
    // Touching a mapped page beyond the end of a shortened file would end the program with a bus
    // error, so the size is frozen while a mapping exists.
    if (file_table::is_mapped(id_))
        return fail(ERROR_USER_MAPPED_FILE);
    std::lock_guard guard(lock_);
    // Works both ways: with the position at 100, a file of 40 bytes grows to 100, the new part
    // reading as zeros, and one of 200 bytes is cut.
    if (::ftruncate(fd_, static_cast<off_t>(position_)) != 0)
        return fail(error_from_errno(errno));
    stamp_write_time(fd_);
    return true;
}

bool FileObject::flush() {
    // EINVAL means that the descriptor cannot be synchronised at all, which is not a lost write
    // and counts as success.
    if (::fsync(fd_) != 0 && errno != EINVAL)
        return fail(ERROR_WRITE_FAULT);
    return true;
}

bool FileObject::last_write(FILETIME* time) const {
    struct stat st {};
    if (::fstat(fd_, &st) != 0)
        return fail(ERROR_INVALID_HANDLE);
    *time = file_time_from_timespec(st.st_mtim);
    return true;
}

namespace {

bool valid_creation(DWORD creation) {
    // Relies on the five creation values being consecutive, from CREATE_NEW to TRUNCATE_EXISTING.
    return creation >= CREATE_NEW && creation <= TRUNCATE_EXISTING;
}

int open_flags(const OpenRequest& request, bool exists) {
    int flags = O_CLOEXEC;
    flags |= (request.access & GENERIC_WRITE) ? O_RDWR : O_RDONLY;
    bool creates = request.creation == CREATE_NEW || request.creation == CREATE_ALWAYS ||
                   request.creation == OPEN_ALWAYS;
    // O_EXCL makes the open fail if someone else creates the file after the existence check, so a
    // file treated as new really is new.
    if (creates && !exists)
        flags |= O_CREAT | O_EXCL;
    return flags;
}

} // namespace

std::shared_ptr<FileObject> open_host_file(const fs::path& host, const OpenRequest& request,
                                           DWORD* error) {
    auto refuse = [&](DWORD code) {
        *error = code;
        return std::shared_ptr<FileObject>();
    };
    if (!valid_creation(request.creation))
        return refuse(ERROR_INVALID_PARAMETER);
    if (request.creation == TRUNCATE_EXISTING && !(request.access & GENERIC_WRITE))
        return refuse(ERROR_INVALID_PARAMETER);
    std::error_code ec;
    auto status = fs::status(host, ec);
    if (fs::is_directory(status))
        return refuse(ERROR_ACCESS_DENIED);
    bool exists = fs::exists(status);
    if (exists && request.creation == CREATE_NEW)
        return refuse(ERROR_FILE_EXISTS);
    if (!exists && (request.creation == OPEN_EXISTING || request.creation == TRUNCATE_EXISTING))
        return refuse(missing_error(host));
    // An existing file is emptied under CREATE_ALWAYS even when write access was not asked for, so
    // the read-only check below covers that case too.
    bool truncates =
        exists && (request.creation == CREATE_ALWAYS || request.creation == TRUNCATE_EXISTING);
    if (exists && (request.access & GENERIC_WRITE || truncates) &&
        file_attributes::is_read_only(host))
        return refuse(ERROR_ACCESS_DENIED);

    // Emptying needs a writable descriptor even for a read-only request, hence the extra O_RDWR;
    // FileObject still enforces the access asked for. O_TRUNC is not used, because the content
    // must survive if the sharing or mapping check below refuses the open.
    int fd = ::open(host.c_str(), open_flags(request, exists) | (truncates ? O_RDWR : 0), 0644);
    if (fd < 0)
        return refuse(error_from_errno(errno));
    auto id = file_table::id_of(fd);
    if (!id) {
        ::close(fd);
        return refuse(ERROR_ACCESS_DENIED);
    }
    // From here on the object owns the descriptor, so later refusals must not close it themselves.
    auto file = std::make_shared<FileObject>(fd, *id, request.access, host);
    if (!file_table::register_open(*id, request.access, request.share, file.get())) {
        return refuse(ERROR_SHARING_VIOLATION); // the object's destructor closes the file
    }
    if (truncates) {
        if (file_table::is_mapped(*id))
            return refuse(ERROR_USER_MAPPED_FILE);
        if (::ftruncate(fd, 0) != 0)
            return refuse(error_from_errno(errno));
    }
    // Records left by an earlier entry of this name are dropped before the new file's attributes
    // are stored.
    if (!exists) {
        file_attributes::forget(host);
        file_attributes::store(host, request.attributes | FILE_ATTRIBUTE_ARCHIVE);
    }
    if (!exists || truncates)
        stamp_write_time(fd);
    if (!exists)
        stamp_entry_time(host.parent_path());
    // Not a failure: the file is returned as well, and the code only tells the caller that it was
    // there before.
    bool found = exists && (request.creation == CREATE_ALWAYS || request.creation == OPEN_ALWAYS);
    *error = found ? ERROR_ALREADY_EXISTS : ERROR_SUCCESS;
    return file;
}

} // namespace handheld
