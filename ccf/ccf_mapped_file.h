// A CCF file mapped read-only as a whole: the tree is built over the view and points into it
// (icons until they are decoded), so the view stays mapped for the life of the tree.
#pragma once

#include <cstddef>

#include "platform/kernel/types.h"

class CCFMappedFile {
  public:
    enum class OpenResult { kOpened, kCannotOpen, kCannotMap };

    CCFMappedFile() = default;
    ~CCFMappedFile() { Close(); }
    CCFMappedFile(const CCFMappedFile&) = delete;
    CCFMappedFile& operator=(const CCFMappedFile&) = delete;

    // Releases a file held before. kCannotOpen when the file cannot be opened; kCannotMap when
    // it is empty or cannot be mapped (whatever was made is released by Close).
    OpenResult Open(LPCWSTR path);
    // Unmaps the view, then closes the mapping and the file.
    void Close();

    const unsigned char* Data() const { return static_cast<const unsigned char*>(view_); }
    size_t Size() const { return size_; }

  private:
    HANDLE file_ = INVALID_HANDLE_VALUE;
    HANDLE mapping_ = nullptr;
    LPVOID view_ = nullptr;
    size_t size_ = 0;
};
