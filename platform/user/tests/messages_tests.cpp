/*
 * Checks sending, posting, retrieval, timers, and the lifetime of windows and queues, within one
 * thread and between several. Windows log to a Recorder, whose handler may answer a message or
 * return nullopt to pass it on. Where a second thread takes part, atomics and polling hold both
 * sides at known points, so that a post or a send arrives in the state the test is about. The
 * threads use locals of the test by reference and must have ended before it returns. Whether a
 * queue is gone is judged from outside: a later post must fail and the queues must be idle.
 */
#include <atomic>
#include <chrono>
#include <thread>

#include "platform/user/tests/test_window.h"

namespace handheld::user::test {
namespace {

class Messages : public WindowTest {};

// Makes the five kinds ready before anything is retrieved, in exactly the reverse of the expected
// order. The log therefore shows the ranking of the queue and not the order of arrival.
TEST_F(Messages, RetrievalOrderIsSentPostedInputPaintTimer) {
    Recorder& r = recorder();
    HWND w = make(r, WS_POPUP | WS_VISIBLE, {0, 0, 50, 50});
    driver.run_until_idle();
    r.clear();
    SetTimer(w, 1, 10, nullptr);
    Sleep(20); // the timer is due
    InvalidateRect(w, nullptr, FALSE);
    input::stylus_down(POINT{5, 5});
    input::stylus_up(POINT{5, 5});
    PostMessageW(w, WM_USER + 1, 0, 0);
    std::thread sender([&] { SendMessageW(w, WM_USER + 2, 0, 0); });
    // Starting the thread does not mean its send has arrived. Without this wait, the posted
    // message could be taken first and the order would depend on luck.
    while (!has_pending_sends(GetCurrentThreadId()))
        std::this_thread::yield();
    driver.run_until_idle();
    // Must come after the queue has run: the sender is blocked until this thread serves its
    // message, so joining earlier would never return.
    sender.join();
    KillTimer(w, 1);
    auto order = r.messages({WM_USER + 2, WM_USER + 1, WM_LBUTTONDOWN, WM_PAINT, WM_TIMER});
    // The timer repeats every 10 ms and may fire more than once, so only the first five entries
    // are compared.
    ASSERT_GE(order.size(), 5u);
    EXPECT_EQ(order[0], WM_USER + 2);
    EXPECT_EQ(order[1], WM_USER + 1);
    EXPECT_EQ(order[2], WM_LBUTTONDOWN);
    EXPECT_EQ(order[3], WM_PAINT);
    EXPECT_EQ(order[4], WM_TIMER);
}

TEST_F(Messages, FiltersByWindowAndRange) {
    Recorder& a = recorder();
    Recorder& b = recorder();
    HWND wa = make(a, WS_POPUP, {0, 0, 10, 10});
    HWND child = make(a, WS_CHILD, {0, 0, 5, 5}, wa);
    HWND wb = make(b, WS_POPUP, {0, 0, 10, 10});
    // Posted in a different order from the one they are taken in, so each filter has to skip
    // messages that stand ahead of its match.
    PostMessageW(wb, WM_USER + 1, 0, 0);
    PostMessageW(wa, WM_USER + 2, 0, 0);
    PostMessageW(child, WM_USER + 3, 0, 0);
    PostThreadMessageW(GetCurrentThreadId(), WM_USER + 4, 0, 0);
    MSG m;
    ASSERT_TRUE(PeekMessageW(&m, wa, 0, 0, PM_REMOVE));
    EXPECT_EQ(m.message, WM_USER + 2u);
    ASSERT_TRUE(PeekMessageW(&m, wa, 0, 0, PM_REMOVE));
    EXPECT_EQ(m.message, WM_USER + 3u) << "a window filter takes its children's messages too";
    EXPECT_FALSE(PeekMessageW(&m, wa, 0, 0, PM_REMOVE));
    ASSERT_TRUE(PeekMessageW(&m, reinterpret_cast<HWND>(-1), 0, 0, PM_REMOVE));
    EXPECT_EQ(m.message, WM_USER + 4u) << "-1 takes thread messages only";
    // The messages numbered 2 and 3 were taken above. Only WM_USER + 1 for wb is left, and it lies
    // outside this range.
    EXPECT_FALSE(PeekMessageW(&m, nullptr, WM_USER + 2, WM_USER + 3, PM_REMOVE));
    ASSERT_TRUE(PeekMessageW(&m, nullptr, WM_USER + 1, WM_USER + 1, PM_NOREMOVE));
    ASSERT_TRUE(PeekMessageW(&m, nullptr, 0, 0, PM_REMOVE)) << "not removed by PM_NOREMOVE";
    EXPECT_EQ(m.hwnd, wb);
    // GetMessageW has three answers: above 0 for a message, 0 for WM_QUIT and -1 for an error. A
    // loop must therefore test for > 0, as take_messages does, since -1 counts as true.
    EXPECT_EQ(GetMessageW(&m, reinterpret_cast<HWND>(0x12345678), 0, 0), -1);
}

TEST_F(Messages, QuitEndsGetMessage) {
    PostQuitMessage(7);
    MSG m;
    EXPECT_EQ(GetMessageW(&m, nullptr, 0, 0), 0);
    EXPECT_EQ(m.message, WM_QUIT);
    EXPECT_EQ(m.wParam, 7u);
}

// A worker sends to a window while its thread sits in a modal loop inside a message handler:
// the loop's message wait serves the send on the window's own thread.
TEST_F(Messages, CrossThreadSendIsServedInsideAModalLoop) {
    Recorder& r = recorder();
    DWORD owner_thread = GetCurrentThreadId();
    std::atomic<bool> finished{false};
    DWORD handled_on = 0;
    // A plain variable, written by the worker and read only after the join, which orders the two.
    LRESULT answered = 0;
    HWND w = make(r, WS_POPUP | WS_VISIBLE, {0, 0, 50, 50});
    std::thread worker;
    r.handler = [&](HWND hwnd, UINT msg, WPARAM wp, LPARAM) -> std::optional<LRESULT> {
        if (msg == WM_USER + 1) { // opens the "dialog"
            // hwnd is captured by value because it is a parameter of this call of the handler; the
            // other captures are locals of the test, which joins the worker before it ends.
            worker = std::thread([&, hwnd] {
                answered = SendMessageW(hwnd, WM_USER + 2, 20, 0);
                // Posted only once the send has been answered, so the modal loop cannot end before
                // it has served the send: 20 goes in and 20 * 2 + 1 = 41 comes back.
                PostMessageW(hwnd, WM_USER + 3, 0, 0);
            });
            run_modal_loop([&] { return finished.load(); });
            return 1;
        }
        if (msg == WM_USER + 2) {
            handled_on = GetCurrentThreadId();
            return static_cast<LRESULT>(wp * 2 + 1);
        }
        if (msg == WM_USER + 3) {
            finished = true;
            return 0;
        }
        return std::nullopt;
    };
    EXPECT_EQ(SendMessageW(w, WM_USER + 1, 0, 0), 1);
    worker.join();
    EXPECT_EQ(handled_on, owner_thread);
    EXPECT_EQ(answered, 41);
}

// Two threads send to each other's windows at once: each waits while serving the other.
TEST_F(Messages, SendsBetweenTwoThreadsDoNotDeadlock) {
    Recorder& mine = recorder();
    HWND here = make(mine, WS_POPUP, {0, 0, 10, 10});
    Recorder& theirs = recorder();
    // Also the start signal: the main thread spins until the handle is no longer null, so it never
    // sends before the window exists.
    std::atomic<HWND> there{nullptr};
    std::atomic<bool> done{false};
    mine.handler = [&](HWND, UINT msg, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (msg == WM_USER + 5)
            return 5;
        return std::nullopt;
    };
    theirs.handler = [&](HWND, UINT msg, WPARAM, LPARAM) -> std::optional<LRESULT> {
        // Runs on the other thread while the main thread waits in SendMessageW. The main thread
        // serves this inner send from within its wait and answers 5, so the outer send returns 6.
        if (msg == WM_USER + 6)
            return SendMessageW(here, WM_USER + 5, 0, 0) + 1; // back while we wait for it
        return std::nullopt;
    };
    std::thread other([&] {
        there = CreateWindowExW(0, kRecordClass, L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                nullptr, &theirs);
        run_modal_loop([&] { return done.load(); });
        // Has to happen on this thread, as a window can be destroyed only by the thread that
        // created it.
        DestroyWindow(there);
    });
    while (!there)
        std::this_thread::yield();
    EXPECT_EQ(SendMessageW(there, WM_USER + 6, 0, 0), 6);
    done = true;
    // Setting done does not wake a thread that waits for messages. This empty message does, and
    // the loop then tests its condition again.
    PostMessageW(there, WM_NULL, 0, 0);
    other.join();
    EXPECT_FALSE(IsWindow(there));
}

TEST_F(Messages, SendToAWindowOfAThreadThatEndedReturnsAtOnce) {
    Recorder& r = recorder();
    HWND left = nullptr;
    // Joined in the same statement, so the thread has fully ended and the write to left is visible
    // before the checks below.
    std::thread([&] {
        left = CreateWindowExW(0, kRecordClass, L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                               nullptr, &r);
    }).join();
    EXPECT_FALSE(IsWindow(left)) << "windows go with their thread";
    EXPECT_EQ(SendMessageW(left, WM_USER, 0, 0), 0);
}

struct Listener {
    std::atomic<int> taken{0};
};

DWORD take_messages(LPVOID parameter) {
    auto* listener = static_cast<Listener*>(parameter);
    MSG msg;
    // WM_QUIT makes GetMessageW return 0, so it ends the loop without being counted in taken; an
    // error, -1, ends it too.
    while (GetMessageW(&msg, nullptr, 0, 0) > 0)
        ++listener->taken;
    return 0;
}

// Waiting for messages, a thread runs none of its own code: a suspend stops it there at once,
// and a message posted meanwhile is taken only once it is resumed.
TEST_F(Messages, AThreadWaitingForMessagesIsSuspendedThereUntilResumed) {
    Listener listener;
    DWORD id = 0;
    HANDLE thread = CreateThread(nullptr, 0, take_messages, &listener, 0, &id);
    ASSERT_NE(thread, nullptr);
    // The suspend has to hit the thread in its wait, not on its way there, or the test would not
    // show what it is about.
    ASSERT_TRUE(within_seconds(10, [&] { return thread_waits_for_messages(id); }));
    // Both calls return the suspend count from before the call: 0 for a running thread here, and 1
    // at the resume.
    EXPECT_EQ(SuspendThread(thread), 0u);
    ASSERT_TRUE(PostThreadMessageW(id, WM_USER, 0, 0));
    // There is no event to wait for when nothing should happen, so this just gives a wrongly
    // running thread time to take the message.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(listener.taken, 0) << "a suspended thread took a message";
    EXPECT_EQ(ResumeThread(thread), 1u);
    EXPECT_TRUE(within_seconds(10, [&] { return listener.taken == 1; }));
    PostThreadMessageW(id, WM_QUIT, 0, 0);
    EXPECT_EQ(WaitForSingleObject(thread, 10000), WAIT_OBJECT_0);
    CloseHandle(thread);
}

// A thread's queue goes with it. A post that comes after the end (a quit racing with the thread
// ending by itself) fails and leaves no queue behind that nobody reads: the program would never
// be idle again. A thread that has yet to look at its queue still gets what was posted to it.
TEST_F(Messages, APostToAThreadThatEndedFailsAndLeavesNoQueueBehind) {
    DWORD host = 0;
    // Three kinds of ended thread are tried: this one looked at its queue, the next never did, and
    // the third was posted to before it ran.
    std::thread([&] {
        MSG msg;
        PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE);
        host = GetCurrentThreadId();
    }).join();
    DWORD queueless = 0;
    std::thread([&] { queueless = GetCurrentThreadId(); }).join();
    Listener listener;
    DWORD created = 0;
    // Created suspended so that both posts are certain to come before the thread's first look at
    // its queue.
    HANDLE thread = CreateThread(nullptr, 0, take_messages, &listener, CREATE_SUSPENDED, &created);
    ASSERT_NE(thread, nullptr);
    EXPECT_TRUE(PostThreadMessageW(created, WM_USER, 0, 0)) << "a thread yet to start";
    EXPECT_TRUE(PostThreadMessageW(created, WM_QUIT, 0, 0));
    ResumeThread(thread);
    EXPECT_EQ(WaitForSingleObject(thread, 10000), WAIT_OBJECT_0);
    CloseHandle(thread);
    // Two messages were posted, but WM_QUIT ends the loop and is not counted.
    EXPECT_EQ(listener.taken, 1);
    ASSERT_TRUE(threads::join_created_threads(std::chrono::seconds(10)));
    for (DWORD ended : {host, queueless, created}) {
        // Cleared for each thread, so an error left by the round before cannot pass for this
        // one's.
        SetLastError(ERROR_SUCCESS);
        EXPECT_FALSE(PostThreadMessageW(ended, WM_USER, 0, 0)) << "thread " << ended;
        EXPECT_EQ(GetLastError(), ERROR_INVALID_THREAD_ID) << "thread " << ended;
    }
    EXPECT_TRUE(all_queues_idle(GetCurrentThreadId()));
}

// A thread that never reads its queue: it says it runs, waits until let go, and ends. Held at its
// end, it stays there, its procedure done, until let end.
struct Silent {
    // Not atomic, so it must be set before the thread starts. The atomics below are signals in a
    // fixed order: running, go, and for a held thread ending and then end.
    bool held_at_end = false;
    std::atomic<DWORD> id{0};
    std::atomic<bool> running{false};
    std::atomic<bool> go{false};
    std::atomic<bool> ending{false};
    std::atomic<bool> end{false};
};

// Made in the thread's procedure, so destroyed before the platform's own end of the thread.
struct EndGate {
    // Stays null in a thread that is not to be held, and the destructor then does nothing.
    Silent* silent = nullptr;
    // Runs as the thread's locals are destroyed, after its procedure has returned. It reports that
    // point and holds the thread there until end is set, for at most 10 seconds, so that a failed
    // test does not hang.
    ~EndGate() {
        if (!silent)
            return;
        silent->ending = true;
        within_seconds(10, [&] { return silent->end.load(); });
    }
};
thread_local EndGate end_gate;

void run_silent(Silent& silent) {
    // Stored before running is set, so a test that has seen running can rely on the id.
    silent.id = GetCurrentThreadId();
    if (silent.held_at_end)
        end_gate.silent = &silent;
    silent.running = true;
    within_seconds(10, [&] { return silent.go.load(); });
}

DWORD run_silent_created(LPVOID parameter) {
    run_silent(*static_cast<Silent*>(parameter));
    return 0;
}

// A queue a post made goes with its thread even when the thread never looked at it: whether the
// post came while the thread ran or once its procedure was done, with the thread started by the
// program or by the host. Then nothing is left waiting, and a later post fails.
TEST_F(Messages, AQueueThatAPostMadeGoesWithItsThreadUnread) {
    struct Case {
        const char* name;
        bool created;
        bool posted_as_it_ends;
    };
    // The four cases combine two choices: who starts the thread, and whether the post comes before
    // or after its procedure is done.
    for (const Case& c : {Case{"created, posted while running", true, false},
                          Case{"created, posted as it ends", true, true},
                          Case{"host, posted while running", false, false},
                          Case{"host, posted as it ends", false, true}}) {
        SCOPED_TRACE(c.name);
        Silent silent;
        silent.held_at_end = c.posted_as_it_ends;
        HANDLE created = nullptr;
        std::thread host;
        if (c.created)
            created = CreateThread(nullptr, 0, run_silent_created, &silent, 0, nullptr);
        else
            host = std::thread(run_silent, std::ref(silent));
        ASSERT_TRUE(within_seconds(10, [&] { return silent.running.load(); }));
        if (!c.posted_as_it_ends) {
            EXPECT_TRUE(PostThreadMessageW(silent.id, WM_USER, 0, 0));
            // Let go only after the post, so the thread is surely still inside its procedure when
            // the message arrives.
            silent.go = true;
        } else {
            silent.go = true;
            // Once ending is set, the procedure has returned but the thread is held in the
            // destructor of its gate. A post must still succeed there, and end is set only after
            // it.
            ASSERT_TRUE(within_seconds(10, [&] { return silent.ending.load(); }));
            EXPECT_TRUE(PostThreadMessageW(silent.id, WM_USER, 0, 0)) << "not yet ended";
            silent.end = true;
        }
        if (c.created) {
            EXPECT_EQ(WaitForSingleObject(created, 10000), WAIT_OBJECT_0);
            CloseHandle(created);
            ASSERT_TRUE(threads::join_created_threads(std::chrono::seconds(10)));
        } else {
            host.join();
        }
        EXPECT_TRUE(all_queues_idle(GetCurrentThreadId()));
        SetLastError(ERROR_SUCCESS);
        EXPECT_FALSE(PostThreadMessageW(silent.id, WM_USER, 0, 0));
        EXPECT_EQ(GetLastError(), ERROR_INVALID_THREAD_ID);
    }
}

TEST_F(Messages, DestroyOrderAndHandleLifetime) {
    Recorder& r = recorder();
    // Parent and child share one Recorder, so a single log shows the order of messages across the
    // two windows.
    HWND parent = make(r, WS_POPUP | WS_VISIBLE, {0, 0, 50, 50});
    HWND child = make(r, WS_CHILD | WS_VISIBLE, {0, 0, 10, 10}, parent);
    bool valid_in_destroy = false;
    r.handler = [&](HWND hwnd, UINT msg, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (msg == WM_DESTROY && hwnd == child)
            valid_in_destroy = IsWindow(hwnd) != FALSE;
        return std::nullopt;
    };
    r.clear();
    ASSERT_TRUE(DestroyWindow(parent));
    std::vector<std::pair<HWND, UINT>> seen;
    for (auto& l : r.log)
        if (l.msg == WM_DESTROY || l.msg == WM_NCDESTROY)
            seen.emplace_back(l.hwnd, l.msg);
    // The parent hears WM_DESTROY first, then the child goes completely, and the parent's
    // WM_NCDESTROY comes last. A parent can thus still reach its children in WM_DESTROY.
    std::vector<std::pair<HWND, UINT>> expected{
        {parent, WM_DESTROY}, {child, WM_DESTROY}, {child, WM_NCDESTROY}, {parent, WM_NCDESTROY}};
    EXPECT_EQ(seen, expected);
    EXPECT_TRUE(valid_in_destroy);
    EXPECT_FALSE(IsWindow(parent));
    EXPECT_FALSE(IsWindow(child));
    EXPECT_FALSE(PostMessageW(child, WM_USER, 0, 0));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_WINDOW_HANDLE);
}

