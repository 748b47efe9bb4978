// The test driver: runs a program's message loop in-process and plays the handheld's user.
//
// Threads: start() runs the program (a WinMain-like function) on a thread of its own, so its
// message loop, modal loops and message boxes run there as on the handheld, while the test's
// thread taps, presses and looks. Tests that create windows on their own thread need not
// start anything: run_until_idle() then also pumps the test thread's queue.
//
// Time: under the virtual clock (TempDevice switches to it) nothing happens by itself;
// run_until_idle() lets every thread handle what is queued, advance()/advance_to_next_timer()
// move the one clock so that timers fire in order.
#pragma once

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/kernel/suspension.h"
#include "platform/testing/responders.h"
#include "platform/user/window_manager.h"

namespace handheld::testing {

// A copy of the screen: COLORREF values, row by row from the top.
struct ScreenShot {
    int width = 0;
    int height = 0;
    std::vector<COLORREF> pixels;
    COLORREF at(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

// Writes an RGB PNG (8 bits per channel); false when the file cannot be written.
bool save_png(const ScreenShot& shot, const std::filesystem::path& path);

class Driver {
  public:
    Driver();
    ~Driver();
    Driver(const Driver&) = delete;
    Driver& operator=(const Driver&) = delete;

    // Starts the program on a thread of its own and waits until it first sits idle.
    void start(std::function<int()> program);
    bool program_running() const;
    // Asks the program to end (WM_QUIT to its thread) and waits for it; false when it did not
    // end in time. The program's result is then exit_code().
    bool stop(std::chrono::milliseconds limit = std::chrono::seconds(5));
    // Waits for the program to end by itself.
    bool wait_for_exit(std::chrono::milliseconds limit = std::chrono::seconds(5));
    int exit_code() const { return exit_code_; }
    DWORD program_thread() const { return program_thread_; }

    // Lets every thread handle what is queued until nothing is left; false when that did not
    // happen within the limit (real time).
    bool run_until_idle(std::chrono::milliseconds limit = std::chrono::seconds(5));
    // Runs until the condition holds (checked whenever things settle or change).
    bool run_until(const std::function<bool()>& condition,
                   std::chrono::milliseconds limit = std::chrono::seconds(5));
    // Moves the virtual clock to the next timer and runs; false when no timer is set.
    bool advance_to_next_timer();
    // Runs until the condition holds, letting time pass by itself: whenever every thread of the
    // program waits (for messages or in a kernel wait), the condition is asked once more and,
    // when it still fails, the clock moves to the earliest due time of timers, timed waits and
    // wave buffers. A condition that holds at some reading of the clock is seen there.
    // run_until_idle and run_until do the same while a thread with windows waits in a kernel wait
    // (a recording polled by the user-interface thread), so a tap that starts one comes back after
    // it has run.
    bool run_clock_until(const std::function<bool()>& condition,
                         std::chrono::milliseconds limit = std::chrono::seconds(20));
    // Moves the virtual clock forward by ms, firing timers in order on the way.
    void advance(DWORD ms);

    // The stylus and the keys, at screen points. A tap lifts before the program handles the
    // down, as a quick real tap does: a press that lasts while the stylus is down lasts once.
    void tap(int x, int y);
    // Puts the stylus down and holds it for `ms` of virtual time; it lifts by itself when the
    // clock gets there, also while the program is busy (a press repeating as long as it is held).
    void hold_stylus(int x, int y, DWORD ms);
    void stylus_down(int x, int y);
    void stylus_move(int x, int y);
    void stylus_up(int x, int y);
    void drag(POINT from, POINT to, int steps = 8);
    void press_key(BYTE vk);
    void press_hardware_key(BYTE vk);
    // Types text into the focused control as the input panel does: one WM_CHAR per UTF-16 unit
    // (a wide string here holds units), so backslashes, colons, "&" and accented letters arrive as
    // typed.
    void type_text(const std::wstring& units);
    void rotate(screen::Orientation orientation);
    // Holds a key down (Shift, Ctrl and Alt as GetKeyState reports them) until released.
    void hold_key(BYTE vk);
    void release_key(BYTE vk);
    // The input method finishes this text for the window that takes typed text.
    bool commit_input_text(const std::wstring& text);

    // The screen as the user sees it now.
    ScreenShot screen();
    bool save_screen(const std::filesystem::path& path);

    std::vector<user::WindowInfo> windows() const { return user::top_level_windows(); }
    // The first top-level window with that class (empty: any) and text (nullopt: any).
    std::optional<user::WindowInfo> find_window(const std::wstring& class_name,
                                                std::optional<std::wstring> text = {}) const;

    // Scripted answers.
    void answer_message_box(int answer);
    void respond(const std::wstring& kind, responders::Responder responder);

  private:
    enum class Outcome { condition, idle, timeout };
    Outcome settle(const std::function<bool()>& condition, std::chrono::milliseconds limit);
    void pump_own_queue();
    // Under the virtual clock: every thread the program started waits or has ended. A worker
    // that still runs (one that will post, send or emit next) keeps the program from being idle
    // even when every queue is empty.
    static bool workers_wait();
    // When every thread of the program waits (and, unless `message_waits_too`, a thread with
    // windows in a kernel wait) and nothing is due now: the condition's answer if it holds, else
    // the clock moves to what falls due next.
    enum class Still { busy, condition, moved };
    Still move_clock_when_still(bool message_waits_too, const std::function<bool()>& condition);

    std::thread program_;
    mutable handheld::KernelMutex lock_;
    std::condition_variable changed_;
    bool running_ = false;
    DWORD program_thread_ = 0;
    int exit_code_ = 0;
};

} // namespace handheld::testing
