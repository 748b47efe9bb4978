// Events and mutexes, unnamed or named.
#include <map>
#include <set>
#include <string>

#include "platform/kernel/last_error.h"
#include "platform/kernel/lock_probe.h"
#include "platform/kernel/suspension.h"
#include "platform/kernel/threads.h"
#include "platform/kernel/unicode.h"
#include "platform/kernel/waitable.h"

namespace handheld {
namespace {

// State guarded by wait_lock().
class EventObject : public Waitable {
  public:
    EventObject(bool manual, bool signalled) : manual_(manual), signalled_(signalled) {}

    // A pulse releases particular threads, so the answer can differ from one thread to another
    // while the event itself is reset.
    bool is_signalled(DWORD thread) const override {
        return signalled_ || pulsed_.count(thread) != 0;
    }
    void acquire(DWORD thread) override {
        // A pulse's permit is used up before the signal is touched, so an auto-reset event that
        // was set after the pulse stays signalled for another thread.
        if (auto it = pulsed_.find(thread); it != pulsed_.end()) {
            pulsed_.erase(it);
            return;
        }
        if (!manual_)
            signalled_ = false;
    }
    void begin_wait(DWORD thread) override { waiting_.insert(thread); }
    void end_wait(DWORD thread) override {
        // Erasing by iterator removes one entry; erasing by value would drop every entry the same
        // thread has in the multiset.
        if (auto it = waiting_.find(thread); it != waiting_.end())
            waiting_.erase(it);
        // A permit left unused ends with the wait, or it would satisfy a later wait that began
        // after the pulse.
        if (auto it = pulsed_.find(thread); it != pulsed_.end())
            pulsed_.erase(it);
    }

    void set() { signalled_ = true; }
    void reset() { signalled_ = false; }
    // The threads waiting now are released (one for an auto-reset event); the event stays reset.
    void pulse() {
        signalled_ = false;
        if (manual_) {
            pulsed_.insert(waiting_.begin(), waiting_.end());
        } else if (!waiting_.empty()) {
            // With threads 4 and 9 waiting, an auto-reset event releases 4, the lowest id, since
            // the set is ordered; a manual one releases both.
            pulsed_.insert(*waiting_.begin());
        }
    }

  private:
    bool manual_;
    bool signalled_;
    std::multiset<DWORD> waiting_;
    std::multiset<DWORD> pulsed_;
};

// State guarded by wait_lock().
class MutexObject : public Waitable {
  public:
    // Owner 0 means free. The owner itself may take the mutex again, which raises the count.
    bool is_signalled(DWORD thread) const override { return owner_ == 0 || owner_ == thread; }
    void acquire(DWORD thread) override {
        owner_ = thread;
        ++count_;
    }
    bool release(DWORD thread) {
        if (owner_ != thread || count_ == 0)
            return false;
        // A mutex acquired twice goes from 2 to 1 and stays owned; only the second release frees
        // it.
        if (--count_ == 0)
            owner_ = 0;
        return true;
    }

  private:
    DWORD owner_ = 0;
    DWORD count_ = 0;
};

struct NamedObjects {
    KernelMutex lock;
    // Weak, so a name does not keep its object alive; an expired entry is reused by the next
    // create of that name.
    std::map<std::u16string, std::weak_ptr<Waitable>> by_name;
};

NamedObjects& named_objects() {
    // Never deleted, so it can still be used while other statics are destroyed at exit.
    static NamedObjects* instance = new NamedObjects;
    return *instance;
}

// Finds the object of that name or makes one with `make`; sets the handheld's last error.
template <class T, class Make> HANDLE create_named(LPCWSTR name, Make make) {
    if (!name || !*name) {
        SetLastError(ERROR_SUCCESS);
        return insert_handle(make());
    }
    auto& table = named_objects();
    // Held from lookup to insertion, so two threads creating the same name cannot each make an
    // object.
    std::lock_guard guard(table.lock);
    lock_probe::inside(lock_probe::Table::named_objects);
    auto& slot = table.by_name[to_u16(name)];
    if (auto existing = slot.lock()) {
        // Events and mutexes share one name space: asking for an event under a living mutex's name
        // fails.
        if (!std::dynamic_pointer_cast<T>(existing)) {
            SetLastError(ERROR_INVALID_HANDLE);
            return nullptr;
        }
        SetLastError(ERROR_ALREADY_EXISTS);
        return insert_handle(existing);
    }
    std::shared_ptr<T> fresh = make();
    slot = fresh;
    SetLastError(ERROR_SUCCESS);
    return insert_handle(fresh);
}

template <class Change> BOOL change_event(HANDLE handle, Change change) {
    auto event = lookup_handle_as<EventObject>(handle);
    if (!event) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    {
        std::lock_guard guard(wait_lock());
        change(*event);
    }
    // Called after wait_lock() is released, so woken threads do not run straight into a lock still
    // held here.
    notify_waiters();
    return TRUE;
}

} // namespace
} // namespace handheld

using namespace handheld;

HANDLE CreateEventW(LPSECURITY_ATTRIBUTES, BOOL manual_reset, BOOL initial_state, LPCWSTR name) {
    return create_named<EventObject>(name, [&] {
        return std::make_shared<EventObject>(manual_reset != FALSE, initial_state != FALSE);
    });
}

BOOL SetEvent(HANDLE event) {
    return change_event(event, [](EventObject& e) { e.set(); });
}

BOOL ResetEvent(HANDLE event) {
    return change_event(event, [](EventObject& e) { e.reset(); });
}

BOOL PulseEvent(HANDLE event) {
    return change_event(event, [](EventObject& e) { e.pulse(); });
}

HANDLE CreateMutexW(LPSECURITY_ATTRIBUTES, BOOL initial_owner, LPCWSTR name) {
    DWORD thread = GetCurrentThreadId();
    return create_named<MutexObject>(name, [&] {
        auto mutex = std::make_shared<MutexObject>();
        if (initial_owner) {
            // Runs only when a new object is made, so the caller does not become owner of a mutex
            // that already existed under this name. For a named mutex wait_lock() is taken inside
            // the table's lock.
            std::lock_guard guard(wait_lock());
            mutex->acquire(thread);
        }
        return mutex;
    });
}

BOOL ReleaseMutex(HANDLE handle) {
    auto mutex = lookup_handle_as<MutexObject>(handle);
    if (!mutex) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    DWORD thread = GetCurrentThreadId();
    {
        std::lock_guard guard(wait_lock());
        if (!mutex->release(thread)) {
            SetLastError(ERROR_NOT_OWNER);
            return FALSE;
        }
    }
    notify_waiters();
    return TRUE;
}
