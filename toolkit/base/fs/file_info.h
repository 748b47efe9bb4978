// A snapshot of one file's attributes, size and creation time, with copy, move, delete and
// folder operations. The snapshot is not refreshed after an operation.
#pragma once

#include <cstdint>
#include <string>

#include "platform/kernel/types.h"
#include "toolkit/base/fs/date_time.h"

class FileInfo {
  public:
    explicit FileInfo(const std::wstring& path);

    bool exists() const { return attributes_ != not_found; }
    bool is_directory() const;
    bool is_read_only() const;
    uint32_t size() const { return size_; }
    const DateTime& date() const { return time_; }
    DWORD last_error() const { return last_error_; }
    DWORD attributes() const { return attributes_; }

    // False for a file that was not found.
    bool set_read_only(bool flag);
    bool remove();
    bool copy_to(const std::wstring& destination);
    bool move_to(const std::wstring& destination);
    bool create_subdirectory(const std::wstring& name);

  private:
    static constexpr DWORD not_found = 0xFFFFFFFFu;

    std::wstring path_;
    DWORD attributes_ = not_found;
    DWORD last_error_ = 0;
    uint32_t size_ = 0;
    DateTime time_;
};

// The bytes available to the caller on the volume of the path; 0 when that cannot be asked.
double free_disk_space(const std::wstring& path);
// Creates the folder and every missing parent, from the root down; failures are ignored.
void make_directories(const std::wstring& path);
void delete_file(const std::wstring& path);
