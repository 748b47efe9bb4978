// The handheld's window calls: classes, windows, message queues, input, timers, hot keys and
// painting. Every call may be made from any thread unless noted; a window's procedure always
// runs on the thread that created the window.
#pragma once

#include "platform/gdi/types.h"
#include "platform/kernel/types.h"
#include "platform/user/keys.h"
#include "platform/user/message_box.h"
#include "platform/user/messages.h"
#include "platform/user/styles.h"

using WNDPROC = LRESULT (*)(HWND, UINT, WPARAM, LPARAM);
using TIMERPROC = void (*)(HWND, UINT, UINT_PTR, DWORD);
using WNDENUMPROC = BOOL (*)(HWND, LPARAM);

// Gives the hook handle a pointer type of its own, so the compiler refuses to mix it with other
// handles. The member carries no data.
struct HWINEVENTHOOK__ {
    int unused;
};
using HWINEVENTHOOK = HWINEVENTHOOK__*;
using WINEVENTPROC = void (*)(HWINEVENTHOOK hook, DWORD event, HWND hwnd, LONG idObject,
                              LONG idChild, DWORD idEventThread, DWORD dwmsEventTime);

// Filled by GetMessageW or PeekMessageW, then handed unchanged to TranslateMessage and
// DispatchMessageW. The window is null for a message posted to a thread.
struct MSG {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    DWORD time;
    // Cursor position in screen coordinates, not relative to the window.
    POINT pt;
};
using LPMSG = MSG*;
using PMSG = MSG*;

// Describes a class to RegisterClassW, and GetClassInfoW fills the same structure in return.
struct WNDCLASSW {
    UINT style;
    WNDPROC lpfnWndProc;
    int cbClsExtra;
    // Extra bytes kept for each window, reached through SetWindowLongPtrW and its relatives with
    // indexes from 0 upwards.
    int cbWndExtra;
    HINSTANCE hInstance;
    HICON hIcon;
    HCURSOR hCursor;
    HBRUSH hbrBackground;
    LPCWSTR lpszMenuName;
    // Either a string or an atom in pointer form, so test it with IS_INTRESOURCE before reading
    // characters through it.
    LPCWSTR lpszClassName;
};
using WNDCLASS = WNDCLASSW;
using LPWNDCLASSW = WNDCLASSW*;

// The members run in exactly the reverse order of CreateWindowExW's parameters, from the last,
// param, to the first, ex_style. Height therefore comes before width and y before x, which matters
// for any positional initializer.
struct CREATESTRUCTW {
    LPVOID lpCreateParams;
    HINSTANCE hInstance;
    HMENU hMenu;
    HWND hwndParent;
    int cy;
    int cx;
    int y;
    int x;
    LONG style;
    LPCWSTR lpszName;
    LPCWSTR lpszClass;
    DWORD dwExStyle;
};
using CREATESTRUCT = CREATESTRUCTW;
using LPCREATESTRUCTW = CREATESTRUCTW*;
using LPCREATESTRUCT = CREATESTRUCTW*;

// BeginPaint fills this and the same structure must go back to EndPaint.
struct PAINTSTRUCT {
    HDC hdc;
    // Non-zero means that the background still has to be erased by the painting code.
    BOOL fErase;
    RECT rcPaint;
    BOOL fRestore;
    BOOL fIncUpdate;
    BYTE rgbReserved[32];
};
using LPPAINTSTRUCT = PAINTSTRUCT*;

struct WINDOWPOS {
    HWND hwnd;
    HWND hwndInsertAfter;
    int x;
    int y;
    int cx;
    int cy;
    UINT flags;
};
using LPWINDOWPOS = WINDOWPOS*;

// Carries a block of data with WM_COPYDATA. It has to be sent, not posted, because the pointers
// must stay valid until the receiver returns.
struct COPYDATASTRUCT {
    ULONG_PTR dwData;
    // Counts bytes, not characters, so the length of a wide string must be multiplied by its
    // character size.
    DWORD cbData;
    PVOID lpData;
};
using PCOPYDATASTRUCT = COPYDATASTRUCT*;

// A class name may be given as an atom: MAKEINTATOM(atom).
inline LPCWSTR MAKEINTATOM(ATOM atom) {
    // The atom becomes the low 16 bits of a pointer whose upper bits are zero: atom 0xC001 gives
    // address 0xC001. It must not be dereferenced.
    return reinterpret_cast<LPCWSTR>(static_cast<ULONG_PTR>(atom));
}
// True for values up to 0xFFFF, which shift to 0, and false from 0x10000, which shifts to 1. Null
// also passes, so callers that treat null separately must test it first.
inline bool IS_INTRESOURCE(const void* p) {
    return (reinterpret_cast<ULONG_PTR>(p) >> 16) == 0;
}

