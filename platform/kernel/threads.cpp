// Threads: creation, identity, exit codes and the per-thread scheduling values.
#include <map>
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

struct ThreadRegistry {
    std::mutex lock;
    DWORD next_id = 0x100;
    std::map<DWORD, std::shared_ptr<ThreadState>> by_id;
};

ThreadRegistry& thread_registry() {
    static ThreadRegistry* instance = new ThreadRegistry;
    return *instance;
}

thread_local std::shared_ptr<ThreadState> this_thread_state;

void run_thread(std::shared_ptr<ThreadState> state, LPTHREAD_START_ROUTINE start,
                LPVOID parameter) {
    this_thread_state = state;
    {
        std::unique_lock guard(wait_lock());
        wait_signal().changed.wait(guard, [&] { return state->suspend_count == 0; });
    }
    DWORD code = start(parameter);
    {
        std::lock_guard guard(wait_lock());
        state->exit_code = code;
        state->finished = true;
    }
    notify_waiters();
}

void record(ThreadState& state, threads::Call call, int value) {
    state.changes.push_back({call, value});
}

} // namespace

std::shared_ptr<ThreadState> new_thread_state() {
    auto& r = thread_registry();
    std::lock_guard guard(r.lock);
    auto state = std::make_shared<ThreadState>(r.next_id++);
    r.by_id[state->id] = state;
    return state;
}

std::shared_ptr<ThreadState> current_thread_state() {
    if (!this_thread_state)
        this_thread_state = new_thread_state();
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
        state->suspend_count = 1;
    try {
        std::thread(run_thread, state, start, parameter).detach();
    } catch (const std::exception&) {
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
    DWORD previous = 0;
    {
        std::lock_guard guard(wait_lock());
        previous = state->suspend_count;
        if (previous > 0)
            --state->suspend_count;
    }
    notify_waiters();
    return previous;
}

DWORD SuspendThread(HANDLE thread) {
    auto state = thread_state_of(thread);
    if (!state) {
        SetLastError(ERROR_INVALID_HANDLE);
        return 0xFFFFFFFFu;
    }
    bool self = state == current_thread_state();
    std::unique_lock guard(wait_lock());
    DWORD previous = state->suspend_count++;
    if (self)
        wait_signal().changed.wait(guard, [&] { return state->suspend_count == 0; });
    return previous;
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
