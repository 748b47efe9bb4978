// Threads, waits, events, mutexes, critical sections, interlocked operations and the per-thread
// priority and quantum of the handheld.
//
// Time rules (see platform/kernel/clock.h for the two modes):
// - Real mode: Sleep and waits with a time-out take real time.
// - Virtual mode: Sleep(n) advances the one clock by n ms at once (GetTickCount moves by exactly
//   n) and yields. A wait with a time-out returns at once when its objects are signalled; else it
//   waits in real time for them, until the virtual clock reaches the wait's deadline through
//   someone else's advance, or at most the real grace (2 s unless changed with
//   handheld::threads::set_virtual_wait_grace); after the grace it advances the clock to the
//   deadline and times out. So a signal given by another thread within the grace is always seen,
//   and a test that forgot to signal fails instead of hanging. INFINITE waits wait in real time.
//
// Priorities: the handheld's 256 levels (0 highest, 251 the default). SetThreadPriority's eight
// levels are the handheld levels 248..255 (THREAD_PRIORITY_NORMAL = 3 is level 251). The quantum
// defaults to 100 ms. Both are kept per thread (a scheduler here cannot honour them) and every
// value set is recorded for tests (handheld::threads below).
#pragma once

#include <chrono>
#include <vector>

#include "platform/kernel/handles.h"
#include "platform/kernel/types.h"

using LPTHREAD_START_ROUTINE = DWORD (*)(LPVOID);
using PTHREAD_START_ROUTINE = LPTHREAD_START_ROUTINE;

constexpr DWORD CREATE_SUSPENDED = 0x4;
constexpr DWORD STILL_ACTIVE = 259;

constexpr DWORD WAIT_OBJECT_0 = 0;
constexpr DWORD WAIT_ABANDONED = 0x80;
constexpr DWORD WAIT_TIMEOUT = 258;
constexpr DWORD WAIT_FAILED = 0xFFFFFFFFu;
constexpr DWORD MAXIMUM_WAIT_OBJECTS = 64;

constexpr int THREAD_PRIORITY_TIME_CRITICAL = 0;
constexpr int THREAD_PRIORITY_HIGHEST = 1;
constexpr int THREAD_PRIORITY_ABOVE_NORMAL = 2;
constexpr int THREAD_PRIORITY_NORMAL = 3;
constexpr int THREAD_PRIORITY_BELOW_NORMAL = 4;
constexpr int THREAD_PRIORITY_LOWEST = 5;
constexpr int THREAD_PRIORITY_ABOVE_IDLE = 6;
constexpr int THREAD_PRIORITY_IDLE = 7;
constexpr int THREAD_PRIORITY_ERROR_RETURN = 0x7FFFFFFF;

// Threads. The thread handle is signalled when the thread has ended.
HANDLE CreateThread(LPSECURITY_ATTRIBUTES security, DWORD stack_size, LPTHREAD_START_ROUTINE start,
                    LPVOID parameter, DWORD flags, LPDWORD thread_id);
// Starts a thread created with CREATE_SUSPENDED; returns the previous suspend count
// (0xFFFFFFFF on failure).
DWORD ResumeThread(HANDLE thread);
// Raises the thread's suspend count and returns the previous one; the thread stays stopped until
// the count is back to 0. A thread suspending itself stops inside the call; another running
// thread has stopped when the call returns (one inside a kernel call stops as it leaves it), one
// that has not started yet stays unstarted. 0xFFFFFFFF with a last error when the thread could
// not be stopped (ERROR_TIMEOUT: it did not stop in time, as one that blocks the host's stop
// signal; see handheld::threads::set_stop_limit), the count unchanged.
DWORD SuspendThread(HANDLE thread);
// A pseudo handle that means the calling thread wherever a thread handle is taken.
HANDLE GetCurrentThread();
DWORD GetCurrentThreadId();
// STILL_ACTIVE while the thread runs, then its start routine's result.
BOOL GetExitCodeThread(HANDLE thread, LPDWORD exit_code);

int GetThreadPriority(HANDLE thread);
BOOL SetThreadPriority(HANDLE thread, int priority);
int CeGetThreadPriority(HANDLE thread);
BOOL CeSetThreadPriority(HANDLE thread, int priority);
DWORD CeGetThreadQuantum(HANDLE thread);
BOOL CeSetThreadQuantum(HANDLE thread, DWORD milliseconds);

void Sleep(DWORD milliseconds);

