// Opening files and devices, and the calls on an open file handle.
#include <cstring>
#include <sys/stat.h>

#include "platform/kernel/device_root.h"
#include "platform/kernel/file_object.h"
#include "platform/kernel/files.h"
#include "platform/kernel/last_error.h"
#include "platform/kernel/unicode.h"

namespace handheld {
namespace {

// "COM3:": three letters, one or more digits, a colon, nothing else.
bool is_stream_device_name(std::u16string_view name) {
    // Five characters is the shortest form, as in "COM3:". "COM10:" passes too, while "COM:" fails
    // for want of a digit.
    if (name.size() < 5 || name.back() != u':')
        return false;
    for (size_t i = 0; i < 3; ++i) {
        char16_t c = fold_case(name[i]);
        if (c < u'A' || c > u'Z')
            return false;
    }
    for (size_t i = 3; i + 1 < name.size(); ++i) {
        if (name[i] < u'0' || name[i] > u'9')
            return false;
    }
    return true;
}

// The opener is found by the three letters alone, but receives the full upper-case name: "com3:"
// looks up "COM" and passes "COM3:".
HANDLE open_stream_device(const std::u16string& name, DWORD access, DWORD share) {
    std::u16string upper = upper_case(name);
    DeviceOpener opener = find_stream_device(upper.substr(0, 3));
    if (!opener) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return INVALID_HANDLE_VALUE;
    }
    // Cleared first, so that after a failed open an error set by the opener can be told from none
    // at all; only in the latter case is ERROR_FILE_NOT_FOUND filled in.
    SetLastError(ERROR_SUCCESS);
    auto device = opener(upper, access, share);
    if (!device) {
        if (GetLastError() == ERROR_SUCCESS)
            SetLastError(ERROR_FILE_NOT_FOUND);
        return INVALID_HANDLE_VALUE;
    }
    SetLastError(ERROR_SUCCESS);
    return insert_handle(std::move(device));
}

// Reduces the request to the two bits that FileObject checks. GENERIC_ALL becomes read and write,
// GENERIC_EXECUTE becomes read, and other bits are dropped. A result of 0 still allows an open,
// but reads and writes through that handle are then refused.
DWORD normalise_access(DWORD access) {
    DWORD out = access & (GENERIC_READ | GENERIC_WRITE);
    if (access & GENERIC_ALL)
        out |= GENERIC_READ | GENERIC_WRITE;
    if (access & GENERIC_EXECUTE)
        out |= GENERIC_READ;
    return out;
}

// Sets the last error itself, so callers only need to return their own failure value.
std::shared_ptr<FileObject> file_of(HANDLE handle) {
    auto file = lookup_handle_as<FileObject>(handle);
    if (!file)
        SetLastError(ERROR_INVALID_HANDLE);
    return file;
}

} // namespace
} // namespace handheld

using namespace handheld;

HANDLE CreateFileW(LPCWSTR name, DWORD access, DWORD share, LPSECURITY_ATTRIBUTES, DWORD creation,
                   DWORD flags_and_attributes, HANDLE) {
    if (!name || !*name) {
        SetLastError(name ? ERROR_PATH_NOT_FOUND : ERROR_INVALID_PARAMETER);
        return INVALID_HANDLE_VALUE;
    }
    std::u16string path = to_u16(name);
    // Devices must be recognised before the path is mapped, because to_host refuses a name with a
    // colon.
    if (is_stream_device_name(path))
        return open_stream_device(path, access, share);
    DWORD error = ERROR_SUCCESS;
    auto host = device_root::to_host(path, &error);
    if (!host) {
        SetLastError(error);
        return INVALID_HANDLE_VALUE;
    }
    // The low 16 bits hold the attributes for a new file; the open flags in the upper half are
    // dropped.
    OpenRequest request{normalise_access(access), share, creation, flags_and_attributes & 0xFFFF};
    auto file = open_host_file(*host, request, &error);
    // Also set on success: opening an existing file with CREATE_ALWAYS or OPEN_ALWAYS returns a
    // valid handle together with ERROR_ALREADY_EXISTS.
    SetLastError(error);
    if (!file)
        return INVALID_HANDLE_VALUE;
    return insert_handle(std::move(file));
}

HANDLE CreateFileForMappingW(LPCWSTR name, DWORD access, DWORD share,
                             LPSECURITY_ATTRIBUTES security, DWORD creation,
                             DWORD flags_and_attributes, HANDLE template_file) {
    return CreateFileW(name, access, share, security, creation, flags_and_attributes,
                       template_file);
}

