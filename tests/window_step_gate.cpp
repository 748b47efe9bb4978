/*
 * Forces a chosen interleaving on two threads by blocking each inside the window-step observer,
 * and separately parks one hint thread at one step. WindowStepGate::Observe sorts a step by its
 * top-level dialog into OnWindowStep or OnHintStep; each waits until the other side's counter has
 * gone far enough, then raises its own and wakes the other. The counters are shared under m_lock.
 * One global pointer per class leads the static observers to the live object, so at most one gate
 * and one hold can be in force.
 */
#include "tests/window_step_gate.h"

#include <algorithm>
#include <atomic>
#include <memory>

#include "platform/kernel/threads.h"
#include "platform/user/user.h"

namespace {

using Step = handheld::user::WindowStep;

// A loaded machine under the sanitizers: a held thread waits at most this long, in real time.
constexpr std::chrono::seconds kLongestHold{30};

std::atomic<WindowStepGate*> g_gate{nullptr};

const char* NameOf(Step step) {
    switch (step) {
    case Step::made:
        return "made";
    case Step::shown:
        return "shown";
    case Step::in_front:
        return "in front";
    case Step::focus_set:
        return "focus set";
    case Step::painted:
        return "painted";
    }
    return "?";
}

// The top-level window a window lies in.
HWND RootOf(HWND hwnd) {
    // Stops at the first window without WS_CHILD. Going on would climb from a hint to its owner,
    // since GetParent answers the owner of a popup.
    while (hwnd && (GetWindowLongW(hwnd, GWL_STYLE) & WS_CHILD))
        hwnd = GetParent(hwnd);
    return hwnd;
}

bool IsDialogWindow(HWND hwnd) {
    wchar_t name[32] = {};
    GetClassNameW(hwnd, name, 32);
    return std::wstring(name) == L"Dialog";
}

// A hint is made owned by the window it belongs to, which another thread runs.
bool IsHintWindow(HWND hwnd) {
    const HWND owner = GetWindow(hwnd, GW_OWNER);
    return IsDialogWindow(hwnd) && owner &&
           GetWindowThreadProcessId(owner, nullptr) != GetWindowThreadProcessId(hwnd, nullptr);
}

} // namespace

// m_windowTaken takes its size from the member, not the parameter, which has been moved from by
// then; this relies on m_windowSteps being declared first.
WindowStepGate::WindowStepGate(std::vector<Step> windowSteps, std::vector<size_t> hintSlots)
    : m_windowSteps(std::move(windowSteps)), m_hintSlots(std::move(hintSlots)),
      m_windowTaken(m_windowSteps.size(), false) {
    // Set before the observer is installed, so that the first step observed already finds the
    // gate.
    g_gate = this;
    handheld::user::set_window_step_observer(Observe);
}

WindowStepGate::~WindowStepGate() {
    handheld::user::set_window_step_observer(nullptr);
    {
        std::lock_guard guard(m_lock);
        // Whoever still waits goes on.
        m_timedOut =
            m_timedOut || m_windowDone < m_windowSteps.size() || m_hintDone < m_hintSlots.size();
        // Must follow the test above, which reads the counters as they stood. At their totals they
        // satisfy the conditions both kinds of step wait for.
        m_windowDone = m_windowSteps.size();
        m_hintDone = m_hintSlots.size();
    }
    m_changed.notify_all();
    g_gate = nullptr;
}

// The counters alone don't tell: a step that ran out of time is counted too.
bool WindowStepGate::Completed() const {
    std::lock_guard guard(m_lock);
    return !m_timedOut && m_windowDone == m_windowSteps.size() && m_hintDone == m_hintSlots.size();
}

std::string WindowStepGate::Name() const {
    std::string name;
    size_t hint = 0;
    auto add = [&name](const std::string& step) { name += (name.empty() ? "" : ", ") + step; };
    // Runs one past the last window step to reach hint steps that come after it. Steps {made,
    // shown} with slots {1, 2} give "window made, hint made, window shown, hint shown".
    for (size_t window = 0; window <= m_windowSteps.size(); ++window) {
        for (; hint < m_hintSlots.size() && m_hintSlots[hint] == window; ++hint)
            add(std::string("hint ") + (hint == 0 ? "made" : "shown"));
        if (window < m_windowSteps.size())
            add(std::string("window ") + NameOf(m_windowSteps[window]));
    }
    return name;
}

// The hint is shown no earlier than it is made, so the second slot starts at the first. Two window
// steps give six orders: {0,0}, {0,1}, {0,2}, {1,1}, {1,2}, {2,2}.
std::vector<std::vector<size_t>> WindowStepGate::AllOrders(size_t windowSteps) {
    std::vector<std::vector<size_t>> orders;
    for (size_t made = 0; made <= windowSteps; ++made) {
        for (size_t shown = made; shown <= windowSteps; ++shown)
            orders.push_back({made, shown});
    }
    return orders;
}

