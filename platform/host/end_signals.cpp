#include "platform/host/end_signals.h"

#include <atomic>

#include "platform/host/end_asked.h"

namespace handheld::host {
namespace {

// Both are set from signal handlers, which may run on several threads at once.
std::atomic<bool> signal_came{false};
std::atomic<int> user_ends_asked{0};
static_assert(std::atomic<int>::is_always_lock_free);

void end_at_once(int signal) {
    struct sigaction fallback {};
    fallback.sa_handler = SIG_DFL;
    sigemptyset(&fallback.sa_mask);
    sigaction(signal, &fallback, nullptr);
    // Blocked while its handler runs: the default action comes as the handler returns.
    raise(signal);
}

void note_end_asked(int signal) {
    ask_program_end();
    signal_came.store(true);
    if (signal == SIGHUP)
        return;
    if (user_ends_asked.fetch_add(1) > 0)
        end_at_once(signal);
}

void take_over(int signal, struct sigaction* previous) {
    struct sigaction action {};
    action.sa_handler = note_end_asked;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(signal, &action, previous);
}

} // namespace

EndSignals::EndSignals() {
    signal_came.store(false);
    user_ends_asked.store(0);
    take_over(SIGTERM, &previous_term_);
    take_over(SIGINT, &previous_int_);
    sigaction(SIGHUP, nullptr, &previous_hangup_);
    if (previous_hangup_.sa_handler != SIG_IGN)
        take_over(SIGHUP, &previous_hangup_);
}

EndSignals::~EndSignals() {
    sigaction(SIGTERM, &previous_term_, nullptr);
    sigaction(SIGINT, &previous_int_, nullptr);
    sigaction(SIGHUP, &previous_hangup_, nullptr);
}

bool EndSignals::asked() const {
    return signal_came.load();
}

} // namespace handheld::host
