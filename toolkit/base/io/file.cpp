/*
 * Opens a file by handle and serves it as a stream with 32-bit positions. The constructor expands
 * the path macros, turns the mode into access and creation flags, and records an error when it
 * ends up without a handle. The operations check ok() first, so a file that failed to open or was
 * closed does nothing. A failed read, write or move returns 0 or false but records no error, so
 * callers must compare the counts.
 */
#include "toolkit/base/io/file.h"

#include "platform/kernel/files.h"
#include "platform/kernel/last_error.h"
#include "toolkit/base/path/path_macros.h"

namespace {

struct OpenMode {
    DWORD access;
    DWORD creation;
    bool at_end;
};

OpenMode open_mode(int mode) {
    switch (mode) {
    case 0:
        return {GENERIC_READ, OPEN_EXISTING, false};
    case 1:
        return {GENERIC_WRITE, CREATE_ALWAYS, false};
    case 2:
        return {GENERIC_WRITE, OPEN_ALWAYS, true};
    default:
        return {GENERIC_READ | GENERIC_WRITE, OPEN_ALWAYS, false};
    }
}

// The current position, or nothing when the query fails.
bool position_of(HANDLE handle, uint32_t& position) {
    // 0xFFFFFFFF is both the failure value and a possible position, so only the last error tells
    // them apart. Clearing it first keeps an older error from making a valid position look like a
    // failure.
    SetLastError(NO_ERROR);
    DWORD result = SetFilePointer(handle, 0, nullptr, FILE_CURRENT);
    if (result == INVALID_SET_FILE_POINTER && GetLastError() != NO_ERROR) {
        return false;
    }
    position = result;
    return true;
}

} // namespace

File::File(const std::wstring& path, int mode) : handle_(INVALID_HANDLE_VALUE) {
    OpenMode how = open_mode(mode);
    std::wstring expanded = expanded_path(path);
    handle_ = CreateFileW(expanded.c_str(), how.access, FILE_SHARE_READ, nullptr, how.creation,
                          FILE_ATTRIBUTE_NORMAL | FILE_FLAG_RANDOM_ACCESS, nullptr);
    // OPEN_ALWAYS leaves the position at the start, where writes would overwrite what the file
    // holds. If the move to the end fails, the handle is given up.
    if (handle_ != INVALID_HANDLE_VALUE && how.at_end) {
        SetLastError(NO_ERROR);
        DWORD result = SetFilePointer(handle_, 0, nullptr, FILE_END);
        if (result == INVALID_SET_FILE_POINTER && GetLastError() != NO_ERROR) {
            CloseHandle(handle_);
            handle_ = INVALID_HANDLE_VALUE;
        }
    }
    if (handle_ == INVALID_HANDLE_VALUE) {
        set_error(L"can't open file");
    }
}

File::~File() {
    if (handle_ != INVALID_HANDLE_VALUE) {
        CloseHandle(handle_);
    }
}

void File::close() {
    if (handle_ != INVALID_HANDLE_VALUE) {
        CloseHandle(handle_);
        // The reset handle keeps the destructor from closing it again, and the recorded error
        // makes ok() false for good.
        handle_ = INVALID_HANDLE_VALUE;
        set_error(L"file closed");
    }
}

uint32_t File::read(void* buffer, uint32_t n) {
    if (!ok() || n == 0) {
        return 0;
    }
    DWORD done = 0;
    if (!ReadFile(handle_, buffer, n, &done, nullptr)) {
        return 0;
    }
    return done;
}

uint32_t File::write_block(const void* buffer, uint32_t n) {
    if (!ok() || n == 0) {
        return 0;
    }
    DWORD done = 0;
    if (!WriteFile(handle_, buffer, n, &done, nullptr)) {
        return 0;
    }
    return done;
}

int32_t File::skip(int32_t n) {
    if (!ok() || n == 0) {
        return 0;
    }
    uint32_t before = 0;
    if (!position_of(handle_, before)) {
        return 0;
    }
    SetLastError(NO_ERROR);
    DWORD after = SetFilePointer(handle_, n, nullptr, FILE_CURRENT);
    if (after == INVALID_SET_FILE_POINTER && GetLastError() != NO_ERROR) {
        return 0;
    }
    // The unsigned difference wraps and the cast restores the sign: from 100, a skip of -30 gives
    // 70 - 100, which reads as -30.
    return static_cast<int32_t>(after - before);
}

uint32_t File::size() {
    if (!ok()) {
        return 0;
    }
    DWORD result = GetFileSize(handle_, nullptr);
    return result == INVALID_FILE_SIZE ? 0 : result;
}

bool File::seek(uint32_t position) {
    if (!ok()) {
        return false;
    }
    // Positions are unsigned 32-bit; the high part keeps those past 2 GiB from reading as
    // negative distances.
    LONG high = 0;
    SetLastError(NO_ERROR);
    DWORD result = SetFilePointer(handle_, static_cast<LONG>(position), &high, FILE_BEGIN);
    return !(result == INVALID_SET_FILE_POINTER && GetLastError() != NO_ERROR);
}

uint32_t File::tell() {
    uint32_t position = 0;
    if (!ok() || !position_of(handle_, position)) {
        return 0;
    }
    return position;
}

bool File::truncate(uint32_t n) {
    // SetEndOfFile cuts or extends the file at the current position, so the seek must come first.
    // The position stays at n.
    return seek(n) && SetEndOfFile(handle_);
}

void File::flush() {
    if (ok()) {
        FlushFileBuffers(handle_);
    }
}