TEST_F(Messages, OnlyTheCreatingThreadMayDestroy) {
    Recorder& r = recorder();
    HWND w = make(r, WS_POPUP, {0, 0, 10, 10});
    // Starts as TRUE so that the FALSE checked below can only come from the call.
    BOOL result = TRUE;
    std::thread([&] { result = DestroyWindow(w); }).join();
    EXPECT_FALSE(result);
    EXPECT_TRUE(IsWindow(w));
}

TEST_F(Messages, CreateFailsWhenWmCreateRefuses) {
    Recorder& r = recorder();
    r.handler = [](HWND, UINT msg, WPARAM, LPARAM) -> std::optional<LRESULT> {
        if (msg == WM_CREATE)
            return -1;
        return std::nullopt;
    };
    EXPECT_EQ(make(r, WS_POPUP, {0, 0, 10, 10}), nullptr);
    // The refused window had already been partly made, so it is taken down with the usual last
    // message although the caller gets no handle.
    EXPECT_EQ(r.count(WM_NCDESTROY), 1);
    EXPECT_EQ(
        CreateWindowExW(0, L"NoSuchClass", L"", 0, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr),
        nullptr);
    EXPECT_EQ(make(r, WS_CHILD, {0, 0, 1, 1}, nullptr), nullptr) << "a child needs a parent";
}

