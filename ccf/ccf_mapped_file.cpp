/*
 * Opens a file, maps it whole and keeps the view, each step building on the handle of the one
 * before. After a failure the handles made so far stay in the object until Close runs, from the
 * next Open or the destructor.
 */
#include "ccf/ccf_mapped_file.h"

#include "platform/kernel/files.h"
#include "platform/kernel/last_error.h"

CCFMappedFile::OpenResult CCFMappedFile::Open(LPCWSTR path) {
    Close();
    file_ = CreateFileForMappingW(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file_ == INVALID_HANDLE_VALUE)
        return OpenResult::kCannotOpen;
    DWORD high = 0;
    const DWORD low = GetFileSize(file_, &high);
    // 0xFFFFFFFF is also a valid low half of a large size, so only the last error tells a failure.
    if (low == INVALID_FILE_SIZE && GetLastError() != NO_ERROR)
        return OpenResult::kCannotMap;
    mapping_ = CreateFileMappingW(file_, nullptr, PAGE_READONLY, 0, 0, nullptr);
    if (!mapping_)
        return OpenResult::kCannotMap;
    view_ = MapViewOfFile(mapping_, FILE_MAP_READ, 0, 0, 0);
    if (!view_)
        return OpenResult::kCannotMap;
    size_ = static_cast<size_t>((uint64_t{high} << 32) | low);
    return OpenResult::kOpened;
}

void CCFMappedFile::Close() {
    if (view_)
        UnmapViewOfFile(view_);
    view_ = nullptr;
    size_ = 0;
    if (mapping_)
        CloseHandle(mapping_);
    mapping_ = nullptr;
    if (file_ != INVALID_HANDLE_VALUE)
        CloseHandle(file_);
    file_ = INVALID_HANDLE_VALUE;
}