// Waits. WAIT_OBJECT_0 + i names the (first) signalled object of a wait for any; a wait for all
// takes every object at one instant. WAIT_FAILED with ERROR_INVALID_HANDLE for a handle that is
// not waitable.
DWORD WaitForSingleObject(HANDLE object, DWORD milliseconds);
DWORD WaitForMultipleObjects(DWORD count, const HANDLE* objects, BOOL wait_all, DWORD milliseconds);

// Events. A named event that exists already is returned (its flags unchanged) with the last
// error ERROR_ALREADY_EXISTS; a name held by another kind of object fails with
// ERROR_INVALID_HANDLE. Names are case-sensitive.
HANDLE CreateEventW(LPSECURITY_ATTRIBUTES security, BOOL manual_reset, BOOL initial_state,
                    LPCWSTR name);
BOOL SetEvent(HANDLE event);
BOOL ResetEvent(HANDLE event);
// Releases the threads waiting now (one for an auto-reset event) and leaves the event reset.
BOOL PulseEvent(HANDLE event);

// Mutexes, recursive per owning thread; named like events.
HANDLE CreateMutexW(LPSECURITY_ATTRIBUTES security, BOOL initial_owner, LPCWSTR name);
// FALSE with ERROR_NOT_OWNER when the calling thread does not own it.
BOOL ReleaseMutex(HANDLE mutex);

// Critical sections: recursive locks of one process.
struct CRITICAL_SECTION {
    void* lock; // owned by InitializeCriticalSection, freed by DeleteCriticalSection
};
using LPCRITICAL_SECTION = CRITICAL_SECTION*;
void InitializeCriticalSection(LPCRITICAL_SECTION section);
void DeleteCriticalSection(LPCRITICAL_SECTION section);
void EnterCriticalSection(LPCRITICAL_SECTION section);
BOOL TryEnterCriticalSection(LPCRITICAL_SECTION section);
void LeaveCriticalSection(LPCRITICAL_SECTION section);

// Interlocked operations on a 32-bit value; each returns what the handheld's call returns.
inline LONG InterlockedIncrement(LONG volatile* value) {
    return __atomic_add_fetch(value, 1, __ATOMIC_SEQ_CST);
}
inline LONG InterlockedDecrement(LONG volatile* value) {
    return __atomic_sub_fetch(value, 1, __ATOMIC_SEQ_CST);
}
inline LONG InterlockedExchange(LONG volatile* target, LONG value) {
    return __atomic_exchange_n(target, value, __ATOMIC_SEQ_CST);
}
inline LONG InterlockedExchangeAdd(LONG volatile* target, LONG value) {
    return __atomic_fetch_add(target, value, __ATOMIC_SEQ_CST);
}
inline LONG InterlockedCompareExchange(LONG volatile* target, LONG exchange, LONG comparand) {
    __atomic_compare_exchange_n(target, &comparand, exchange, false, __ATOMIC_SEQ_CST,
                                __ATOMIC_SEQ_CST);
    return comparand;
}

namespace handheld::threads {

// One call that changed a thread's scheduling, as the program made it.
enum class Call { set_thread_priority, ce_set_thread_priority, ce_set_thread_quantum };
struct SchedulingChange {
    Call call;
    int value; // the priority or quantum asked for

    bool operator==(const SchedulingChange&) const = default;
};

// Every successful scheduling change of the thread with that id, in order.
std::vector<SchedulingChange> scheduling_changes(DWORD thread_id);
// Forgets the records of every thread.
void clear_scheduling_changes();

// The ids of the threads started with CreateThread whose start routine has not yet returned.
std::vector<DWORD> running_created_threads();

// Waits, in real time up to the limit, until every thread started with CreateThread has left
// all of its code (its thread-local objects destroyed too): what the process's end does before
// it destroys its static objects. False when some still run at the limit.
bool join_created_threads(std::chrono::milliseconds limit);

// How many threads are blocked in a wait for the object right now (-1 for a handle that is not
// a waitable object), so that a test can start a signal only once its waiters really wait.
int waiter_count(HANDLE object);

// Called on each thread the platform knows as the thread ends, after its other thread-local
// objects of the platform have gone, with the thread's id; nullptr removes it. The window
// manager's part: a thread's queue goes with it even when the thread never looked at it.
using EndHandler = void (*)(DWORD thread_id);
void set_end_handler(EndHandler handler);

// How long SuspendThread waits, in real time, for another running thread to stop before it
// answers failure (5 s unless changed).
void set_stop_limit(std::chrono::milliseconds limit);

// The real time a virtual-mode wait waits for a signal before it times out (see above).
void set_virtual_wait_grace(std::chrono::milliseconds grace);
std::chrono::milliseconds virtual_wait_grace();

} // namespace handheld::threads
