// An open file of the device root behind a file handle.
#pragma once

#include <filesystem>
#include <memory>
#include <mutex>

#include "platform/kernel/file_table.h"
#include "platform/kernel/kernel_object.h"
#include "platform/kernel/suspension.h"

namespace handheld {

class FileObject : public KernelObject {
  public:
    FileObject(int fd, file_table::FileId id, DWORD access, std::filesystem::path host);
    ~FileObject() override;
    FileObject(const FileObject&) = delete;
    FileObject& operator=(const FileObject&) = delete;

    bool read(void* buffer, DWORD size, DWORD* done) override;
    bool write(const void* buffer, DWORD size, DWORD* done) override;

    // Each sets the last error and returns false on failure.
    bool seek(int64_t distance, DWORD method, int64_t* position);
    bool size(int64_t* bytes) const;
    bool set_end();
    bool flush();
    // The last write time, as a file time.
    bool last_write(FILETIME* time) const;

    int fd() const { return fd_; }
    file_table::FileId id() const { return id_; }
    DWORD access() const { return access_; }
    const std::filesystem::path& host() const { return host_; }

  private:
    int fd_;
    file_table::FileId id_;
    DWORD access_; // GENERIC_READ and GENERIC_WRITE bits
    std::filesystem::path host_;
    mutable handheld::KernelMutex lock_; // guards the position
    int64_t position_ = 0;
};

struct OpenRequest {
    DWORD access = 0;
    DWORD share = 0;
    DWORD creation = 0;
    DWORD attributes = 0;
};

// Opens a file of the device root by its host path (already mapped), enforcing dispositions,
// share modes and the read-only attribute. On failure returns null with *error set; on success
// *error is ERROR_ALREADY_EXISTS when CREATE_ALWAYS or OPEN_ALWAYS found the file, else 0.
std::shared_ptr<FileObject> open_host_file(const std::filesystem::path& host,
                                           const OpenRequest& request, DWORD* error);

// The handheld's error code for a failed host call.
DWORD error_from_errno(int error_number);
// The error for a host path that does not exist: a missing file, or a missing folder on the way.
DWORD missing_error(const std::filesystem::path& host);

// Stamps the file's last write time with the handheld's current time.
void stamp_write_time(int fd);
// A folder or file named by its host path takes the one clock's time as its write time: a new
// folder, and a folder whose entries changed, show the handheld's date as files do.
void stamp_entry_time(const std::filesystem::path& host);
FILETIME file_time_from_timespec(const struct timespec& time);

} // namespace handheld
