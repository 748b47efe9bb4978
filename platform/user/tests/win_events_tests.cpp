#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "platform/kernel/timing.h"
#include "platform/user/dialogs/dialogs.h"
#include "platform/user/menus/menus.h"
#include "platform/user/tests/test_window.h"

namespace handheld::user::test {
namespace {

// What one hook procedure was called with, and on which thread it ran.
struct Seen {
    HWINEVENTHOOK hook;
    DWORD event;
    HWND hwnd;
    LONG object;
    LONG child;
    DWORD raised_by;
    DWORD time;
    DWORD ran_on;
};

// Every call of record_event, from any thread; a test may react to each on the thread it runs on.
struct EventLog {
    std::mutex lock;
    std::vector<Seen> seen;
    std::function<void(const Seen&)> reaction;
};

EventLog& event_log() {
    static EventLog log;
    return log;
}

std::vector<Seen> seen_events() {
    std::lock_guard guard(event_log().lock);
    return event_log().seen;
}

void react_with(std::function<void(const Seen&)> reaction) {
    std::lock_guard guard(event_log().lock);
    event_log().reaction = std::move(reaction);
}

void record_event(HWINEVENTHOOK hook, DWORD event, HWND hwnd, LONG object, LONG child,
                  DWORD raised_by, DWORD time) {
    Seen s{hook, event, hwnd, object, child, raised_by, time, GetCurrentThreadId()};
    std::function<void(const Seen&)> reaction;
    {
        std::lock_guard guard(event_log().lock);
        event_log().seen.push_back(s);
        reaction = event_log().reaction;
    }
    if (reaction)
        reaction(s);
}

// A thread that does nothing but the steps handed to it, one at a time: between steps it waits
// outside any message wait, so that the test decides when it looks at its queue.
class StepThread {
  public:
    StepThread() : thread_([this] { serve(); }) {
        run([this] { id_ = GetCurrentThreadId(); });
    }
    ~StepThread() { end(); }

    void run(std::function<void()> step) {
        std::unique_lock guard(lock_);
        step_ = std::move(step);
        changed_.notify_all();
        changed_.wait(guard, [&] { return !step_; });
    }
    HWINEVENTHOOK hook(DWORD min, DWORD max, DWORD process = 0, DWORD thread = 0,
                       DWORD flags = WINEVENT_OUTOFCONTEXT) {
        HWINEVENTHOOK h = nullptr;
        run([&] { h = SetWinEventHook(min, max, nullptr, record_event, process, thread, flags); });
        return h;
    }
    void look() {
        run([] {
            MSG m;
            PeekMessageW(&m, nullptr, 0, 0, PM_NOREMOVE);
        });
    }
    void end() {
        {
            std::lock_guard guard(lock_);
            quit_ = true;
            changed_.notify_all();
        }
        if (thread_.joinable())
            thread_.join();
    }
    DWORD id() const { return id_; }

  private:
    void serve() {
        std::unique_lock guard(lock_);
        for (;;) {
            changed_.wait(guard, [&] { return step_ || quit_; });
            if (!step_)
                return;
            guard.unlock();
            step_();
            guard.lock();
            step_ = nullptr;
            changed_.notify_all();
        }
    }

    std::mutex lock_;
    std::condition_variable changed_;
    std::function<void()> step_;
    bool quit_ = false;
    DWORD id_ = 0;
    std::thread thread_;
};

// A hook of the test's own thread, unhooked when the case ends, so that it outlives no case.
struct OwnHook {
    HWINEVENTHOOK handle;
    OwnHook(DWORD min, DWORD max)
        : handle(SetWinEventHook(min, max, nullptr, record_event, 0, 0, WINEVENT_OUTOFCONTEXT)) {}
    ~OwnHook() { UnhookWinEvent(handle); }
};

void peek_own_queue() {
    MSG m;
    PeekMessageW(&m, nullptr, 0, 0, PM_NOREMOVE);
}

struct Raised {
    DWORD event;
    HWND hwnd;
    bool operator==(const Raised&) const = default;
};

void PrintTo(const Raised& r, std::ostream* os) {
    *os << "{event 0x" << std::hex << r.event << ", hwnd " << r.hwnd << std::dec << "}";
}

std::vector<Raised> raised(const std::vector<Seen>& seen) {
    std::vector<Raised> out;
    for (const Seen& s : seen)
        out.push_back(Raised{s.event, s.hwnd});
    return out;
}

class WinEvents : public WindowTest {
  protected:
    WinEvents() {
        std::lock_guard guard(event_log().lock);
        event_log().seen.clear();
        event_log().reaction = nullptr;
    }
    ~WinEvents() override { react_with(nullptr); }

