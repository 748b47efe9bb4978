// Threads: creation, identity, exit codes and the per-thread scheduling values.
#include <atomic>
#include <condition_variable>
#include <map>
#include <mutex>
#include <set>
#include <thread>

#include "platform/kernel/clock.h"
#include "platform/kernel/last_error.h"
#include "platform/kernel/thread_state.h"
#include "platform/kernel/wait_signal.h"

namespace handheld {
namespace {

const HANDLE kCurrentThreadPseudo = reinterpret_cast<HANDLE>(static_cast<LONG_PTR>(-2));
constexpr int kLowestCePriority = 255;
constexpr int kFirstNamedPriority = 248; // THREAD_PRIORITY_TIME_CRITICAL's level

// How long SuspendThread waits for a running thread to stop before it answers failure, in ms:
// the stop signal is taken within microseconds, unless the thread has blocked it.
std::atomic<int64_t> stop_limit_ms{5000};

struct ThreadRegistry {
    KernelMutex lock;
    DWORD next_id = 0x100;
    std::map<DWORD, std::shared_ptr<ThreadState>> by_id;
};

ThreadRegistry& thread_registry() {
    static ThreadRegistry* instance = new ThreadRegistry;
    return *instance;
}

thread_local std::shared_ptr<ThreadState> this_thread_state;

std::atomic<threads::EndHandler> end_handler{nullptr};

// Made as the thread gets its state, so destroyed after the platform's thread-local objects made
// later (a queue's owner, say): tells the window manager the thread has gone.
struct EndingMark {
    DWORD id = 0;
    ~EndingMark() {
        if (threads::EndHandler handler = end_handler.load(std::memory_order_acquire);
            id && handler)
            handler(id);
    }
};
thread_local EndingMark ending;

// The state first, so that it outlives the mark.
void become(std::shared_ptr<ThreadState> state) {
    this_thread_state = std::move(state);
    ending.id = this_thread_state->id;
}

// The threads of CreateThread whose host thread has not yet left all of its code, so that the
// program's end can wait for them (the host threads themselves are detached: one that has
// left is no more than the host's own teardown).
struct LivingThreads {
    KernelMutex lock;
    std::condition_variable left;
    std::set<DWORD> ids;
};

LivingThreads& living_threads() {
    static LivingThreads* instance = new LivingThreads;
    return *instance;
}

void forget_living(DWORD id) {
    auto& living = living_threads();
    {
        std::lock_guard guard(living.lock);
        living.ids.erase(id);
    }
    living.left.notify_all();
}

// Made first on a thread of CreateThread, so destroyed last of its thread-local objects: the
// thread then runs none of the program's or the platform's code any more.
struct LeavingMark {
    DWORD id = 0;
    ~LeavingMark() { forget_living(id); }
};

// With wait_lock() held: the thread waits until its suspend count is 0.
void hold_in_kernel(ThreadState& state, WaitLockHold& hold) {
    state.held_in_kernel = true;
    wait_signal().changed.wait(hold.lock(), [&] { return state.suspend_count == 0; });
    state.held_in_kernel = false;
}

void run_thread(std::shared_ptr<ThreadState> state, LPTHREAD_START_ROUTINE start,
                LPVOID parameter) {
    thread_local LeavingMark leaving;
    leaving.id = state->id;
    become(state);
    make_stoppable(state->suspension);
    {
        WaitLockHold hold;
        state->host = pthread_self();
        hold_in_kernel(*state, hold);
        state->started = true;
    }
    DWORD code = start(parameter);
    {
        // A thread suspended as its procedure returns ends only once resumed.
        WaitLockHold hold;
        hold_in_kernel(*state, hold);
        state->exit_code = code;
        state->finished = true;
    }
    forget_stoppable();
    notify_waiters();
}

// With wait_lock() held: whether the thread runs none of its own code until its suspend count
// is 0 without being stopped by a signal.
bool kept_from_running(const ThreadState& state) {
    return !state.started || state.finished || state.held_in_kernel || state.blocked_on ||
           state.in_platform_wait;
}

// With wait_lock() held. The previous count.
DWORD raise_suspend_count(ThreadState& state) {
    DWORD previous = state.suspend_count++;
    if (previous == 0)
        state.suspension.hold.fetch_add(1, std::memory_order_acq_rel); // odd: stop
    return previous;
}

// The previous count.
DWORD lower_suspend_count(ThreadState& state) {
    DWORD previous = 0;
    {
        std::lock_guard guard(wait_lock());
        previous = state.suspend_count;
        if (previous > 0 && --state.suspend_count == 0)
            state.suspension.hold.fetch_add(1, std::memory_order_acq_rel); // even: go on
    }
    if (previous == 1)
        wake_stopped(state.suspension);
    notify_waiters();
    return previous;
}

DWORD suspend_self(ThreadState& state) {
    WaitLockHold hold;
    DWORD previous = raise_suspend_count(state);
    hold_in_kernel(state, hold);
    return previous;
}

// Returns once the thread has stopped, or answers failure when it cannot be stopped.
DWORD suspend_other(ThreadState& state) {
    DWORD previous = 0;
    uint32_t hold = 0;
    bool sent = true;
    {
        std::lock_guard guard(wait_lock());
        previous = raise_suspend_count(state);
        hold = state.suspension.hold.load(std::memory_order_acquire);
        if (kept_from_running(state))
            return previous;
        // A count above 0 was raised by a stop already on its way. The thread cannot end while
        // the lock is held, so its host thread is still there for the signal.
        if (previous == 0)
            sent = send_stop(state.host);
    }
    const bool stopped =
        sent && wait_until_stopped(
                    state.suspension, hold, std::chrono::milliseconds(stop_limit_ms.load()), [&] {
                        std::lock_guard guard(wait_lock());
                        return state.suspension.hold.load(std::memory_order_acquire) != hold ||
                               kept_from_running(state);
                    });
    if (stopped)
        return previous;
    lower_suspend_count(state);
    SetLastError(sent ? ERROR_TIMEOUT : ERROR_NOT_SUPPORTED);
    return 0xFFFFFFFFu;
}

void record(ThreadState& state, threads::Call call, int value) {
    state.changes.push_back({call, value});
}

} // namespace

PlatformWaitMark::PlatformWaitMark() {
    std::shared_ptr<ThreadState> state = current_thread_state();
    std::lock_guard guard(wait_lock());
    if (state->created && state->started) {
        state->in_platform_wait = true;
        state_ = std::move(state);
    }
}

PlatformWaitMark::~PlatformWaitMark() {
    if (!state_)
        return;
    std::lock_guard guard(wait_lock());
    state_->in_platform_wait = false;
}

std::shared_ptr<ThreadState> new_thread_state() {
    auto& r = thread_registry();
    std::lock_guard guard(r.lock);
    auto state = std::make_shared<ThreadState>(r.next_id++);
    r.by_id[state->id] = state;
    return state;
}

std::shared_ptr<ThreadState> current_thread_state() {
    if (!this_thread_state)
        become(new_thread_state());
    return this_thread_state;
}

std::shared_ptr<ThreadState> find_thread_state(DWORD thread_id) {
    auto& r = thread_registry();
    std::lock_guard guard(r.lock);
    auto it = r.by_id.find(thread_id);
    return it == r.by_id.end() ? nullptr : it->second;
}

std::vector<std::shared_ptr<ThreadState>> created_thread_states() {
    auto& r = thread_registry();
    std::lock_guard guard(r.lock);
    std::vector<std::shared_ptr<ThreadState>> out;
    for (auto& [id, state] : r.by_id) {
        if (state->created)
            out.push_back(state);
    }
    return out;
}

std::shared_ptr<ThreadState> thread_state_of(HANDLE thread) {
    if (thread == kCurrentThreadPseudo)
        return current_thread_state();
    auto object = lookup_handle_as<ThreadObject>(thread);
    return object ? object->state() : nullptr;
}

} // namespace handheld