LRESULT subclass_proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
// Global because a window procedure has no parameter through which a test could pass it.
WNDPROC saved_proc = nullptr;

LRESULT subclass_proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_USER + 9)
        return 99;
    return CallWindowProcW(saved_proc, hwnd, msg, wp, lp);
}

TEST_F(Messages, SubclassingAndWindowData) {
    Recorder& r = recorder();
    HWND w = make(r, WS_POPUP, {0, 0, 10, 10});
    // The new procedure is in place before saved_proc is set. No message may reach the window in
    // between, as CallWindowProcW would answer 0 for a null procedure.
    saved_proc = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(w, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(subclass_proc)));
    EXPECT_EQ(saved_proc, &record_proc);
    EXPECT_EQ(SendMessageW(w, WM_USER + 9, 0, 0), 99);
    SendMessageW(w, WM_USER + 10, 0, 0);
    EXPECT_EQ(r.count(WM_USER + 10), 1) << "passed on to the old procedure";
    EXPECT_EQ(GetWindowLongW(w, GWL_WNDPROC), 0) << "a procedure does not fit in 32 bits";
    EXPECT_EQ(GetLastError(), ERROR_INVALID_INDEX);
    SetWindowLongW(w, GWL_STYLE, static_cast<LONG>(WS_POPUP | WS_BORDER));
    EXPECT_EQ(static_cast<DWORD>(GetWindowLongW(w, GWL_STYLE)), WS_POPUP | WS_BORDER);
    EXPECT_TRUE(SetWindowTextW(w, L"Device"));
    // Room for three characters and the terminator: "Device" is cut to "Dev" and 3 is returned,
    // while the length call still says 6.
    wchar_t text[4];
    EXPECT_EQ(GetWindowTextW(w, text, 4), 3);
    EXPECT_STREQ(text, L"Dev");
    EXPECT_EQ(GetWindowTextLengthW(w), 6);
    wchar_t cls[32];
    EXPECT_EQ(GetClassNameW(w, cls, 32), static_cast<int>(wcslen(kRecordClass)));
    EXPECT_STREQ(cls, kRecordClass);
    // An index of 0 or more is a byte offset into the window's extra bytes.
    EXPECT_EQ(GetWindowLongW(w, 400), 0);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_INDEX) << "no extra bytes";
}

