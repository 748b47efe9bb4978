#include "platform/host/end_asked.h"

#include <atomic>

namespace handheld::host {
namespace {

// Set from signal handlers: it has to be free of locks.
std::atomic<bool> end_asked{false};
static_assert(std::atomic<bool>::is_always_lock_free);

} // namespace

bool program_end_asked() {
    return end_asked.load();
}

void ask_program_end() {
    end_asked.store(true);
}

void forget_program_end_asked() {
    end_asked.store(false);
}

} // namespace handheld::host
