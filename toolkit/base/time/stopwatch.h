// Two clocks on the handheld's tick count: a stopwatch and the seconds since the program started.
#pragma once

class Stopwatch {
  public:
    Stopwatch();
    void restart();
    // Seconds since the start.
    double elapsed() const;
    // Seconds since the start, restarting it.
    double lap();

  private:
    double start_ms_;
};

double seconds_since_start();