using namespace handheld;

HANDLE CreateThread(LPSECURITY_ATTRIBUTES, DWORD, LPTHREAD_START_ROUTINE start, LPVOID parameter,
                    DWORD flags, LPDWORD thread_id) {
    if (!start) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    auto state = new_thread_state();
    {
        std::lock_guard guard(thread_registry().lock);
        state->created = true;
    }
    if (flags & CREATE_SUSPENDED)
        raise_suspend_count(*state); // nobody else knows the state yet
    {
        auto& living = living_threads();
        std::lock_guard guard(living.lock);
        living.ids.insert(state->id);
    }
    try {
        std::thread(run_thread, state, start, parameter).detach();
    } catch (const std::exception&) {
        forget_living(state->id);
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    if (thread_id)
        *thread_id = state->id;
    SetLastError(ERROR_SUCCESS);
    return insert_handle(std::make_shared<ThreadObject>(state));
}

DWORD ResumeThread(HANDLE thread) {
    auto state = thread_state_of(thread);
    if (!state) {
        SetLastError(ERROR_INVALID_HANDLE);
        return 0xFFFFFFFFu;
    }
    return lower_suspend_count(*state);
}

DWORD SuspendThread(HANDLE thread) {
    auto state = thread_state_of(thread);
    if (!state) {
        SetLastError(ERROR_INVALID_HANDLE);
        return 0xFFFFFFFFu;
    }
    if (state == current_thread_state())
        return suspend_self(*state);
    return suspend_other(*state);
}

HANDLE GetCurrentThread() {
    return kCurrentThreadPseudo;
}

DWORD GetCurrentThreadId() {
    return current_thread_state()->id;
}

BOOL GetExitCodeThread(HANDLE thread, LPDWORD exit_code) {
    auto state = thread_state_of(thread);
    if (!state || !exit_code) {
        SetLastError(state ? ERROR_INVALID_PARAMETER : ERROR_INVALID_HANDLE);
        return FALSE;
    }
    std::lock_guard guard(wait_lock());
    *exit_code = state->finished ? state->exit_code : STILL_ACTIVE;
    return TRUE;
}

int GetThreadPriority(HANDLE thread) {
    auto state = thread_state_of(thread);
    if (!state) {
        SetLastError(ERROR_INVALID_HANDLE);
        return THREAD_PRIORITY_ERROR_RETURN;
    }
    std::lock_guard guard(state->lock);
    // Levels above the eight named ones read as the highest of them.
    int level = state->ce_priority - kFirstNamedPriority;
    return level < 0 ? THREAD_PRIORITY_TIME_CRITICAL : level;
}

BOOL SetThreadPriority(HANDLE thread, int priority) {
    auto state = thread_state_of(thread);
    if (!state || priority < THREAD_PRIORITY_TIME_CRITICAL || priority > THREAD_PRIORITY_IDLE) {
        SetLastError(state ? ERROR_INVALID_PARAMETER : ERROR_INVALID_HANDLE);
        return FALSE;
    }
    std::lock_guard guard(state->lock);
    state->ce_priority = kFirstNamedPriority + priority;
    record(*state, threads::Call::set_thread_priority, priority);
    return TRUE;
}

int CeGetThreadPriority(HANDLE thread) {
    auto state = thread_state_of(thread);
    if (!state) {
        SetLastError(ERROR_INVALID_HANDLE);
        return THREAD_PRIORITY_ERROR_RETURN;
    }
    std::lock_guard guard(state->lock);
    return state->ce_priority;
}

BOOL CeSetThreadPriority(HANDLE thread, int priority) {
    auto state = thread_state_of(thread);
    if (!state || priority < 0 || priority > kLowestCePriority) {
        SetLastError(state ? ERROR_INVALID_PARAMETER : ERROR_INVALID_HANDLE);
        return FALSE;
    }
    {
        std::lock_guard guard(state->lock);
        state->ce_priority = priority;
        record(*state, threads::Call::ce_set_thread_priority, priority);
    }
    // The top priority is never preempted on the handheld: the thread gets a clock of its own.
    if (thread_state_of(GetCurrentThread()) == state) {
        if (priority == 0)
            handheld::clock::hold_thread();
        else
            handheld::clock::release_thread();
    }
    return TRUE;
}

DWORD CeGetThreadQuantum(HANDLE thread) {
    auto state = thread_state_of(thread);
    if (!state) {
        SetLastError(ERROR_INVALID_HANDLE);
        return MAXDWORD;
    }
    std::lock_guard guard(state->lock);
    return state->quantum;
}

BOOL CeSetThreadQuantum(HANDLE thread, DWORD milliseconds) {
    auto state = thread_state_of(thread);
    if (!state) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    std::lock_guard guard(state->lock);
    state->quantum = milliseconds;
    record(*state, threads::Call::ce_set_thread_quantum, static_cast<int>(milliseconds));
    return TRUE;
}

namespace handheld::threads {

std::vector<DWORD> running_created_threads() {
    std::vector<DWORD> running;
    for (const auto& state : created_thread_states()) {
        std::lock_guard guard(wait_lock());
        if (!state->finished)
            running.push_back(state->id);
    }
    return running;
}

bool join_created_threads(std::chrono::milliseconds limit) {
    auto& living = living_threads();
    std::unique_lock guard(living.lock);
    bool joined = false;
    wait_holding(guard, [&](std::unique_lock<std::mutex>& native) {
        joined = living.left.wait_for(native, limit, [&] { return living.ids.empty(); });
    });
    return joined;
}

void set_end_handler(EndHandler handler) {
    end_handler.store(handler, std::memory_order_release);
}

void set_stop_limit(std::chrono::milliseconds limit) {
    stop_limit_ms.store(limit.count());
}

std::vector<SchedulingChange> scheduling_changes(DWORD thread_id) {
    auto state = find_thread_state(thread_id);
    if (!state)
        return {};
    std::lock_guard guard(state->lock);
    return state->changes;
}

void clear_scheduling_changes() {
    auto& r = thread_registry();
    std::lock_guard guard(r.lock);
    for (auto& [id, state] : r.by_id) {
        std::lock_guard state_guard(state->lock);
        state->changes.clear();
    }
}

} // namespace handheld::threads