constexpr DWORD ERROR_CLASS_ALREADY_EXISTS = 1410;
constexpr DWORD ERROR_CLASS_DOES_NOT_EXIST = 1411;
constexpr DWORD ERROR_CLASS_HAS_WINDOWS = 1412;
// Set by RegisterHotKey when another registration holds the same key and modifiers.
constexpr DWORD ERROR_HOTKEY_ALREADY_REGISTERED = 1409;
// Set by UnregisterHotKey when no entry matches both the window and the id.
constexpr DWORD ERROR_HOTKEY_NOT_REGISTERED = 1419;
constexpr DWORD ERROR_WINDOW_OF_OTHER_THREAD = 1408;
constexpr DWORD ERROR_TLW_WITH_WSCHILD = 1406;
constexpr DWORD ERROR_INVALID_INDEX = 1413;

// Window events: what a hook may ask for, and the events the window manager raises.
constexpr DWORD WINEVENT_OUTOFCONTEXT = 0x0000;
constexpr DWORD WINEVENT_SKIPOWNTHREAD = 0x0001;
constexpr DWORD WINEVENT_SKIPOWNPROCESS = 0x0002;
// WINEVENT_OUTOFCONTEXT is 0 and cannot be tested as a bit, so out of context is the absence of
// this flag.
constexpr DWORD WINEVENT_INCONTEXT = 0x0004;
constexpr DWORD EVENT_MIN = 0x00000001;
// With EVENT_MIN this spans all the events below. A narrower range also selects by number: 0x8000
// to 0x8003 takes the four object events and leaves out the system ones.
constexpr DWORD EVENT_MAX = 0x7FFFFFFF;
constexpr DWORD EVENT_SYSTEM_FOREGROUND = 0x0003;
constexpr DWORD EVENT_SYSTEM_MENUSTART = 0x0004;
constexpr DWORD EVENT_SYSTEM_MENUEND = 0x0005;
constexpr DWORD EVENT_SYSTEM_MENUPOPUPSTART = 0x0006;
constexpr DWORD EVENT_SYSTEM_MENUPOPUPEND = 0x0007;
constexpr DWORD EVENT_OBJECT_CREATE = 0x8000;
constexpr DWORD EVENT_OBJECT_DESTROY = 0x8001;
constexpr DWORD EVENT_OBJECT_SHOW = 0x8002;
constexpr DWORD EVENT_OBJECT_HIDE = 0x8003;
constexpr LONG OBJID_WINDOW = 0;
// Together with OBJID_WINDOW, marks an event as concerning the window itself and not a part of it.
constexpr LONG CHILDID_SELF = 0;

// Classes. Class names compare without regard to case and are shared by every module.
ATOM RegisterClassW(const WNDCLASSW* wc);
BOOL UnregisterClassW(LPCWSTR class_name, HINSTANCE instance);
BOOL GetClassInfoW(HINSTANCE instance, LPCWSTR class_name, LPWNDCLASSW wc);
int GetClassNameW(HWND hwnd, LPWSTR buffer, int count);
LRESULT DefWindowProcW(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
// Lets a replacement window procedure pass messages on to the one it replaced.
LRESULT CallWindowProcW(WNDPROC proc, HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);

// Windows.
HWND CreateWindowExW(DWORD ex_style, LPCWSTR class_name, LPCWSTR window_name, DWORD style, int x,
                     int y, int width, int height, HWND parent, HMENU menu, HINSTANCE instance,
                     LPVOID param);
// Same as CreateWindowExW with no extended style; every other argument is passed through in order.
inline HWND CreateWindowW(LPCWSTR class_name, LPCWSTR window_name, DWORD style, int x, int y,
                          int width, int height, HWND parent, HMENU menu, HINSTANCE instance,
                          LPVOID param) {
    return CreateWindowExW(0, class_name, window_name, style, x, y, width, height, parent, menu,
                           instance, param);
}
// Only the thread that created the window may destroy it.
BOOL DestroyWindow(HWND hwnd);
BOOL IsWindow(HWND hwnd);
BOOL IsWindowVisible(HWND hwnd);
BOOL IsWindowEnabled(HWND hwnd);
BOOL IsChild(HWND parent, HWND hwnd);
// The result tells whether the window was visible before, not whether the call succeeded.
BOOL ShowWindow(HWND hwnd, int command);
// Returns non-zero if the window was disabled before the call, so FALSE is not a failure.
BOOL EnableWindow(HWND hwnd, BOOL enable);
BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint);
BOOL SetWindowPos(HWND hwnd, HWND insert_after, int x, int y, int cx, int cy, UINT flags);
BOOL BringWindowToTop(HWND hwnd);
BOOL GetWindowRect(HWND hwnd, LPRECT rect);
// Client coordinates start at 0,0, so right and bottom are the width and height: a 240 by 320
// client area gives 0, 0, 240, 320. GetWindowRect answers in screen coordinates instead.
BOOL GetClientRect(HWND hwnd, LPRECT rect);
BOOL ClientToScreen(HWND hwnd, LPPOINT point);
BOOL ScreenToClient(HWND hwnd, LPPOINT point);
// A null window on either side stands for the screen. A RECT can be converted as two points, with
// a count of 2.
int MapWindowPoints(HWND from, HWND to, LPPOINT points, UINT count);
HWND SetParent(HWND hwnd, HWND new_parent);
HWND GetParent(HWND hwnd);
HWND GetWindow(HWND hwnd, UINT relation);
HWND GetDesktopWindow();
// The enumeration goes on while the callback returns non-zero and stops at the first FALSE.
BOOL EnumWindows(WNDENUMPROC proc, LPARAM lp);
BOOL EnumChildWindows(HWND parent, WNDENUMPROC proc, LPARAM lp);
HWND FindWindowW(LPCWSTR class_name, LPCWSTR window_name);
HWND WindowFromPoint(POINT point);
HWND ChildWindowFromPoint(HWND parent, POINT point);
DWORD GetWindowThreadProcessId(HWND hwnd, LPDWORD process_id);
int GetDlgCtrlID(HWND hwnd);
HWND GetDlgItem(HWND dialog, int id);