namespace {

// Reads and writes share their checks: no overlapped I/O here, and the handle must be open.
template <class Transfer>
BOOL transfer(HANDLE file, LPDWORD done, LPOVERLAPPED overlapped, Transfer run) {
    if (done)
        *done = 0;
    if (overlapped) {
        SetLastError(ERROR_NOT_SUPPORTED);
        return FALSE;
    }
    // The lookup takes any kernel object, not just a FileObject, so devices are read and written
    // through the same path.
    auto object = lookup_handle(file);
    if (!object) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    DWORD count = 0;
    bool ok = run(*object, &count);
    // Stored after a failure as well, because a write can fail after part of the data has gone
    // out.
    if (done)
        *done = count;
    return ok ? TRUE : FALSE;
}

} // namespace

BOOL ReadFile(HANDLE file, LPVOID buffer, DWORD size, LPDWORD done, LPOVERLAPPED overlapped) {
    return transfer(file, done, overlapped, [&](handheld::KernelObject& object, DWORD* count) {
        return object.read(buffer, size, count);
    });
}

BOOL WriteFile(HANDLE file, LPCVOID buffer, DWORD size, LPDWORD done, LPOVERLAPPED overlapped) {
    return transfer(file, done, overlapped, [&](handheld::KernelObject& object, DWORD* count) {
        return object.write(buffer, size, count);
    });
}

DWORD SetFilePointer(HANDLE file, LONG distance, PLONG distance_high, DWORD method) {
    auto object = file_of(file);
    if (!object)
        return INVALID_SET_FILE_POINTER;
    // Without a high part the distance is a signed 32-bit value, so -1 moves back one byte. With
    // one, the two halves form a signed 64-bit value: high 1 and low 0 give 4294967296. The low
    // half goes through uint32_t because sign extension would overwrite the high half.
    int64_t offset = distance;
    if (distance_high)
        offset = static_cast<int64_t>(
            (static_cast<uint64_t>(static_cast<uint32_t>(*distance_high)) << 32) |
            static_cast<uint32_t>(distance));
    int64_t position = 0;
    if (!object->seek(offset, method, &position))
        return INVALID_SET_FILE_POINTER;
    if (distance_high)
        *distance_high = static_cast<LONG>(static_cast<uint64_t>(position) >> 32);
    // A position whose low half is 0xFFFFFFFF looks just like INVALID_SET_FILE_POINTER. The
    // cleared last error is how a caller tells that success from a failure.
    SetLastError(ERROR_SUCCESS);
    return static_cast<DWORD>(position);
}

DWORD GetFileSize(HANDLE file, LPDWORD size_high) {
    auto object = file_of(file);
    int64_t bytes = 0;
    if (!object || !object->size(&bytes))
        return INVALID_FILE_SIZE;
    if (size_high)
        *size_high = static_cast<DWORD>(static_cast<uint64_t>(bytes) >> 32);
    // Cleared for the same reason as in SetFilePointer: a low half of 0xFFFFFFFF can be a real
    // size.
    SetLastError(ERROR_SUCCESS);
    return static_cast<DWORD>(bytes);
}

BOOL SetEndOfFile(HANDLE file) {
    auto object = file_of(file);
    return object && object->set_end() ? TRUE : FALSE;
}

BOOL FlushFileBuffers(HANDLE file) {
    auto object = file_of(file);
    return object && object->flush() ? TRUE : FALSE;
}

BOOL GetFileTime(HANDLE file, LPFILETIME creation, LPFILETIME last_access, LPFILETIME last_write) {
    auto object = file_of(file);
    FILETIME time{};
    if (!object || !object->last_write(&time))
        return FALSE;
    // The host keeps one reliable time; it serves as all three.
    for (LPFILETIME out : {creation, last_access, last_write}) {
        if (out)
            *out = time;
    }
    return TRUE;
}

DWORD GetModuleFileNameW(HMODULE module, LPWSTR buffer, DWORD size) {
    if (!buffer || size == 0) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    std::wstring path = device_root::module_path(module);
    // Equal lengths count as too small, since the terminator needs a place of its own. With a size
    // of 5 a longer path is cut to 4 characters and a terminator, and 5 is returned; a full
    // success returns the length without the terminator.
    if (path.size() >= size) {
        std::wmemcpy(buffer, path.data(), size - 1);
        buffer[size - 1] = L'\0';
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return size;
    }
    std::wmemcpy(buffer, path.data(), path.size());
    buffer[path.size()] = L'\0';
    SetLastError(ERROR_SUCCESS);
    return static_cast<DWORD>(path.size());
}
