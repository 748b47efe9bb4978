/*
 * Answers the processor query from one description that can be set at run time. The setters and
 * the query share that state under a single lock; KernelIoControl checks the request, fills a
 * PROCESSOR_INFO from the description and hands it out as bytes.
 */
#include "platform/kernel/processor.h"

#include <algorithm>
#include <cstring>
#include <mutex>

#include "platform/kernel/last_error.h"
#include "platform/kernel/suspension.h"

namespace handheld::processor {
namespace {

struct State {
    handheld::KernelMutex lock;
    Description description;
    bool fails = false;
};

State& state() {
    static State* instance = new State;
    return *instance;
}

// Copies at most N - 1 units, so a field of 40 holds 39 and the terminator.
template <size_t N> void copy_text(char16_t (&field)[N], const std::u16string& text) {
    size_t units = std::min(text.size(), N - 1);
    std::copy_n(text.begin(), units, field);
    field[units] = 0;
}

} // namespace

void set(const Description& description) {
    std::lock_guard guard(state().lock);
    state().description = description;
}

Description get() {
    std::lock_guard guard(state().lock);
    // The copy is made while the lock is held, so a concurrent set cannot change it halfway.
    return state().description;
}

void set_query_fails(bool fails) {
    std::lock_guard guard(state().lock);
    state().fails = fails;
}

void reset() {
    std::lock_guard guard(state().lock);
    state().description = Description{};
    state().fails = false;
}

} // namespace handheld::processor

BOOL KernelIoControl(DWORD code, LPVOID, DWORD, LPVOID output, DWORD output_size,
                     LPDWORD returned) {
    using namespace handheld::processor;
    // The code is checked first: an unknown one gives ERROR_NOT_SUPPORTED even with a missing
    // output.
    if (code != IOCTL_PROCESSOR_INFORMATION) {
        SetLastError(ERROR_NOT_SUPPORTED);
        return FALSE;
    }
    if (!output || output_size < sizeof(PROCESSOR_INFO)) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return FALSE;
    }
    auto& s = state();
    std::lock_guard guard(s.lock);
    // The simulated failure leaves `output` and `*returned` untouched.
    if (s.fails) {
        SetLastError(ERROR_GEN_FAILURE);
        return FALSE;
    }
    // Starts zeroed, so the units after each text's terminator are 0.
    PROCESSOR_INFO info{};
    info.wVersion = 1;
    copy_text(info.szProcessCore, s.description.core);
    info.wCoreRevision = s.description.core_revision;
    copy_text(info.szProcessorName, s.description.name);
    info.wProcessorRevision = s.description.processor_revision;
    copy_text(info.szCatalogNumber, s.description.catalog_number);
    copy_text(info.szVendor, s.description.vendor);
    info.dwInstructionSet = s.description.instruction_set;
    info.dwClockSpeed = s.description.clock_speed;
    // Copied as bytes because the caller's buffer need not be aligned for the structure.
    std::memcpy(output, &info, sizeof info);
    if (returned)
        *returned = sizeof info;
    return TRUE;
}