    HWND visible_window() { return make(recorder(), WS_POPUP | WS_VISIBLE, {0, 0, 50, 50}); }
};

// The events wait in the hook thread's queue, in the order raised, stamped with the time of
// raising and the raising thread, until that thread looks; then they run on it.
TEST_F(WinEvents, ForegroundChangesReachTheHookThreadInOrderOnlyWhenItLooks) {
    StepThread hooked;
    HWINEVENTHOOK hook = hooked.hook(EVENT_SYSTEM_FOREGROUND, EVENT_SYSTEM_FOREGROUND);
    ASSERT_NE(hook, nullptr);
    DWORD at_a = GetTickCount();
    HWND a = visible_window();
    Sleep(5);
    DWORD at_b = GetTickCount();
    HWND b = visible_window();
    Sleep(5);
    DWORD at_a_again = GetTickCount();
    ASSERT_TRUE(SetForegroundWindow(a));
    Sleep(5);
    EXPECT_TRUE(seen_events().empty()) << "ran before its thread looked at its queue";
    EXPECT_FALSE(all_queues_idle(GetCurrentThreadId())) << "pending events are work to do";

    hooked.look();
    auto seen = seen_events();
    ASSERT_EQ(seen.size(), 3u);
    const HWND hwnds[] = {a, b, a};
    const DWORD times[] = {at_a, at_b, at_a_again};
    for (size_t i = 0; i < seen.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(seen[i].hook, hook);
        EXPECT_EQ(seen[i].event, EVENT_SYSTEM_FOREGROUND);
        EXPECT_EQ(seen[i].hwnd, hwnds[i]);
        EXPECT_EQ(seen[i].object, OBJID_WINDOW);
        EXPECT_EQ(seen[i].child, CHILDID_SELF);
        EXPECT_EQ(seen[i].raised_by, GetCurrentThreadId());
        EXPECT_EQ(seen[i].time, times[i]);
        EXPECT_EQ(seen[i].ran_on, hooked.id());
    }
    EXPECT_TRUE(all_queues_idle(GetCurrentThreadId()));
}

// Whichever way a thread looks at its queue, whatever it filters, its pending events run first.
TEST_F(WinEvents, EveryWayOfLookingAtTheQueueRunsThePendingEvents) {
    struct Case {
        const char* name;
        std::function<void()> look;
    };
    auto post_to_self = [] { PostThreadMessageW(GetCurrentThreadId(), WM_NULL, 0, 0); };
    const Case cases[] = {
        {"PeekMessage leaving messages", [] { peek_own_queue(); }},
        {"PeekMessage removing",
         [] {
             MSG m;
             PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE);
         }},
        {"PeekMessage for other messages only",
         [] {
             MSG m;
             PeekMessageW(&m, reinterpret_cast<HWND>(-1), WM_USER, WM_USER, PM_REMOVE);
         }},
        {"GetMessage",
         [&] {
             post_to_self();
             MSG m;
             GetMessageW(&m, nullptr, 0, 0);
         }},
        {"WaitMessage",
         [&] {
             post_to_self();
             WaitMessage();
         }},
        {"a modal loop",
         [&] {
             post_to_self();
             int turns = 0;
             run_modal_loop([&] { return turns++ > 0; });
         }},
    };
    HWND w = make(recorder(), WS_POPUP, {0, 0, 50, 50});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        react_with(nullptr);
        {
            std::lock_guard guard(event_log().lock);
            event_log().seen.clear();
        }
        StepThread hooked;
        ASSERT_NE(hooked.hook(EVENT_OBJECT_SHOW, EVENT_OBJECT_HIDE), nullptr);
        ShowWindow(w, SW_SHOWNA);
        ShowWindow(w, SW_HIDE);
        EXPECT_TRUE(seen_events().empty());
        hooked.run(c.look);
        auto seen = seen_events();
        EXPECT_EQ(raised(seen),
                  (std::vector<Raised>{{EVENT_OBJECT_SHOW, w}, {EVENT_OBJECT_HIDE, w}}));
        for (const Seen& s : seen)
            EXPECT_EQ(s.ran_on, hooked.id());
    }
}

