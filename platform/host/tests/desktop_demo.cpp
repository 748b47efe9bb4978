// A small program shown through the desktop front end: a full-screen window, red above and blue
// below, with a green child square. Options: --scale N, --screenshot FILE (BMP of what the window
// shows, rewritten at every frame), --event-to-a-gone-window (before its window shows, the
// program sends an event to a window that has gone, over a connection of its own, as SDL's wake-up
// of its event wait can at the program's end: the process must live on).
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <X11/Xlib.h>

#include "platform/gdi/gdi.h"
#include "platform/host/desktop.h"
#include "platform/user/user.h"

namespace {

LRESULT demo_proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_PAINT) {
        PAINTSTRUCT ps;
        HDC hdc = BeginPaint(hwnd, &ps);
        RECT rc;
        GetClientRect(hwnd, &rc);
        RECT upper{0, 0, rc.right, rc.bottom / 2};
        RECT lower{0, rc.bottom / 2, rc.right, rc.bottom};
        HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
        HBRUSH blue = CreateSolidBrush(RGB(0, 0, 255));
        FillRect(hdc, &upper, red);
        FillRect(hdc, &lower, blue);
        DeleteObject(red);
        DeleteObject(blue);
        EndPaint(hwnd, &ps);
        return 0;
    }
    if (msg == WM_DESTROY) {
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcW(hwnd, msg, wp, lp);
}

bool send_to_a_gone_window = false;

// The failed request comes back as an error on the connection; XSync waits for it.
void send_event_to_a_gone_window() {
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return;
    Window gone = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0);
    XDestroyWindow(display, gone);
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = gone;
    event.xclient.format = 32;
    XSendEvent(display, gone, False, NoEventMask, &event);
    XSync(display, False);
    XCloseDisplay(display);
}

int demo_program() {
    if (send_to_a_gone_window)
        send_event_to_a_gone_window();
    WNDCLASSW wc{};
    wc.lpfnWndProc = demo_proc;
    wc.lpszClassName = L"DesktopDemo";
    RegisterClassW(&wc);
    WNDCLASSW square{};
    square.lpfnWndProc = DefWindowProcW;
    square.hbrBackground = CreateSolidBrush(RGB(0, 255, 0));
    square.lpszClassName = L"DemoSquare";
    RegisterClassW(&square);
    HWND main = CreateWindowExW(0, L"DesktopDemo", L"Demo", WS_VISIBLE | WS_CLIPCHILDREN, 0, 0, 240,
                                320, nullptr, nullptr, nullptr, nullptr);
    CreateWindowExW(0, L"DemoSquare", L"", WS_CHILD | WS_VISIBLE, 100, 140, 40, 40, main, nullptr,
                    nullptr, nullptr);
    MSG m;
    while (GetMessageW(&m, nullptr, 0, 0) > 0) {
        TranslateMessage(&m);
        DispatchMessageW(&m);
    }
    return static_cast<int>(m.wParam);
}

} // namespace

int main(int argc, char** argv) {
    handheld::host::DesktopPresenter::Options options;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--event-to-a-gone-window") == 0)
            send_to_a_gone_window = true;
    }
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--scale") == 0)
            options.scale = std::atoi(argv[i + 1]);
        else if (std::strcmp(argv[i], "--screenshot") == 0)
            options.screenshot = argv[i + 1];
    }
    handheld::host::DesktopPresenter presenter(options);
    if (!presenter.ok())
        return 2;
    return handheld::host::run(presenter, demo_program);
}