// What a creation hook saw: each window, and whether it had had any message before the hook.
struct HookLog {
    std::vector<HWND> seen;
    // Must be set before the hook is installed: log_creation follows it without testing for null.
    Recorder* recorder = nullptr;
    bool messages_before_hook = false;
    bool subclass = false;
};

LRESULT bound_proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
WNDPROC bound_saved_proc = nullptr;
int bound_creates = 0;

LRESULT bound_proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_CREATE)
        ++bound_creates;
    return CallWindowProcW(bound_saved_proc, hwnd, msg, wp, lp);
}

void log_creation(HWND hwnd, void* context) {
    auto* log = static_cast<HookLog*>(context);
    log->seen.push_back(hwnd);
    // Looks through the whole log, since with nested creation the entries of another window may
    // come last.
    for (const auto& l : log->recorder->log)
        log->messages_before_hook |= l.hwnd == hwnd;
    // Swapping the procedure here, before the first message, lets bound_proc see WM_CREATE. The
    // saved procedure is overwritten for each window, which works because these windows start with
    // the same one.
    if (log->subclass)
        bound_saved_proc = reinterpret_cast<WNDPROC>(
            SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(bound_proc)));
}

TEST_F(Messages, CreationHookSeesEachWindowBeforeItsFirstMessage) {
    Recorder& r = recorder();
    HookLog log{{}, &r, false, true};
    bound_creates = 0;
    auto previous = set_creation_hook(log_creation, &log);
    // The parent creates a child from its own WM_CREATE: the hook sees both, each in time.
    r.handler = [&](HWND hwnd, UINT msg, WPARAM, LPARAM) -> std::optional<LRESULT> {
        // The size is 1 only while the parent is being created. When the child's own WM_CREATE
        // arrives the hook has seen two windows, so the handler does not create children without
        // end.
        if (msg == WM_CREATE && log.seen.size() == 1)
            make(r, WS_CHILD, {0, 0, 5, 5}, hwnd);
        return std::nullopt;
    };
    HWND parent = make(r, WS_POPUP, {0, 0, 20, 20});
    // Put back before the first ASSERT, which may leave the test early: the hook holds a pointer
    // to the local log.
    set_creation_hook(previous.first, previous.second);
    ASSERT_NE(parent, nullptr);
    ASSERT_EQ(log.seen.size(), 2u);
    EXPECT_EQ(log.seen[0], parent);
    EXPECT_EQ(GetParent(log.seen[1]), parent);
    EXPECT_FALSE(log.messages_before_hook);
    EXPECT_EQ(bound_creates, 2) << "WM_CREATE reaches the procedure the hook put in";
    // Without the hook, windows are created as before and the hook sees nothing more.
    r.handler = nullptr;
    HWND later = make(r, WS_POPUP, {0, 0, 5, 5});
    EXPECT_NE(later, nullptr);
    EXPECT_EQ(log.seen.size(), 2u);
}

