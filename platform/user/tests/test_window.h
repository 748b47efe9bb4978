// A window class for the tests: every window logs the messages it gets, may answer some itself
// through a handler, and paints its client area in one colour.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "platform/gdi/gdi.h"
#include "platform/kernel/last_error.h"
#include "platform/kernel/threads.h"
#include "platform/testing/driver.h"
#include "platform/testing/temp_device.h"
#include "platform/user/user.h"
#include "platform/user/window_manager.h"

namespace handheld::user::test {

// Whether the condition came to hold within that many seconds of real time (looked at every
// millisecond): for what another thread does by itself, with no message to wait for.
template <class Condition> bool within_seconds(int seconds, Condition condition) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    // The condition is tested before the clock, so it runs at least once even with zero seconds,
    // and one that already holds returns without sleeping.
    while (!condition()) {
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

// One message as it arrived. For messages whose lp points to a structure, only the pointer is
// kept, and it may dangle once the message has been handled.
struct Logged {
    HWND hwnd;
    UINT msg;
    WPARAM wp;
    LPARAM lp;
    DWORD thread;
};

struct Recorder {
    std::vector<Logged> log;
    // When empty, WM_PAINT still validates the window and logs its rectangle but draws nothing.
    std::optional<COLORREF> fill;
    std::vector<RECT> paints; // rcPaint of every WM_PAINT
    // An empty answer lets the message go on to the normal handling. A handler that answers
    // WM_PAINT itself leaves no entry in paints.
    std::function<std::optional<LRESULT>(HWND, UINT, WPARAM, LPARAM)> handler;

    int count(UINT msg) const {
        int n = 0;
        for (auto& l : log)
            n += l.msg == msg;
        return n;
    }
    std::vector<UINT> messages(std::initializer_list<UINT> interesting) const {
        std::vector<UINT> out;
        for (auto& l : log)
            for (UINT m : interesting)
                if (l.msg == m)
                    out.push_back(m);
        return out;
    }
    // Forgets what was recorded but keeps fill and handler, so the window goes on behaving the
    // same.
    void clear() {
        log.clear();
        paints.clear();
    }
};

inline LRESULT record_proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    // The recorder arrives as the creation parameter. Messages before WM_CREATE, and windows
    // created with a null parameter, find none and get default handling unlogged.
    if (msg == WM_CREATE) {
        auto* cs = reinterpret_cast<CREATESTRUCTW*>(lp);
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(cs->lpCreateParams));
    }
    auto* r = reinterpret_cast<Recorder*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (!r)
        return DefWindowProcW(hwnd, msg, wp, lp);
    // Logged before the handler runs, so messages it causes in turn come after this one in the
    // log.
    r->log.push_back(Logged{hwnd, msg, wp, lp, GetCurrentThreadId()});
    if (r->handler) {
        if (auto answer = r->handler(hwnd, msg, wp, lp))
            return *answer;
    }
    if (msg == WM_PAINT) {
        PAINTSTRUCT ps;
        HDC hdc = BeginPaint(hwnd, &ps);
        // rcPaint is the bounding box of the invalid region: {10,20,30,40} and {25,35,50,45}
        // together give {10,20,50,45}.
        r->paints.push_back(ps.rcPaint);
        if (r->fill) {
            RECT client;
            GetClientRect(hwnd, &client);
            HBRUSH brush = CreateSolidBrush(*r->fill);
            // Fills the whole client area and relies on the clipping of BeginPaint's DC to leave
            // valid pixels alone.
            FillRect(hdc, &client, brush);
            DeleteObject(brush);
        }
        EndPaint(hwnd, &ps);
        return 0;
    }
    return DefWindowProcW(hwnd, msg, wp, lp);
}

inline constexpr const wchar_t* kRecordClass = L"RecordWindow";
inline constexpr const wchar_t* kRecordDoubleTapClass = L"RecordWindowDbl";

// Runs for every test; the results are not checked, since a class left registered by an earlier
// test serves as well.
inline void register_record_classes() {
    WNDCLASSW wc{};
    wc.lpfnWndProc = record_proc;
    wc.lpszClassName = kRecordClass;
    RegisterClassW(&wc);
    wc.style = CS_DBLCLKS;
    wc.lpszClassName = kRecordDoubleTapClass;
    RegisterClassW(&wc);
}

class WindowTest : public ::testing::Test {
  protected:
    WindowTest() { register_record_classes(); }
    ~WindowTest() override {
        // Newest first, so children go before their parents. Windows already gone are skipped, as
        // are those of other threads, which DestroyWindow cannot destroy from here.
        for (auto it = created_.rbegin(); it != created_.rend(); ++it) {
            if (IsWindow(*it) && GetWindowThreadProcessId(*it, nullptr) == GetCurrentThreadId())
                DestroyWindow(*it);
        }
        // A test may have turned the screen; the next one expects 240 by 320 again.
        screen::set_orientation(screen::Orientation::portrait);
        driver.run_until_idle();
    }

    Recorder& recorder() {
        // Held by pointer because windows keep the recorder's address, which must not change when
        // the vector grows.
        recorders_.push_back(std::make_unique<Recorder>());
        return *recorders_.back();
    }
    HWND make(Recorder& r, DWORD style, RECT rect, HWND parent = nullptr,
              const wchar_t* cls = kRecordClass, DWORD ex_style = 0) {
        // The rectangle gives edges, not a size: {10,10,60,60} makes a window 50 by 50 at (10,10),
        // relative to the parent's client area for a child.
        HWND h =
            CreateWindowExW(ex_style, cls, L"", style, rect.left, rect.top, rect.right - rect.left,
                            rect.bottom - rect.top, parent, nullptr, nullptr, &r);
        created_.push_back(h);
        return h;
    }

    testing::TempDevice device;
    testing::Driver driver;

  private:
    std::vector<std::unique_ptr<Recorder>> recorders_;
    std::vector<HWND> created_;
};

} // namespace handheld::user::test