std::atomic<HWND> waiting_dialog{nullptr};

INT_PTR note_dialog(HWND dialog, UINT msg, WPARAM, LPARAM) {
    if (msg == WM_INITDIALOG)
        waiting_dialog = dialog;
    return FALSE;
}

// The case the program needs: its thread sits in a modal dialog; a change of the window in front
// wakes it, and the procedure, on that thread, may ask the window manager anything and end the
// dialog. The dialog's own coming to the front is skipped as raised by the hook's own thread.
TEST_F(WinEvents, AThreadInAModalDialogIsWokenAndMayEndItFromTheProcedure) {
    waiting_dialog = nullptr;
    std::atomic<DWORD> dialog_thread{0};
    std::atomic<INT_PTR> result{0};
    std::atomic<HWND> foreground_then{nullptr};
    std::atomic<bool> finished{false};
    react_with([&](const Seen& s) {
        foreground_then = GetForegroundWindow();
        PostMessageW(s.hwnd, WM_USER, 0, 0);
        EndDialog(waiting_dialog, 7);
    });
    std::thread waiter([&] {
        dialog_thread = GetCurrentThreadId();
        HWINEVENTHOOK hook =
            SetWinEventHook(EVENT_SYSTEM_FOREGROUND, EVENT_SYSTEM_FOREGROUND, nullptr, record_event,
                            0, 0, WINEVENT_OUTOFCONTEXT | WINEVENT_SKIPOWNTHREAD);
        std::vector<DWORD> block(64, 0);
        auto* t = reinterpret_cast<DLGTEMPLATE*>(block.data());
        t->style = WS_POPUP | WS_VISIBLE;
        t->cx = 60;
        t->cy = 40;
        result = DialogBoxIndirectParamW(nullptr, t, nullptr, note_dialog, 0);
        UnhookWinEvent(hook);
        finished = true;
    });
    // On failure the test goes on, so that the dialog is still ended and its thread joined.
    EXPECT_TRUE(within_seconds(
        10, [&] { return waiting_dialog.load() && thread_idle_in_message_wait(dialog_thread); }));
    EXPECT_EQ(GetForegroundWindow(), waiting_dialog.load());
    EXPECT_TRUE(seen_events().empty()) << "its own thread's change was not skipped";
    Recorder& r = recorder();
    HWND front = make(r, WS_POPUP | WS_VISIBLE, {0, 0, 50, 50});
    // The dialog's end may send to this thread's window: sends are served while waiting. (The
    // driver's idleness cannot tell: a thread whose windows are gone counts as idle.)
    EXPECT_TRUE(within_seconds(10, [&] {
        peek_own_queue();
        return finished.load();
    }));
    waiter.join();
    EXPECT_EQ(result.load(), 7);
    auto seen = seen_events();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].hwnd, front);
    EXPECT_EQ(seen[0].ran_on, dialog_thread.load());
    EXPECT_EQ(foreground_then.load(), front);
    driver.run_until_idle();
    EXPECT_EQ(r.count(WM_USER), 1) << "posted from the procedure";
}

// A window that comes and goes on a thread raises these, in this order.
const DWORD kComeAndGo[] = {EVENT_OBJECT_CREATE, EVENT_OBJECT_SHOW, EVENT_SYSTEM_FOREGROUND,
                            EVENT_OBJECT_HIDE, EVENT_OBJECT_DESTROY};

HWND come_and_go() {
    HWND w = CreateWindowExW(0, kRecordClass, L"", WS_POPUP | WS_VISIBLE, 0, 0, 20, 20, nullptr,
                             nullptr, nullptr, nullptr);
    DestroyWindow(w);
    return w;
}

