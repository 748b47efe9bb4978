#include "platform/host/end_signals.h"

namespace handheld::host {
namespace {

volatile std::sig_atomic_t end_asked = 0;

void note_end_asked(int) {
    end_asked = 1;
}

void take_over(int signal, struct sigaction* previous) {
    struct sigaction action {};
    action.sa_handler = note_end_asked;
    sigemptyset(&action.sa_mask);
    // The first signal is noted; the next one meets the default action again and ends the
    // process.
    action.sa_flags = SA_RESETHAND | SA_RESTART;
    sigaction(signal, &action, previous);
}

} // namespace

EndSignals::EndSignals() {
    end_asked = 0;
    take_over(SIGTERM, &previous_term_);
    take_over(SIGINT, &previous_int_);
    take_over(SIGHUP, &previous_hangup_);
}

EndSignals::~EndSignals() {
    sigaction(SIGTERM, &previous_term_, nullptr);
    sigaction(SIGINT, &previous_int_, nullptr);
    sigaction(SIGHUP, &previous_hangup_, nullptr);
}

bool EndSignals::asked() const {
    return end_asked != 0;
}

} // namespace handheld::host
