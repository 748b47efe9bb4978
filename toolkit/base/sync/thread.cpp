#include "toolkit/base/sync/thread.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>

#include "platform/kernel/threads.h"
#include "toolkit/base/app/com_initializer.h"

namespace {

// Set on a thread whose own Thread object was destroyed from inside run: the thread procedure
// must not touch that object again.
thread_local bool own_object_destroyed = false;

} // namespace

Thread::~Thread() {
    {
        std::lock_guard<std::mutex> hold(handle_lock_);
        ending_ = true;
        if (!handle_) {
            return;
        }
        if (GetCurrentThreadId() == id_) {
            // Destroyed by its own thread, which cannot wait for itself.
            own_object_destroyed = true;
            CloseHandle(handle_);
            handle_ = nullptr;
            return;
        }
    }
    // The thread procedure still uses this object after run returns: wait for it to end.
    request_stop();
    join();
}

// A virtual call on the new thread would read the object's vtable pointer, which the
// destructors of an object destroyed right after start are rewriting at that moment: the derived
// part gone, the call would reach the pure run. Standard C++ has no way to name the final
// overrider without calling it, so start reads it from the vtable while the object is whole,
// decoding the pointer to run as the Itanium C++ ABI lays it out on this target. The ABI has two
// layouts for a pointer to a virtual member function, {function or 1 + vtable byte offset,
// this adjustment} and, on ARM, {function or vtable byte offset, 2 * this adjustment + 1}; a
// vtable slot holds a function taking the object as its first argument (for a virtual base, a
// thunk that finds the object through the vtable again, hence the rule in thread.h). A target
// is built only where the layout is known.
#if !defined(__GXX_ABI_VERSION) || defined(_MSC_VER)
#error "Thread::final_run reads run's vtable slot as the Itanium C++ ABI lays it out"
#elif defined(__x86_64__) || defined(__i386__)
#define THREAD_VIRTUAL_FLAG_IN_ADJUSTMENT 0
#elif defined(__aarch64__) || defined(__arm__)
#define THREAD_VIRTUAL_FLAG_IN_ADJUSTMENT 1
#else
#error "Thread::final_run does not know how this target lays out a pointer to a virtual member"
#endif

namespace {

struct MemberPointer {
    uintptr_t function_or_offset;
    ptrdiff_t adjustment;
};

bool is_virtual(const MemberPointer& pointer) {
    if constexpr (THREAD_VIRTUAL_FLAG_IN_ADJUSTMENT)
        return (pointer.adjustment & 1) != 0;
    else
        return (pointer.function_or_offset & 1) != 0;
}

size_t vtable_byte_offset(const MemberPointer& pointer) {
    if constexpr (THREAD_VIRTUAL_FLAG_IN_ADJUSTMENT)
        return pointer.function_or_offset;
    else
        return pointer.function_or_offset - 1;
}

} // namespace

Thread::RunEntry Thread::final_run() {
    void (Thread::*member)() = &Thread::run;
    static_assert(sizeof(member) == sizeof(MemberPointer));
    MemberPointer pointer;
    std::memcpy(&pointer, &member, sizeof pointer);
    // A pointer to a member of Thread itself, taken on Thread: its this adjustment is 0.
    uintptr_t function = pointer.function_or_offset;
    if (is_virtual(pointer)) {
        const char* vtable = nullptr;
        std::memcpy(&vtable, static_cast<void*>(this), sizeof vtable);
        std::memcpy(&function, vtable + vtable_byte_offset(pointer), sizeof function);
    }
    RunEntry entry = nullptr;
    std::memcpy(&entry, &function, sizeof entry);
    return entry;
}

bool Thread::start() {
    std::lock_guard<std::mutex> hold(handle_lock_);
    if (handle_) {
        return false;
    }
    stop_ = false;
    run_entry_ = final_run();
    DWORD id = 0;
    HANDLE handle = CreateThread(nullptr, 0, &Thread::thread_procedure, this, 0, &id);
    handle_ = handle;
    id_ = id;
    return handle != nullptr;
}

DWORD Thread::thread_procedure(LPVOID self) {
    auto* thread = static_cast<Thread*>(self);
    auto com = std::make_unique<ComInitializer>();
    RunEntry run = nullptr;
    {
        // The start call holds the lock until the handle is stored; taking it here waits for
        // that. An object already being destroyed has lost its derived part, and with it run:
        // its destructor waits for this procedure and closes the handle.
        std::lock_guard<std::mutex> hold(thread->handle_lock_);
        if (thread->ending_)
            return 0;
        run = thread->run_entry_;
    }
    run(thread);
    if (!own_object_destroyed) {
        thread->release_after_run();
    }
    com.reset();
    return 0;
}

void Thread::release_after_run() {
    std::lock_guard<std::mutex> hold(handle_lock_);
    if (handle_ && !joining_) {
        CloseHandle(handle_);
        handle_ = nullptr;
    }
}

void Thread::join() {
    HANDLE handle = nullptr;
    {
        std::lock_guard<std::mutex> hold(handle_lock_);
        if (!handle_) {
            return;
        }
        handle = handle_;
        joining_ = true;
    }
    WaitForSingleObject(handle, INFINITE);
    std::lock_guard<std::mutex> hold(handle_lock_);
    CloseHandle(handle);
    if (handle_ == handle) {
        handle_ = nullptr;
    }
    joining_ = false;
}

bool Thread::is_running() const {
    std::lock_guard<std::mutex> hold(handle_lock_);
    return handle_ != nullptr;
}

bool Thread::set_priority(int priority) {
    // -2..2 to the handheld's lowest .. highest.
    static constexpr int levels[] = {THREAD_PRIORITY_LOWEST, THREAD_PRIORITY_BELOW_NORMAL,
                                     THREAD_PRIORITY_NORMAL, THREAD_PRIORITY_ABOVE_NORMAL,
                                     THREAD_PRIORITY_HIGHEST};
    int level = levels[std::clamp(priority, -2, 2) + 2];
    std::lock_guard<std::mutex> hold(handle_lock_);
    return handle_ && SetThreadPriority(handle_, level);
}

DWORD Thread::resume() {
    std::lock_guard<std::mutex> hold(handle_lock_);
    return handle_ ? ResumeThread(handle_) : 0xFFFFFFFFu;
}

DWORD Thread::suspend() {
    {
        std::lock_guard<std::mutex> hold(handle_lock_);
        if (!handle_) {
            return 0xFFFFFFFFu;
        }
        if (GetCurrentThreadId() != id_) {
            return SuspendThread(handle_);
        }
    }
    // Suspending itself the thread stops inside the call, so it must not hold the lock that
    // resume takes.
    return SuspendThread(GetCurrentThread());
}

void Thread::sleep(DWORD milliseconds) {
    Sleep(milliseconds);
}