// The range, the raising thread, the process and the flags choose what a hook gets. Windows come
// and go on another thread, on the test's thread and on the hook's own thread, in that order.
TEST_F(WinEvents, FiltersChooseWhichEventsAHookGets) {
    enum class Only { any, test_thread, hook_thread };
    enum class Process { any, this_one, another };
    struct Case {
        const char* name;
        DWORD min, max;
        Only only;
        Process process;
        DWORD flags;
        std::vector<int> raisers; // 0 the other thread, 1 the test's, 2 the hook's own
    };
    const Case cases[] = {
        {"everything", EVENT_MIN, EVENT_MAX, Only::any, Process::any, 0, {0, 1, 2}},
        {"a range", EVENT_OBJECT_SHOW, EVENT_OBJECT_HIDE, Only::any, Process::any, 0, {0, 1, 2}},
        {"one event",
         EVENT_SYSTEM_FOREGROUND,
         EVENT_SYSTEM_FOREGROUND,
         Only::any,
         Process::any,
         0,
         {0, 1, 2}},
        {"the test's thread", EVENT_MIN, EVENT_MAX, Only::test_thread, Process::any, 0, {1}},
        {"the hook's thread", EVENT_MIN, EVENT_MAX, Only::hook_thread, Process::any, 0, {2}},
        {"this process", EVENT_MIN, EVENT_MAX, Only::any, Process::this_one, 0, {0, 1, 2}},
        {"another process", EVENT_MIN, EVENT_MAX, Only::any, Process::another, 0, {}},
        {"skipping its own thread",
         EVENT_MIN,
         EVENT_MAX,
         Only::any,
         Process::any,
         WINEVENT_SKIPOWNTHREAD,
         {0, 1}},
        {"skipping its own process",
         EVENT_MIN,
         EVENT_MAX,
         Only::any,
         Process::any,
         WINEVENT_SKIPOWNPROCESS,
         {}},
    };
    // Hidden: a window of one thread in front would be sent its deactivation by another, while
    // this thread waits for the other to end.
    DWORD this_process = 0;
    GetWindowThreadProcessId(make(recorder(), WS_POPUP, {0, 0, 10, 10}), &this_process);
    ASSERT_NE(this_process, 0u);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        {
            std::lock_guard guard(event_log().lock);
            event_log().seen.clear();
        }
        StepThread hooked;
        DWORD only = c.only == Only::test_thread   ? GetCurrentThreadId()
                     : c.only == Only::hook_thread ? hooked.id()
                                                   : 0;
        DWORD process = c.process == Process::this_one  ? this_process
                        : c.process == Process::another ? this_process + 1
                                                        : 0;
        HWINEVENTHOOK hook = hooked.hook(c.min, c.max, process, only, c.flags);
        ASSERT_NE(hook, nullptr);
        HWND made[3] = {};
        std::thread([&] { made[0] = come_and_go(); }).join();
        made[1] = come_and_go();
        hooked.run([&] {
            made[2] = come_and_go();
            // Its own window's procedure ran here, yet none of its events: they wait their turn.
            EXPECT_TRUE(seen_events().empty());
        });
        hooked.look();
        std::vector<Raised> expected;
        for (int r : c.raisers) {
            for (DWORD e : kComeAndGo) {
                if (e >= c.min && e <= c.max)
                    expected.push_back(Raised{e, made[r]});
            }
        }
        std::vector<Raised> got;
        for (const Raised& r : raised(seen_events())) {
            if (r.hwnd == made[0] || r.hwnd == made[1] || r.hwnd == made[2])
                got.push_back(r);
        }
        EXPECT_EQ(got, expected);
    }
}

