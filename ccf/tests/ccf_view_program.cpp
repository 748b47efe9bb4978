/*
 * Turns a test's calls into work on the thread that owns the windows. Run sends the frame a
 * private message carrying a pointer to the function, and the frame's window procedure calls it.
 * Results come back through captured locals, which works because the send blocks until the
 * function has returned. Names the library reports take another path, through a locked list that
 * TakeShown empties. The window handles are atomics, set once both windows exist and cleared when
 * the message loop has ended.
 */
#include "ccf/tests/ccf_view_program.h"

#include <atomic>
#include <mutex>

#include "ccf/pandel.h"
#include "ccf/testing/ccf_window_walk.h"
#include "platform/classlib/window_classes.h"

namespace ccftest {

namespace {

constexpr UINT kRunMessage = WM_APP + 1;

std::atomic<HWND> frame_window{nullptr};
std::atomic<HWND> host_window{nullptr};

std::mutex shown_lock;
// At file level because the callback receives a name and nothing that leads back to a ViewProgram.
std::vector<std::wstring> shown;

void RecordShown(LPCWSTR name) {
    std::lock_guard guard(shown_lock);
    shown.emplace_back(name);
}

// The view's frame: runs the test's functions on the program's thread.
class FrameWnd : public CWnd {
  public:
    LRESULT WindowProc(UINT message, WPARAM wp, LPARAM lp) override {
        if (message == kRunMessage) {
            (*reinterpret_cast<const std::function<void()>*>(lp))();
            return 0;
        }
        return CWnd::WindowProc(message, wp, lp);
    }
};

int ViewMain() {
    FrameWnd frame;
    CWnd host;
    frame.CreateEx(0, nullptr, L"CCF view", WS_POPUP | WS_VISIBLE, 0, 0, 240, 320, nullptr,
                   nullptr);
    host.CreateEx(0, nullptr, L"", WS_CHILD | WS_VISIBLE, 0, ViewProgram::kHostTop,
                  ViewProgram::kHostSize, ViewProgram::kHostSize, frame.m_hWnd, nullptr);
    frame_window = frame.m_hWnd;
    host_window = host.m_hWnd;
    CCFSetChangeDeviceCallback(&RecordShown);
    MSG msg;
    while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
    }
    // The library is shut down while both windows still exist; their destructors run when this
    // function returns.
    CCFSetChangeDeviceCallback(nullptr);
    CCFDeinitUI();
    frame_window = nullptr;
    host_window = nullptr;
    return 0;
}

// Counts descendants but not the parent itself: one child that holds two windows gives 1 + 2 = 3.
int CountWindows(HWND parent) {
    int count = 0;
    for (HWND child = GetWindow(parent, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        count += 1 + CountWindows(child);
    return count;
}

} // namespace

ViewProgram::ViewProgram() {
    {
        // The list outlives a ViewProgram, so names left by an earlier one are dropped before the
        // new thread can report.
        std::lock_guard guard(shown_lock);
        shown.clear();
    }
    driver_.start(&ViewMain);
}

ViewProgram::~ViewProgram() {
    driver_.stop();
}

HWND ViewProgram::Host() const {
    return host_window;
}

void ViewProgram::Run(const std::function<void()>& fn) {
    SendMessageW(frame_window, kRunMessage, 0, reinterpret_cast<LPARAM>(&fn));
    driver_.run_until_idle();
}

std::wstring ViewProgram::Place(const File& file, const std::wstring& name) {
    const Written written = WriteCcf(file);
    const std::wstring path = L"\\Devices\\" + name;
    device_.write_file(path, std::string_view(reinterpret_cast<const char*>(written.bytes.data()),
                                              written.bytes.size()));
    return path;
}

int ViewProgram::Init(const std::wstring& path, bool controlPanel) {
    int result = 0;
    Run([&] { result = CCFInitUI(Host(), path.c_str(), controlPanel ? 1 : 0); });
    return result;
}

std::vector<std::wstring> ViewProgram::TakeShown() {
    std::lock_guard guard(shown_lock);
    return std::exchange(shown, {});
}

std::vector<std::wstring> ViewProgram::Names() {
    // Static storage lets the inner lambda use it without a capture, so that it converts to a
    // plain function pointer.
    static std::vector<std::wstring>* names = nullptr;
    std::vector<std::wstring> listed;
    names = &listed;
    Run([] { CCFMakeDeviceAndMacroNameList([](LPCWSTR name) { names->emplace_back(name); }); });
    names = nullptr;
    return listed;
}

int ViewProgram::Next() {
    int result = 0;
    Run([&] { result = CCFShowDeviceNextPanel(); });
    return result;
}

int ViewProgram::Prior() {
    int result = 0;
    Run([&] { result = CCFShowDevicePriorPanel(); });
    return result;
}

void ViewProgram::ShowByName(const wchar_t* name) {
    Run([&] { CCFShowDeviceOrMacro(name); });
}

int ViewProgram::PressEveryLeaf() {
    int pressed = 0;
    Run([&] { pressed = ccftest::PressEveryLeaf(Host()); });
    return pressed;
}

int ViewProgram::WindowCount() {
    int count = 0;
    Run([&] { count = CountWindows(Host()); });
    return count;
}

handheld::testing::ScreenShot ViewProgram::Screen() {
    driver_.run_until_idle();
    handheld::testing::ScreenShot all = driver_.screen();
    handheld::testing::ScreenShot host;
    host.width = kHostSize;
    host.height = kHostSize;
    // Copied row by row; with the frame at the screen's origin, host rows 0 to 239 are screen rows
    // 50 to 289.
    for (int y = 0; y < kHostSize; ++y)
        for (int x = 0; x < kHostSize; ++x)
            host.pixels.push_back(all.at(x, y + kHostTop));
    return host;
}

} // namespace ccftest
