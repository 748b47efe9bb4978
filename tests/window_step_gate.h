// Forces one order between the steps of two windows coming up on two threads: a window of the
// program's thread (a dialog, or the settings sheet and its pages) and its hint on a thread of
// its own. Each thread is held at a step, serving what other threads send, until the steps the
// order puts before it have been taken.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

#include "platform/user/window_manager.h"

class WindowStepGate {
  public:
    using Step = handheld::user::WindowStep;

    // `windowSteps`: the steps the window takes from its making on (its hint is asked for while
    // it is made), "made" first, then in the order it takes them; `hintSlots[k]`: how many of
    // them come before the hint's k-th step (made, then shown). A page of a dialog counts as
    // the dialog; a hint is a dialog that belongs to a window of another thread.
    WindowStepGate(std::vector<Step> windowSteps, std::vector<size_t> hintSlots);
    ~WindowStepGate();
    WindowStepGate(const WindowStepGate&) = delete;
    WindowStepGate& operator=(const WindowStepGate&) = delete;

    // Every step of the order was taken, none let go for lack of time.
    bool Completed() const;
    // The order as text: "window made, hint made, window shown, ...".
    std::string Name() const;
    // Every order of the hint's two steps among the window's: the slots of each.
    static std::vector<std::vector<size_t>> AllOrders(size_t windowSteps);

  private:
    static void Observe(HWND hwnd, Step step);
    void OnWindowStep(Step step);
    void OnHintStep(Step step);
    // Waits until `ready` holds, serving sends; false when the time ran out.
    template <class Ready> bool WaitUntil(std::unique_lock<std::mutex>& guard, Ready ready);

    const std::vector<Step> m_windowSteps;
    const std::vector<size_t> m_hintSlots;
    mutable std::mutex m_lock;
    std::condition_variable m_changed;
    std::vector<bool> m_windowTaken;
    size_t m_windowDone = 0;
    size_t m_hintDone = 0;
    bool m_timedOut = false;
};

// Holds a hint's thread as it is about to take one step (the first of that kind a hint takes)
// until the test lets it go, so that the test can act while the hint stands there. The hold is
// a wait of the handheld's kernel: the test's driver sees the program settle meanwhile.
class HintStepHold {
  public:
    using Step = handheld::user::WindowStep;

    explicit HintStepHold(Step step);
    // Lets the hint go.
    ~HintStepHold();
    HintStepHold(const HintStepHold&) = delete;
    HintStepHold& operator=(const HintStepHold&) = delete;

    // Whether the hint's thread is held at the step now.
    bool Holding() const;
    void LetGo();

    // What a held thread waits on; never destroyed, as a thread may still come by late.
    struct State;

  private:
    static void Observe(HWND hwnd, Step step);

    State* m_state;
};