// Unhooking, by the hook's thread or by another, drops what the hook had not yet been given;
// another hook of the same thread keeps its own.
TEST_F(WinEvents, UnhookDropsWhatWasPending) {
    for (bool by_hook_thread : {true, false}) {
        SCOPED_TRACE(by_hook_thread ? "by the hook's thread" : "by another thread");
        {
            std::lock_guard guard(event_log().lock);
            event_log().seen.clear();
        }
        StepThread hooked;
        HWINEVENTHOOK kept = hooked.hook(EVENT_SYSTEM_FOREGROUND, EVENT_SYSTEM_FOREGROUND);
        HWINEVENTHOOK dropped = hooked.hook(EVENT_SYSTEM_FOREGROUND, EVENT_SYSTEM_FOREGROUND);
        HWND a = visible_window();
        HWND b = visible_window();
        BOOL unhooked = FALSE;
        if (by_hook_thread)
            hooked.run([&] { unhooked = UnhookWinEvent(dropped); });
        else
            unhooked = UnhookWinEvent(dropped);
        EXPECT_TRUE(unhooked);
        hooked.look();
        auto seen = seen_events();
        ASSERT_EQ(seen.size(), 2u);
        EXPECT_EQ(seen[0].hook, kept);
        EXPECT_EQ(seen[0].hwnd, a);
        EXPECT_EQ(seen[1].hook, kept);
        EXPECT_EQ(seen[1].hwnd, b);
        SetLastError(ERROR_SUCCESS);
        EXPECT_FALSE(UnhookWinEvent(dropped));
        EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);

        // With every pending event dropped, nothing is left to do.
        SetForegroundWindow(a);
        EXPECT_FALSE(all_queues_idle(GetCurrentThreadId()));
        EXPECT_TRUE(UnhookWinEvent(kept));
        EXPECT_TRUE(all_queues_idle(GetCurrentThreadId()));
        hooked.look();
        EXPECT_EQ(seen_events().size(), 2u);
    }
}

TEST_F(WinEvents, BadHooksAreRefused) {
    struct Case {
        const char* name;
        DWORD min, max;
        WINEVENTPROC proc;
        DWORD flags;
    };
    const Case cases[] = {
        {"in context", EVENT_MIN, EVENT_MAX, record_event, WINEVENT_INCONTEXT},
        {"no procedure", EVENT_MIN, EVENT_MAX, nullptr, WINEVENT_OUTOFCONTEXT},
        {"an empty range", EVENT_OBJECT_HIDE, EVENT_OBJECT_SHOW, record_event,
         WINEVENT_OUTOFCONTEXT},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetLastError(ERROR_SUCCESS);
        EXPECT_EQ(SetWinEventHook(c.min, c.max, nullptr, c.proc, 0, 0, c.flags), nullptr);
        EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    }
    for (HWINEVENTHOOK bad : {static_cast<HWINEVENTHOOK>(nullptr),
                              reinterpret_cast<HWINEVENTHOOK>(static_cast<uintptr_t>(0x1234))}) {
        SetLastError(ERROR_SUCCESS);
        EXPECT_FALSE(UnhookWinEvent(bad));
        EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    }
    // Nothing was left hooked by the refusals.
    visible_window();
    peek_own_queue();
    EXPECT_TRUE(seen_events().empty());
}

// A procedure that unhooks its own hook gets none of the events still waiting for it.
TEST_F(WinEvents, AProcedureThatUnhooksItsHookGetsNothingMore) {
    StepThread hooked;
    HWINEVENTHOOK hook = hooked.hook(EVENT_SYSTEM_FOREGROUND, EVENT_SYSTEM_FOREGROUND);
    std::atomic<BOOL> unhooked{FALSE};
    react_with([&](const Seen& s) { unhooked = UnhookWinEvent(s.hook); });
    HWND a = visible_window();
    visible_window();
    SetForegroundWindow(a);
    hooked.look();
    EXPECT_TRUE(unhooked.load());
    auto seen = seen_events();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].hook, hook);
    EXPECT_EQ(seen[0].hwnd, a);
    EXPECT_TRUE(all_queues_idle(GetCurrentThreadId()));
}

// A hook goes with its thread, with whatever was still waiting for it.
TEST_F(WinEvents, AHookEndsWithItsThread) {
    for (bool pending : {false, true}) {
        SCOPED_TRACE(pending ? "with events pending" : "with none pending");
        HWINEVENTHOOK hook = nullptr;
        {
            StepThread hooked;
            hook = hooked.hook(EVENT_MIN, EVENT_MAX);
            ASSERT_NE(hook, nullptr);
            if (pending)
                visible_window();
        }
        EXPECT_TRUE(all_queues_idle(GetCurrentThreadId()));
        visible_window();
        EXPECT_TRUE(all_queues_idle(GetCurrentThreadId())) << "an event went to an ended thread";
        SetLastError(ERROR_SUCCESS);
        EXPECT_FALSE(UnhookWinEvent(hook));
        EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
        EXPECT_TRUE(seen_events().empty());
    }
}

