/*
 * Gives each test window its own message handler behind one shared window procedure. make_window
 * parks the handler in a thread-local slot, and the window's first message moves it into a locked
 * map keyed by handle. Later messages look it up there, and unanswered ones fall through to
 * DefWindowProcW.
 */
#include "platform/shell/tests/shell_fixture.h"

#include <map>
#include <mutex>

#include "platform/shell/shell_state.h"
#include "platform/testing/responders.h"

namespace handheld::shell::test {
namespace {

using Proc = std::function<std::optional<LRESULT>(HWND, UINT, WPARAM, LPARAM)>;

std::mutex procs_lock;
std::map<HWND, Proc>& procs() {
    static std::map<HWND, Proc> p;
    return p;
}
// Per thread, so windows created at once on the test and program threads cannot swap handlers.
thread_local Proc pending;

LRESULT test_proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    // Copied out so it runs unlocked: a handler that sends a message or creates a window re-enters
    // here, and the mutex is not recursive.
    Proc proc;
    {
        std::lock_guard lock(procs_lock);
        auto it = procs().find(hwnd);
        if (it == procs().end() && pending) {
            it = procs().emplace(hwnd, pending).first;
            pending = nullptr;
        }
        if (it != procs().end())
            proc = it->second;
    }
    if (proc)
        if (std::optional<LRESULT> answer = proc(hwnd, msg, wp, lp))
            return *answer;
    return DefWindowProcW(hwnd, msg, wp, lp);
}

} // namespace

ShellTest::ShellTest() {
    shell::reset();
    responders::clear();
    driver_ = std::make_unique<testing::Driver>();
}

ShellTest::~ShellTest() {
    if (driver_->program_running())
        driver_->stop();
    // Goes before the map is cleared, as the program's windows may still look up handlers.
    driver_.reset();
    responders::clear();
    shell::reset();
    std::lock_guard lock(procs_lock);
    procs().clear();
}

void ShellTest::run_program(std::function<void()> setup) {
    driver_->start([setup] {
        setup();
        MSG m;
        // WM_QUIT, which Driver::stop posts, yields 0 and an error yields -1; both end the loop.
        while (GetMessageW(&m, nullptr, 0, 0) > 0) {
            TranslateMessage(&m);
            DispatchMessageW(&m);
        }
        return 0;
    });
}

HWND ShellTest::make_window(const wchar_t* title, DWORD style, int x, int y, int w, int h,
                            HWND parent, Proc proc) {
    static ATOM atom = [] {
        WNDCLASSW wc{};
        wc.lpfnWndProc = test_proc;
        wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(6)); // COLOR_WINDOW + 1
        wc.lpszClassName = L"ShellTestWindow";
        return RegisterClassW(&wc);
    }();
    (void)atom;
    pending = std::move(proc);
    HWND hwnd = CreateWindowExW(0, L"ShellTestWindow", title, style, x, y, w, h, parent, nullptr,
                                nullptr, nullptr);
    // Still set if creation failed before any message arrived; a later window must not inherit it.
    pending = nullptr;
    return hwnd;
}

} // namespace handheld::shell::test
