// Waiting for kernel objects and sleeping, on the real or the virtual clock.
#include <algorithm>
#include <atomic>
#include <optional>
#include <thread>
#include <vector>

#include "platform/kernel/clock.h"
#include "platform/kernel/last_error.h"
#include "platform/kernel/thread_state.h"
#include "platform/kernel/wait_signal.h"

namespace handheld {
namespace {

using std::chrono::milliseconds;
using steady = std::chrono::steady_clock;

constexpr int64_t kNanosecondsPerMillisecond = 1'000'000;
// How often a virtual-mode wait looks whether someone else moved the clock past its deadline.
constexpr milliseconds kClockPoll{2};

// Real milliseconds a timed wait lasts in virtual mode before it moves the clock to its own
// deadline.
std::atomic<int64_t> grace_ms{2000};

using Objects = std::vector<std::shared_ptr<Waitable>>;

// Takes the objects when the wait is satisfied (with wait_lock held); the result or nothing.
std::optional<DWORD> try_take(const Objects& objects, bool all, DWORD thread) {
    // Waiting for all takes two passes: nothing is acquired until every object is signalled, so a
    // failed attempt leaves no object half taken. The lock keeps the states fixed between the
    // passes.
    if (all) {
        for (const auto& o : objects) {
            if (!o->is_signalled(thread))
                return std::nullopt;
        }
        for (const auto& o : objects)
            o->acquire(thread);
        return WAIT_OBJECT_0;
    }
    // The lowest signalled index wins and only that object is acquired; later ones keep their
    // state.
    for (size_t i = 0; i < objects.size(); ++i) {
        if (objects[i]->is_signalled(thread)) {
            objects[i]->acquire(thread);
            return WAIT_OBJECT_0 + static_cast<DWORD>(i);
        }
    }
    return std::nullopt;
}

// Registers the thread as a waiter of every object, and as blocked (for a driver that moves the
// virtual clock once all threads wait), for the life of one wait.
class WaitRegistration {
  public:
    // Must be created and destroyed with wait_lock held, as it changes waiter counts. It stores a
    // reference and publishes a pointer to `objects`, so the vector has to outlive it.
    WaitRegistration(const Objects& objects, DWORD thread, bool all, int64_t deadline_ns)
        : objects_(objects), thread_(thread), state_(current_thread_state()) {
        for (const auto& o : objects_) {
            o->add_waiter(1);
            o->begin_wait(thread_);
        }
        state_->blocked_on = &objects_;
        state_->blocked_for_all = all;
        state_->blocked_until_ns = deadline_ns;
    }
    ~WaitRegistration() {
        // Withdrawn first, so the thread state no longer points at the list once the wait is over.
        state_->blocked_on = nullptr;
        for (const auto& o : objects_) {
            o->end_wait(thread_);
            o->add_waiter(-1);
        }
    }
    // A copy would run the destructor twice and lower each waiter count once too often.
    WaitRegistration(const WaitRegistration&) = delete;
    WaitRegistration& operator=(const WaitRegistration&) = delete;

