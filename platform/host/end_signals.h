// SIGTERM, SIGINT and SIGHUP (the terminal closed, an ssh connection dropped, a log-out) while a
// front end runs: each asks the program to end as closing the front end does, so that it ends in
// order and keeps what it holds.
//
// A hang-up seldom comes alone: a closed terminal's shell passes its own on to its foreground job
// and the kernel sends another as the shell goes, and a log-out sends SIGTERM and SIGHUP together.
// So SIGHUP only ever asks, however often it comes. A second SIGTERM or SIGINT ends the process at
// once, as the user who repeats it expects of a program that does not end. A SIGHUP found ignored
// (a program started under nohup) stays ignored: the program outlives its terminal.
#pragma once

#include <csignal>

namespace handheld::host {

class EndSignals {
  public:
    // Takes the signals over; the dispositions found are put back when it goes.
    EndSignals();
    ~EndSignals();
    EndSignals(const EndSignals&) = delete;
    EndSignals& operator=(const EndSignals&) = delete;

    // Whether one of the signals came since this object took them over.
    bool asked() const;

  private:
    struct sigaction previous_term_ {};
    struct sigaction previous_int_ {};
    struct sigaction previous_hangup_ {};
};

} // namespace handheld::host