// Top-level windows raise showing and hiding; every window, child or not, its creation and its
// end, children going with their parent included.
TEST_F(WinEvents, WindowsRaiseCreationShowingHidingAndDestruction) {
    OwnHook hook(EVENT_OBJECT_CREATE, EVENT_OBJECT_HIDE);
    Recorder& r = recorder();
    HWND top = make(r, WS_POPUP, {0, 0, 100, 100});
    HWND child = make(r, WS_CHILD | WS_VISIBLE, {0, 0, 20, 20}, top);
    HWND lone = make(r, WS_CHILD | WS_VISIBLE, {20, 0, 40, 20}, top);
    ShowWindow(top, SW_SHOW);
    ShowWindow(top, SW_HIDE);
    ShowWindow(child, SW_HIDE);
    ShowWindow(child, SW_SHOW);
    ShowWindow(top, SW_SHOWNA);
    DestroyWindow(lone);
    DestroyWindow(top);
    peek_own_queue();
    EXPECT_EQ(raised(seen_events()), (std::vector<Raised>{
                                         {EVENT_OBJECT_CREATE, top},
                                         {EVENT_OBJECT_CREATE, child},
                                         {EVENT_OBJECT_CREATE, lone},
                                         {EVENT_OBJECT_SHOW, top},
                                         {EVENT_OBJECT_HIDE, top},
                                         {EVENT_OBJECT_SHOW, top},
                                         {EVENT_OBJECT_DESTROY, lone},
                                         {EVENT_OBJECT_HIDE, top},
                                         {EVENT_OBJECT_DESTROY, top},
                                         {EVENT_OBJECT_DESTROY, child},
                                     }));
}

// Each level of a popup menu raises its start once shown and its end as it closes. The events
// run inside the menu's own loop, where the procedure drives the menu with keys: into the
// submenu, then out of both levels.
TEST_F(WinEvents, PopupMenuLevelsRaiseStartAndEnd) {
    OwnHook hook(EVENT_SYSTEM_MENUPOPUPSTART, EVENT_SYSTEM_MENUPOPUPEND);
    HWND owner = make(recorder(), WS_POPUP | WS_VISIBLE, {0, 0, 240, 320});
    HMENU menu = CreatePopupMenu();
    HMENU more = CreatePopupMenu();
    AppendMenuW(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(more), L"More");
    AppendMenuW(menu, MF_STRING, 101, L"One");
    AppendMenuW(more, MF_STRING, 102, L"Two");
    std::vector<std::wstring> classes;
    std::vector<bool> shown;
    react_with([&](const Seen& s) {
        if (s.event != EVENT_SYSTEM_MENUPOPUPSTART)
            return;
        wchar_t name[32] = {};
        GetClassNameW(s.hwnd, name, 32);
        classes.push_back(name);
        shown.push_back(IsWindowVisible(s.hwnd) != FALSE);
        if (classes.size() == 1) {
            input::press_hardware_key(VK_DOWN);
            input::press_hardware_key(VK_RIGHT);
        } else {
            input::press_hardware_key(VK_ESCAPE);
            input::press_hardware_key(VK_ESCAPE);
        }
    });
    EXPECT_EQ(TrackPopupMenuEx(menu, TPM_RETURNCMD, 10, 10, owner, nullptr), 0);
    peek_own_queue();
    react_with(nullptr);
    DestroyMenu(menu);
    auto seen = seen_events();
    ASSERT_EQ(seen.size(), 4u);
    HWND first = seen[0].hwnd, second = seen[1].hwnd;
    EXPECT_NE(first, second);
    EXPECT_EQ(raised(seen), (std::vector<Raised>{
                                {EVENT_SYSTEM_MENUPOPUPSTART, first},
                                {EVENT_SYSTEM_MENUPOPUPSTART, second},
                                {EVENT_SYSTEM_MENUPOPUPEND, second},
                                {EVENT_SYSTEM_MENUPOPUPEND, first},
                            }));
    EXPECT_EQ(classes, (std::vector<std::wstring>{L"MenuPopup", L"MenuPopup"}));
    EXPECT_EQ(shown, (std::vector<bool>{true, true}));
    EXPECT_FALSE(IsWindow(first));
    EXPECT_FALSE(IsWindow(second));
}

