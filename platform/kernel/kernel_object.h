// Kernel objects behind HANDLE values: files, devices, events, mutexes, threads, mappings.
// A handle keeps its object alive; closing the last handle releases it.
#pragma once

#include <memory>
#include <string>

#include "platform/kernel/types.h"

namespace handheld {

class KernelObject {
public:
    virtual ~KernelObject() = default;
    // Byte streams (files, serial ports) override these; other objects refuse with
    // ERROR_INVALID_HANDLE, as the handheld does.
    virtual bool read(void* buffer, DWORD size, DWORD* done);
    virtual bool write(const void* buffer, DWORD size, DWORD* done);
};

// Inserts an object and returns its new handle (never null, never INVALID_HANDLE_VALUE).
HANDLE insert_handle(std::shared_ptr<KernelObject> object);
// The object behind a handle, or null when the handle is not open.
std::shared_ptr<KernelObject> lookup_handle(HANDLE handle);
template <class T> std::shared_ptr<T> lookup_handle_as(HANDLE handle) {
    return std::dynamic_pointer_cast<T>(lookup_handle(handle));
}
// Removes the handle; false when it was not open.
bool remove_handle(HANDLE handle);

// Stream devices ("COM1:", ...) are opened through CreateFileW by their name. A module that
// provides a device registers an opener for its three-letter prefix; the opener receives the
// whole name in upper case ("COM3:") and the CreateFileW access and share arguments, and returns
// null (with the last error set) when it cannot open it.
using DeviceOpener = std::shared_ptr<KernelObject> (*)(const std::u16string& name, DWORD access,
                                                       DWORD share);
void register_stream_device(const std::u16string& prefix, DeviceOpener opener);

} // namespace handheld

namespace handheld {
// The opener registered for a prefix ("COM"), or null.
DeviceOpener find_stream_device(const std::u16string& prefix);
} // namespace handheld
