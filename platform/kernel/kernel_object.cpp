#include "platform/kernel/kernel_object.h"

#include <map>
#include <mutex>
#include <unordered_map>

#include "platform/kernel/last_error.h"
#include "platform/kernel/suspension.h"

namespace handheld {

bool KernelObject::read(void*, DWORD, DWORD* done) {
    if (done)
        *done = 0;
    SetLastError(ERROR_INVALID_HANDLE);
    return false;
}

bool KernelObject::write(const void*, DWORD, DWORD* done) {
    if (done)
        *done = 0;
    SetLastError(ERROR_INVALID_HANDLE);
    return false;
}

namespace {

struct HandleTable {
    KernelMutex lock;
    std::unordered_map<uintptr_t, std::shared_ptr<KernelObject>> objects;
    // Handle values are multiples of 4 and never reused soon, so a stale handle rarely finds a
    // new object.
    uintptr_t next = 0x1000;
    std::map<std::u16string, DeviceOpener> devices;
};

HandleTable& table() {
    // Never destroyed: handles may still be closed by static destructors at exit.
    static HandleTable* instance = new HandleTable;
    return *instance;
}

} // namespace

HANDLE insert_handle(std::shared_ptr<KernelObject> object) {
    auto& t = table();
    std::lock_guard guard(t.lock);
    uintptr_t value = t.next;
    t.next += 4;
    t.objects.emplace(value, std::move(object));
    return reinterpret_cast<HANDLE>(value);
}

std::shared_ptr<KernelObject> lookup_handle(HANDLE handle) {
    auto& t = table();
    std::lock_guard guard(t.lock);
    auto it = t.objects.find(reinterpret_cast<uintptr_t>(handle));
    return it == t.objects.end() ? nullptr : it->second;
}

bool remove_handle(HANDLE handle) {
    std::shared_ptr<KernelObject> released;
    auto& t = table();
    {
        std::lock_guard guard(t.lock);
        auto it = t.objects.find(reinterpret_cast<uintptr_t>(handle));
        if (it == t.objects.end())
            return false;
        released = std::move(it->second);
        t.objects.erase(it);
    }
    // The object's destructor runs outside the table lock: it may close other handles.
    return true;
}

void register_stream_device(const std::u16string& prefix, DeviceOpener opener) {
    auto& t = table();
    std::lock_guard guard(t.lock);
    t.devices[prefix] = opener;
}

DeviceOpener find_stream_device(const std::u16string& prefix) {
    auto& t = table();
    std::lock_guard guard(t.lock);
    auto it = t.devices.find(prefix);
    return it == t.devices.end() ? nullptr : it->second;
}

} // namespace handheld