DWORD wait_for_messages(LPVOID parameter) {
    auto* hooked = static_cast<std::atomic<bool>*>(parameter);
    HWINEVENTHOOK hook = SetWinEventHook(EVENT_SYSTEM_FOREGROUND, EVENT_SYSTEM_FOREGROUND, nullptr,
                                         record_event, 0, 0, WINEVENT_OUTOFCONTEXT);
    *hooked = hook != nullptr;
    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
    }
    UnhookWinEvent(hook);
    return 0;
}

// A thread in a message wait with an event pending is not idle: the test driver waits for the
// event to run. The thread is held in its wait (suspended) while the event comes, so that the
// idle checks see the event pending there.
TEST_F(WinEvents, TheIdleChecksWaitForAPendingEvent) {
    std::atomic<bool> hooked{false};
    DWORD id = 0;
    HANDLE thread = CreateThread(nullptr, 0, wait_for_messages, &hooked, 0, &id);
    ASSERT_NE(thread, nullptr);
    ASSERT_TRUE(within_seconds(10, [&] { return thread_idle_in_message_wait(id); }));
    ASSERT_TRUE(hooked.load());
    ASSERT_EQ(SuspendThread(thread), 0u);
    HWND w = visible_window();
    EXPECT_FALSE(thread_idle_in_message_wait(id));
    EXPECT_FALSE(all_queues_idle(GetCurrentThreadId()));
    EXPECT_TRUE(seen_events().empty());
    ASSERT_EQ(ResumeThread(thread), 1u);
    EXPECT_TRUE(driver.run_until_idle());
    auto seen = seen_events();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].hwnd, w);
    EXPECT_EQ(seen[0].ran_on, id);
    PostThreadMessageW(id, WM_QUIT, 0, 0);
    EXPECT_EQ(WaitForSingleObject(thread, 10000), WAIT_OBJECT_0);
    CloseHandle(thread);
}

// A thread running an event procedure is busy until it returns, though nobody waits for it;
// waiting for messages inside the procedure (a dialog opened there), it is idle as any waiter.
TEST_F(WinEvents, AThreadIsBusyWhileItsProcedureRuns) {
    std::atomic<bool> inside{false};
    std::atomic<bool> release{false};
    react_with([&](const Seen&) {
        inside = true;
        within_seconds(10, [&] { return release.load(); });
        MSG msg;
        GetMessageW(&msg, nullptr, 0, 0);
    });
    std::atomic<bool> hooked{false};
    DWORD id = 0;
    HANDLE thread = CreateThread(nullptr, 0, wait_for_messages, &hooked, 0, &id);
    ASSERT_NE(thread, nullptr);
    ASSERT_TRUE(within_seconds(10, [&] { return thread_idle_in_message_wait(id); }));
    visible_window();
    ASSERT_TRUE(within_seconds(10, [&] { return inside.load(); }));
    EXPECT_FALSE(all_queues_idle(GetCurrentThreadId())) << "idle while its procedure ran";
    release = true;
    ASSERT_TRUE(within_seconds(10, [&] { return thread_idle_in_message_wait(id); }));
    EXPECT_TRUE(all_queues_idle(GetCurrentThreadId())) << "a wait inside the procedure is a wait";
    PostThreadMessageW(id, WM_USER, 0, 0);
    EXPECT_TRUE(driver.run_until_idle());
    PostThreadMessageW(id, WM_QUIT, 0, 0);
    EXPECT_EQ(WaitForSingleObject(thread, 10000), WAIT_OBJECT_0);
    CloseHandle(thread);
}

} // namespace
} // namespace handheld::user::test
