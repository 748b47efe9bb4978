/*
 * Parks a thread from within its own signal handler for as long as its hold is odd. Each thread
 * has a pointer to its Suspension and a shield count; the kernel locks raise the count before
 * locking and lower it after unlocking, and the handler returns at once while it is above zero.
 * The last leave_shield then looks at the hold itself, so a postponed stop is not lost. The
 * stopper has to raise the hold before send_stop and lower it before wake_stopped, because the
 * parked thread goes by the hold alone.
 */
#include "platform/kernel/suspension.h"

#include <linux/futex.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <csignal>
#include <ctime>

namespace handheld {
namespace {

// Read by the signal handler: static thread storage, which a first access does not allocate.
__attribute__((tls_model("initial-exec"))) thread_local Suspension* own_suspension = nullptr;
__attribute__((tls_model("initial-exec"))) thread_local int shield_depth = 0;

uint32_t* futex_word(std::atomic<uint32_t>& value) {
    static_assert(sizeof(std::atomic<uint32_t>) == sizeof(uint32_t));
    return reinterpret_cast<uint32_t*>(&value);
}

// The kernel sleeps only if the word still equals `expected`, so a change just before the call is
// not missed. It can return early, so callers check again in a loop.
void futex_wait(std::atomic<uint32_t>& value, uint32_t expected, const timespec* limit) {
    syscall(SYS_futex, futex_word(value), FUTEX_WAIT_PRIVATE, expected, limit, nullptr, 0);
}

void futex_wake(std::atomic<uint32_t>& value) {
    syscall(SYS_futex, futex_word(value), FUTEX_WAKE_PRIVATE, INT_MAX, nullptr, nullptr, 0);
}

// Stays here while the hold is odd. It runs inside the signal handler: atomics and futex calls
// only.
void stop_here(Suspension& suspension) {
    for (;;) {
        const uint32_t hold = suspension.hold.load(std::memory_order_acquire);
        if ((hold & 1) == 0)
            return;
        // Publishing the hold's own value tells stops apart: an answer of 3 cannot be taken for
        // the earlier stop at 1.
        suspension.stopped_for.store(hold, std::memory_order_release);
        futex_wake(suspension.stopped_for);
        while (suspension.hold.load(std::memory_order_acquire) == hold)
            futex_wait(suspension.hold, hold, nullptr);
    }
}

void on_stop_signal(int) {
    // The futex calls may change errno under the code that was interrupted.
    const int saved = errno;
    if (own_suspension && shield_depth == 0)
        stop_here(*own_suspension);
    errno = saved;
}

int stop_signal() {
    return SIGRTMIN + 2;
}

bool install_stop_handler() {
    struct sigaction action = {};
    action.sa_handler = on_stop_signal;
    action.sa_flags = SA_RESTART;
    sigemptyset(&action.sa_mask);
    return sigaction(stop_signal(), &action, nullptr) == 0;
}

void enter_shield() {
    ++shield_depth;
    // The handler runs on this same thread, so keeping the compiler from reordering is enough.
    std::atomic_signal_fence(std::memory_order_seq_cst);
}

// A stop that came while shielded is taken as the last shield goes.
void leave_shield() {
    std::atomic_signal_fence(std::memory_order_seq_cst);
    if (--shield_depth == 0 && own_suspension)
        stop_here(*own_suspension);
}

} // namespace

SuspendShield::SuspendShield() {
    enter_shield();
}

SuspendShield::~SuspendShield() {
    leave_shield();
}

void KernelMutex::lock() {
    enter_shield();
    mutex_.lock();
}

bool KernelMutex::try_lock() {
    enter_shield();
    // The shield is already up here, so the lock is never held without it; a failed try must take
    // it down again.
    if (mutex_.try_lock())
        return true;
    leave_shield();
    return false;
}

void KernelMutex::unlock() {
    mutex_.unlock();
    leave_shield();
}

void KernelRecursiveMutex::lock() {
    enter_shield();
    mutex_.lock();
}

bool KernelRecursiveMutex::try_lock() {
    enter_shield();
    if (mutex_.try_lock())
        return true;
    leave_shield();
    return false;
}

void KernelRecursiveMutex::unlock() {
    mutex_.unlock();
    leave_shield();
}

void make_stoppable(Suspension& suspension) {
    own_suspension = &suspension;
}

void forget_stoppable() {
    own_suspension = nullptr;
}

bool send_stop(pthread_t thread) {
    // Installed once per process; a failed installation is remembered and makes every later call
    // return false.
    static const bool installed = install_stop_handler();
    return installed && pthread_kill(thread, stop_signal()) == 0;
}

void wake_stopped(Suspension& suspension) {
    futex_wake(suspension.hold);
}

void wait_for_stop(Suspension& suspension, uint32_t seen, std::chrono::milliseconds poll) {
    const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(poll).count();
    const timespec limit{static_cast<time_t>(ns / 1'000'000'000),
                         static_cast<long>(ns % 1'000'000'000)};
    futex_wait(suspension.stopped_for, seen, &limit);
}

} // namespace handheld
