/*
 * Holds one callback in an atomic pointer, which set replaces and inside calls on its own thread.
 */
#include "platform/kernel/lock_probe.h"

#include <atomic>

namespace handheld::lock_probe {
namespace {

std::atomic<Probe> installed{nullptr};

} // namespace

void set(Probe probe) {
    installed.store(probe, std::memory_order_release);
}

void inside(Table table) {
    // One load serves both test and call, so a concurrent removal cannot leave a null pointer to
    // call.
    if (Probe probe = installed.load(std::memory_order_acquire))
        probe(table);
}

} // namespace handheld::lock_probe