void WindowStepGate::Observe(HWND hwnd, Step step) {
    WindowStepGate* gate = g_gate;
    HWND root = RootOf(hwnd);
    if (!gate || !root || !IsDialogWindow(root))
        return;
    if (IsHintWindow(root)) {
        // Steps of the controls inside a hint are dropped here, so that they count neither for the
        // hint nor for the window.
        if (root == hwnd)
            gate->OnHintStep(step);
        return;
    }
    // The focus goes to a control inside; the other steps are the dialog's own, or its page's.
    if (step == Step::focus_set || IsDialogWindow(hwnd))
        gate->OnWindowStep(step);
}

// Called with the lock held and returns with it held, so `ready` reads the counters under the
// lock.
template <class Ready>
bool WindowStepGate::WaitUntil(std::unique_lock<std::mutex>& guard, Ready ready) {
    const auto deadline = std::chrono::steady_clock::now() + kLongestHold;
    while (!ready()) {
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        // The wait is short because a message sent from another thread does not signal m_changed;
        // the thread has to come back and look for it.
        m_changed.wait_for(guard, std::chrono::milliseconds(1));
        // Held as a thread busy with its own work: what other threads send it is served.
        guard.unlock();
        // Peeking delivers sent messages while posted ones stay queued. The lock is open
        // meanwhile, because a delivered message may bring this thread back into Observe and the
        // mutex is not recursive.
        MSG message;
        PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE);
        guard.lock();
    }
    return true;
}

void WindowStepGate::OnWindowStep(Step step) {
    std::unique_lock guard(m_lock);
    // Only the first step of each kind counts; a second painting passes straight through. The list
    // therefore names a kind once.
    const auto at = std::find(m_windowSteps.begin(), m_windowSteps.end(), step);
    if (at == m_windowSteps.end() || m_windowTaken[at - m_windowSteps.begin()])
        return;
    // What the window does while it is being made comes before its hint is asked for.
    if (step != Step::made && !m_windowTaken[0])
        return;
    // Marked before the wait, which opens the lock: a step of the same kind arriving meanwhile
    // must not be counted again.
    m_windowTaken[at - m_windowSteps.begin()] = true;
    // A slot no greater than the index belongs to a hint step that comes first. With slots {1, 2},
    // window step 0 waits for none and window step 1 for one.
    const size_t index = m_windowDone;
    const size_t hintsBefore = static_cast<size_t>(std::count_if(
        m_hintSlots.begin(), m_hintSlots.end(), [index](size_t slot) { return slot <= index; }));
    if (!WaitUntil(guard, [&] { return m_hintDone >= hintsBefore; }))
        m_timedOut = true;
    ++m_windowDone;
    m_changed.notify_all();
}

// The hint's steps count strictly in the order made, shown; others pass unheld. With slots {1, 2},
// "made" waits for one window step and "shown" for two.
void WindowStepGate::OnHintStep(Step step) {
    std::unique_lock guard(m_lock);
    const Step expected = m_hintDone == 0 ? Step::made : Step::shown;
    if (m_hintDone >= m_hintSlots.size() || step != expected)
        return;
    const size_t slot = m_hintSlots[m_hintDone];
    if (!WaitUntil(guard, [&] { return m_windowDone >= slot; }))
        m_timedOut = true;
    ++m_hintDone;
    m_changed.notify_all();
}

struct HintStepHold::State {
    // A manual-reset event stays set: once let go, a hint that arrives later passes without
    // stopping.
    explicit State(Step step) : step(step), letGo(CreateEventW(nullptr, TRUE, FALSE, nullptr)) {}
    const Step step;
    const HANDLE letGo;
    std::atomic<bool> taken{false};
    std::atomic<bool> holding{false};
};

namespace {

std::atomic<HintStepHold::State*> g_hold{nullptr};

} // namespace

namespace {

// Every hold's state, kept for the process's life.
HintStepHold::State* KeptState(Step step) {
    // The vector is never deleted, and its unique_ptr elements keep each state's address fixed as
    // it grows.
    static auto* kept = new std::vector<std::unique_ptr<HintStepHold::State>>;
    kept->push_back(std::make_unique<HintStepHold::State>(step));
    return kept->back().get();
}

} // namespace

HintStepHold::HintStepHold(Step step) : m_state(KeptState(step)) {
    g_hold = m_state;
    handheld::user::set_window_step_observer(Observe);
}

// The observer and pointer go first, so no new hint is caught; a thread that already has the state
// is released by the event.
HintStepHold::~HintStepHold() {
    handheld::user::set_window_step_observer(nullptr);
    g_hold = nullptr;
    LetGo();
}

bool HintStepHold::Holding() const {
    return m_state->holding.load();
}

void HintStepHold::LetGo() {
    SetEvent(m_state->letGo);
}

void HintStepHold::Observe(HWND hwnd, Step step) {
    State* hold = g_hold;
    // The exchange comes last, so that a step failing another test does not use up the one hold.
    if (!hold || step != hold->step || RootOf(hwnd) != hwnd || !IsHintWindow(hwnd) ||
        hold->taken.exchange(true))
        return;
    hold->holding = true;
    WaitForSingleObject(hold->letGo, INFINITE);
    hold->holding = false;
}