TEST_F(Messages, TimersFireOnTheVirtualClockWhenTheQueueIsEmpty) {
    Recorder& r = recorder();
    HWND w = make(r, WS_POPUP, {0, 0, 10, 10});
    ASSERT_EQ(SetTimer(w, 7, 100, nullptr), 7u);
    driver.advance(99);
    EXPECT_EQ(r.count(WM_TIMER), 0);
    driver.advance(1);
    ASSERT_EQ(r.count(WM_TIMER), 1);
    EXPECT_EQ(r.log.back().wp, 7u);
    // The clock goes from 100 to 350 in one step, and each due time passed on the way counts: 200
    // and 300, with the next at 400.
    driver.advance(250);
    EXPECT_EQ(r.count(WM_TIMER), 3) << "at 200 and 300";
    ASSERT_TRUE(KillTimer(w, 7));
    driver.advance(1000);
    EXPECT_EQ(r.count(WM_TIMER), 3);
    EXPECT_FALSE(KillTimer(w, 7));
}

std::atomic<int> timer_proc_calls{0};
void count_timer(HWND, UINT msg, UINT_PTR, DWORD) {
    if (msg == WM_TIMER)
        ++timer_proc_calls;
}

TEST_F(Messages, ThreadTimerWithProcedure) {
    timer_proc_calls = 0;
    // Without a window, the id passed in is not used; the timer gets a new one, and KillTimer
    // needs that returned id.
    UINT_PTR id = SetTimer(nullptr, 0, 50, count_timer);
    ASSERT_NE(id, 0u);
    EXPECT_TRUE(driver.advance_to_next_timer());
    EXPECT_EQ(timer_proc_calls, 1);
    KillTimer(nullptr, id);
    // With its timer killed there is nothing left to advance to, so the answer is false.
    EXPECT_FALSE(driver.advance_to_next_timer());
}

TEST_F(Messages, TranslateMessagePostsCharacters) {
    Recorder& r = recorder();
    HWND w = make(r, WS_POPUP | WS_VISIBLE, {0, 0, 10, 10});
    driver.run_until_idle();
    // Keys go to the focus window, so the window has to be visible and active before any are
    // pressed.
    ASSERT_EQ(GetFocus(), w);
    r.clear();
    input::key_down(VK_SHIFT);
    driver.press_key('A');
    input::key_up(VK_SHIFT);
    driver.press_key('B');
    driver.press_key(VK_RETURN);
    driver.press_key(VK_LEFT);
    driver.hold_key(VK_CONTROL);
    driver.press_key('C');
    driver.release_key(VK_CONTROL);
    std::vector<WPARAM> chars;
    for (auto& l : r.log)
        if (l.msg == WM_CHAR)
            chars.push_back(l.wp);
    // Shift gives 'A', and after its release the B key gives 'b'. Return gives '\r', the left
    // arrow gives no character, and Ctrl with C gives 3, the place of C in the alphabet.
    EXPECT_EQ(chars, (std::vector<WPARAM>{'A', 'b', '\r', 3}));
}

} // namespace
} // namespace handheld::user::test