LONG GetWindowLongW(HWND hwnd, int index);
LONG SetWindowLongW(HWND hwnd, int index, LONG value);
LONG_PTR GetWindowLongPtrW(HWND hwnd, int index);
// Returns the previous value, which may itself be 0. To tell that from failure, clear the last
// error before the call and read it afterwards.
LONG_PTR SetWindowLongPtrW(HWND hwnd, int index, LONG_PTR value);

// The count includes the terminating null, so a count of 10 leaves room for 9 characters; longer
// text is cut.
int GetWindowTextW(HWND hwnd, LPWSTR buffer, int count);
// Excludes the terminating null, so a buffer for the text needs one more character.
int GetWindowTextLengthW(HWND hwnd);
BOOL SetWindowTextW(HWND hwnd, LPCWSTR text);

int GetSystemMetrics(int index);

// Messages.
LRESULT SendMessageW(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
// Returns once the message is queued, without waiting for it to be handled, so pointers to the
// caller's locals must not be posted.
BOOL PostMessageW(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
// Such a message has no window for DispatchMessageW to deliver to, so the receiving loop has to
// recognise it itself.
BOOL PostThreadMessageW(DWORD thread_id, UINT msg, WPARAM wp, LPARAM lp);
// -1 for an invalid window filter, 0 for WM_QUIT, else non-zero.
BOOL GetMessageW(LPMSG msg, HWND hwnd, UINT first, UINT last);
// Returns FALSE at once when nothing matches, where GetMessageW would wait.
BOOL PeekMessageW(LPMSG msg, HWND hwnd, UINT first, UINT last, UINT remove);
BOOL WaitMessage();
BOOL TranslateMessage(const MSG* msg);
LRESULT DispatchMessageW(const MSG* msg);
// Asks the calling thread's message loop to end: its GetMessageW later returns 0, with the exit
// code in wParam.
void PostQuitMessage(int exit_code);
DWORD GetMessagePos();
LONG GetMessageTime();

// Timers and hot keys.
UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT elapse_ms, TIMERPROC proc);
BOOL KillTimer(HWND hwnd, UINT_PTR id);
BOOL RegisterHotKey(HWND hwnd, int id, UINT modifiers, UINT vk);
BOOL UnregisterHotKey(HWND hwnd, int id);

// Input state, capture, focus and activation.
SHORT GetKeyState(int vk);
// Reads the key as it is now, while GetKeyState follows the messages the thread has retrieved. The
// high bit means down, so a held key gives a negative SHORT.
SHORT GetAsyncKeyState(int vk);
HWND SetCapture(HWND hwnd);
BOOL ReleaseCapture();
HWND GetCapture();
// Returns the window that had the focus before, which may be null.
HWND SetFocus(HWND hwnd);
HWND GetFocus();
HWND SetActiveWindow(HWND hwnd);
HWND GetActiveWindow();
BOOL SetForegroundWindow(HWND hwnd);
HWND GetForegroundWindow();

// Window-event hooks, out of context only. The hook belongs to the calling thread: an event in
// the range, raised by any thread that the filters let through, is queued to that thread and its
// procedure runs there, in the order raised, the next time the thread retrieves messages or
// waits for them. idProcess and idThread 0 take every raiser. The hook goes with its thread.
HWINEVENTHOOK SetWinEventHook(DWORD eventMin, DWORD eventMax, HMODULE hmodWinEventProc,
                              WINEVENTPROC proc, DWORD idProcess, DWORD idThread, DWORD dwFlags);
// Any thread may unhook; what the hook had not yet been given is dropped.
BOOL UnhookWinEvent(HWINEVENTHOOK hook);

// Painting.
HDC BeginPaint(HWND hwnd, LPPAINTSTRUCT ps);
// Must follow each successful BeginPaint, and is what gives back its device context; ReleaseDC is
// for those from GetDC and GetWindowDC.
BOOL EndPaint(HWND hwnd, const PAINTSTRUCT* ps);
// Null window: the screen.
HDC GetDC(HWND hwnd);
HDC GetWindowDC(HWND hwnd);
int ReleaseDC(HWND hwnd, HDC hdc);
// A null rectangle marks the whole client area. Areas add up until they are painted or validated.
BOOL InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase);
BOOL InvalidateRgn(HWND hwnd, HRGN region, BOOL erase);
BOOL ValidateRect(HWND hwnd, const RECT* rect);
BOOL ValidateRgn(HWND hwnd, HRGN region);
BOOL GetUpdateRect(HWND hwnd, LPRECT rect, BOOL erase);
int GetUpdateRgn(HWND hwnd, HRGN region, BOOL erase);
BOOL UpdateWindow(HWND hwnd);
BOOL RedrawWindow(HWND hwnd, const RECT* rect, HRGN region, UINT flags);