  private:
    const Objects& objects_;
    DWORD thread_;
    std::shared_ptr<ThreadState> state_;
};

DWORD wait_for(const Objects& objects, bool all, DWORD timeout_ms) {
    DWORD thread = GetCurrentThreadId();
    auto& signal = wait_signal();
    // Declared before any registration, so it is destroyed after it: the waiter is removed while
    // the lock is still held.
    WaitLockHold hold;
    auto& guard = hold.lock();
    // An object that is already signalled is taken without registering or sleeping, even with a
    // timeout of 0.
    if (auto result = try_take(objects, all, thread))
        return *result;
    if (timeout_ms == 0)
        return WAIT_TIMEOUT;
    auto satisfied = [&]() -> std::optional<DWORD> { return try_take(objects, all, thread); };
    if (timeout_ms == INFINITE) {
        // A deadline of -1 marks a wait without a time limit.
        WaitRegistration registration(objects, thread, all, -1);
        for (;;) {
            // Releases the lock while asleep and holds it again on return. Wakeups can be spurious
            // or meant for another waiter, hence the test after each one.
            signal.changed.wait(guard);
            if (auto result = satisfied())
                return *result;
        }
    }
    // Both start points are fixed once, so repeated wakeups do not extend the timeout.
    const auto real_start = steady::now();
    const int64_t virtual_deadline =
        clock::now_ns() + static_cast<int64_t>(timeout_ms) * kNanosecondsPerMillisecond;
    WaitRegistration registration(objects, thread, all, virtual_deadline);
    for (;;) {
        // Read again on each round, so a change of clock mode or grace during the wait takes
        // effect.
        const bool is_virtual = clock::mode() == clock::Mode::virtual_time;
        const auto real_deadline =
            real_start + (is_virtual ? milliseconds(grace_ms.load()) : milliseconds(timeout_ms));
        const auto now = steady::now();
        if (is_virtual && clock::now_ns() >= virtual_deadline)
            return WAIT_TIMEOUT;
        if (now >= real_deadline) {
            // Nobody moved the clock within the grace period, so the wait moves it itself. With
            // the default grace, a 5000 ms wait ends after about 2 s of real time with the clock
            // at its full 5000 ms deadline.
            if (is_virtual)
                clock::advance_to(virtual_deadline);
            return WAIT_TIMEOUT;
        }
        // Moving the clock need not signal the condition, so a virtual wait sleeps at most
        // kClockPoll before looking at the clock again.
        auto until = is_virtual ? std::min(real_deadline, now + kClockPoll) : real_deadline;
        signal.changed.wait_until(guard, until);
        if (auto result = satisfied())
            return *result;
    }
}

std::shared_ptr<Waitable> waitable_of(HANDLE handle) {
    // The current-thread pseudo-handle is recognised before the handle lookup and wrapped around
    // the caller's own state.
    if (handle == GetCurrentThread())
        return std::make_shared<ThreadObject>(current_thread_state());
    return lookup_handle_as<Waitable>(handle);
}

} // namespace
} // namespace handheld

using namespace handheld;

DWORD WaitForSingleObject(HANDLE object, DWORD milliseconds) {
    return WaitForMultipleObjects(1, &object, FALSE, milliseconds);
}

DWORD WaitForMultipleObjects(DWORD count, const HANDLE* handles, BOOL wait_all,
                             DWORD milliseconds) {
    // A count of 0 is refused as well: waiting for all of no objects would otherwise succeed at
    // once.
    if (!handles || count == 0 || count > MAXIMUM_WAIT_OBJECTS) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return WAIT_FAILED;
    }
    // Shared ownership keeps the objects alive for the whole wait, even if another thread closes a
    // handle meanwhile.
    Objects objects;
    for (DWORD i = 0; i < count; ++i) {
        auto object = waitable_of(handles[i]);
        if (!object) {
            SetLastError(ERROR_INVALID_HANDLE);
            return WAIT_FAILED;
        }
        objects.push_back(std::move(object));
    }
    return wait_for(objects, wait_all != FALSE, milliseconds);
}

void Sleep(DWORD milliseconds) {
    // Never returns; the loop simply starts another long sleep.
    if (milliseconds == INFINITE) {
        for (;;)
            std::this_thread::sleep_for(std::chrono::hours(24));
    }
    if (clock::mode() == clock::Mode::virtual_time) {
        // No real time passes: the caller's sleep itself moves the clock forward, and a sleep of 0
        // leaves it where it is.
        clock::advance_to(clock::now_ns() +
                          static_cast<int64_t>(milliseconds) * kNanosecondsPerMillisecond);
        notify_waiters(); // waits whose virtual deadline has now passed end at once
        std::this_thread::yield();
        return;
    }
    if (milliseconds == 0) {
        std::this_thread::yield();
        return;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

namespace handheld::threads {

void set_virtual_wait_grace(std::chrono::milliseconds grace) {
    // Waits already running pick up the new value on their next round.
    grace_ms.store(grace.count());
}

std::chrono::milliseconds virtual_wait_grace() {
    return std::chrono::milliseconds(grace_ms.load());
}

} // namespace handheld::threads

// Gives -1 for a handle that is not waitable, which differs from 0 for an object nobody waits for.
int handheld::threads::waiter_count(HANDLE object) {
    auto waitable = waitable_of(object);
    if (!waitable)
        return -1;
    std::lock_guard guard(wait_lock());
    return waitable->waiter_count();
}
