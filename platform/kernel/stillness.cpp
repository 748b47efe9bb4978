#include "platform/kernel/stillness.h"

#include <map>
#include <mutex>

#include "platform/kernel/suspension.h"
#include "platform/kernel/thread_state.h"
#include "platform/kernel/wait_signal.h"

namespace handheld::threads {
namespace {

struct DueTimeSources {
    handheld::KernelMutex lock;
    int next = 1;
    std::map<int, DueTimeSource> sources;
};

DueTimeSources& due_time_sources() {
    static DueTimeSources* instance = new DueTimeSources;
    return *instance;
}

void keep_earliest(Stillness& out, int64_t due, int64_t after_ns) {
    if (due < 0)
        return;
    if (due <= after_ns)
        out.due_already = true;
    else if (out.next_due_ns < 0 || due < out.next_due_ns)
        out.next_due_ns = due;
}

// With wait_lock() held: whether the thread's current wait could be taken now.
bool wait_satisfiable(const ThreadState& state) {
    const auto& objects = *state.blocked_on;
    if (state.blocked_for_all) {
        for (const auto& o : objects) {
            if (!o->is_signalled(state.id))
                return false;
        }
        return true;
    }
    for (const auto& o : objects) {
        if (o->is_signalled(state.id))
            return true;
    }
    return false;
}

enum class Doing { ended, kernel_wait, running };

// With wait_lock() held.
Doing doing(const ThreadState& state) {
    if (state.finished)
        return Doing::ended;
    if (state.suspend_count > 0)
        return Doing::kernel_wait;
    if (state.blocked_on && !wait_satisfiable(state))
        return Doing::kernel_wait;
    return Doing::running;
}

} // namespace

int add_due_time_source(DueTimeSource source) {
    auto& d = due_time_sources();
    std::lock_guard guard(d.lock);
    const int id = d.next++;
    d.sources.emplace(id, std::move(source));
    return id;
}

void remove_due_time_source(int id) {
    auto& d = due_time_sources();
    std::lock_guard guard(d.lock);
    d.sources.erase(id);
}

Stillness stillness(std::span<const DWORD> also, int64_t after_ns,
                    const std::function<bool(DWORD)>& waits_for_messages) {
    std::vector<std::shared_ptr<ThreadState>> threads = created_thread_states();
    for (DWORD id : also) {
        if (auto state = find_thread_state(id))
            threads.push_back(std::move(state));
    }
    Stillness out;
    // The sources first: a source's due time passes (a wave buffer completes) together with the
    // signal that frees its waiter, so a thread seen blocked after this is blocked on later news.
    {
        auto& d = due_time_sources();
        std::lock_guard guard(d.lock);
        for (const auto& [id, source] : d.sources)
            keep_earliest(out, source(), after_ns);
    }
    std::vector<DWORD> not_in_kernel_wait;
    {
        std::lock_guard guard(wait_lock());
        for (const auto& state : threads) {
            switch (doing(*state)) {
            case Doing::ended:
                break;
            case Doing::kernel_wait:
                out.kernel_waiters.push_back(state->id);
                keep_earliest(out, state->blocked_on ? state->blocked_until_ns : -1, after_ns);
                break;
            case Doing::running:
                not_in_kernel_wait.push_back(state->id);
                break;
            }
        }
    }
    // Outside the wait lock: the window manager takes its own lock and may signal under it.
    out.all_wait = true;
    for (DWORD id : not_in_kernel_wait) {
        if (!waits_for_messages || !waits_for_messages(id))
            out.all_wait = false;
    }
    return out;
}

} // namespace handheld::threads