// The names without the W, as the program writes them.
inline ATOM RegisterClass(const WNDCLASSW* wc) {
    return RegisterClassW(wc);
}
// These are inline functions and not macros, so the short names obey scope and leave members of
// the same name elsewhere untouched.
inline BOOL UnregisterClass(LPCWSTR name, HINSTANCE instance) {
    return UnregisterClassW(name, instance);
}
inline BOOL GetClassInfo(HINSTANCE instance, LPCWSTR name, LPWNDCLASSW wc) {
    return GetClassInfoW(instance, name, wc);
}
inline int GetClassName(HWND hwnd, LPWSTR buffer, int count) {
    return GetClassNameW(hwnd, buffer, count);
}
inline LRESULT DefWindowProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    return DefWindowProcW(hwnd, msg, wp, lp);
}
inline LRESULT CallWindowProc(WNDPROC proc, HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    return CallWindowProcW(proc, hwnd, msg, wp, lp);
}
inline HWND CreateWindowEx(DWORD ex_style, LPCWSTR class_name, LPCWSTR window_name, DWORD style,
                           int x, int y, int width, int height, HWND parent, HMENU menu,
                           HINSTANCE instance, LPVOID param) {
    return CreateWindowExW(ex_style, class_name, window_name, style, x, y, width, height, parent,
                           menu, instance, param);
}
inline LONG GetWindowLong(HWND hwnd, int index) {
    return GetWindowLongW(hwnd, index);
}
// LONG holds 32 bits, so a pointer or procedure address belongs in SetWindowLongPtr, where it is
// not cut on a 64-bit build.
inline LONG SetWindowLong(HWND hwnd, int index, LONG value) {
    return SetWindowLongW(hwnd, index, value);
}
inline LONG_PTR GetWindowLongPtr(HWND hwnd, int index) {
    return GetWindowLongPtrW(hwnd, index);
}
inline LONG_PTR SetWindowLongPtr(HWND hwnd, int index, LONG_PTR value) {
    return SetWindowLongPtrW(hwnd, index, value);
}
inline int GetWindowText(HWND hwnd, LPWSTR buffer, int count) {
    return GetWindowTextW(hwnd, buffer, count);
}
inline int GetWindowTextLength(HWND hwnd) {
    return GetWindowTextLengthW(hwnd);
}
inline BOOL SetWindowText(HWND hwnd, LPCWSTR text) {
    return SetWindowTextW(hwnd, text);
}
inline HWND FindWindow(LPCWSTR class_name, LPCWSTR window_name) {
    return FindWindowW(class_name, window_name);
}
inline LRESULT SendMessage(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    return SendMessageW(hwnd, msg, wp, lp);
}
inline BOOL PostMessage(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    return PostMessageW(hwnd, msg, wp, lp);
}
inline BOOL PostThreadMessage(DWORD thread_id, UINT msg, WPARAM wp, LPARAM lp) {
    return PostThreadMessageW(thread_id, msg, wp, lp);
}
// The result has three cases despite its type. A loop should test for greater than 0, since -1
// also counts as true.
inline BOOL GetMessage(LPMSG msg, HWND hwnd, UINT first, UINT last) {
    return GetMessageW(msg, hwnd, first, last);
}
inline BOOL PeekMessage(LPMSG msg, HWND hwnd, UINT first, UINT last, UINT remove) {
    return PeekMessageW(msg, hwnd, first, last, remove);
}
// Hands back what the window procedure returned, whose meaning depends on the message.
inline LRESULT DispatchMessage(const MSG* msg) {
    return DispatchMessageW(msg);
}
