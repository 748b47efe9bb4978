// Window classes: shared by every module, names compare without regard to case.
#include <algorithm>
#include <cwctype>

#include "platform/kernel/last_error.h"
#include "platform/user/internal.h"

namespace handheld::user {

// Keeps the shared list of window classes that window creation draws on. Registering adds an
// entry, unregistering removes it and the queries copy from it, each while holding the state lock.
// They share one lookup, which takes either a string, matched without regard to case, or an atom
// passed in place of the pointer, and which relies on its caller for the lock.
bool same_name(const std::wstring& a, LPCWSTR b) {
    size_t i = 0;
    for (; i < a.size() && b[i]; ++i) {
        if (std::towlower(static_cast<wint_t>(a[i])) != std::towlower(static_cast<wint_t>(b[i])))
            return false;
    }
    return i == a.size() && b[i] == 0;
}

std::shared_ptr<WindowClass> find_class_locked(LPCWSTR name) {
    if (!name)
        return nullptr;
    for (auto& c : state().classes) {
        if (IS_INTRESOURCE(name) ? c->atom == static_cast<ATOM>(reinterpret_cast<ULONG_PTR>(name))
                                 : same_name(c->name, name))
            return c;
    }
    return nullptr;
}

} // namespace handheld::user

using namespace handheld::user;

ATOM RegisterClassW(const WNDCLASSW* wc) {
    if (!wc || !wc->lpszClassName || IS_INTRESOURCE(wc->lpszClassName) || !wc->lpszClassName[0] ||
        wc->cbWndExtra < 0 || wc->cbWndExtra > 4096) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    auto& s = state();
    Lock lock(s.lock);
    // The lookup ignores case, so "Edit" is refused once "EDIT" exists. Checking and adding under
    // one lock keeps two threads from registering the same name.
    if (find_class_locked(wc->lpszClassName)) {
        SetLastError(ERROR_CLASS_ALREADY_EXISTS);
        return 0;
    }
    auto c = std::make_shared<WindowClass>();
    c->name = wc->lpszClassName;
    c->wc = *wc;
    // The copied structure still points at the caller's string, which may not outlive the call, so
    // it is turned to the entry's own copy.
    c->wc.lpszClassName = c->name.c_str();
    c->wc.lpszMenuName = nullptr; // menus by name belong to the resources; not kept here
    c->atom = s.next_atom++;
    s.classes.push_back(c);
    return c->atom;
}

BOOL UnregisterClassW(LPCWSTR class_name, HINSTANCE) {
    auto& s = state();
    Lock lock(s.lock);
    auto c = find_class_locked(class_name);
    if (!c) {
        SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
        return FALSE;
    }
    // Creation raises this count and the forgetting of a window lowers it.
    if (c->windows > 0) {
        SetLastError(ERROR_CLASS_HAS_WINDOWS);
        return FALSE;
    }
    std::erase(s.classes, c);
    return TRUE;
}

BOOL GetClassInfoW(HINSTANCE, LPCWSTR class_name, LPWNDCLASSW wc) {
    auto& s = state();
    Lock lock(s.lock);
    auto c = find_class_locked(class_name);
    if (!c || !wc) {
        SetLastError(ERROR_CLASS_DOES_NOT_EXIST);
        return FALSE;
    }
    *wc = c->wc;
    return TRUE;
}

int GetClassNameW(HWND hwnd, LPWSTR buffer, int count) {
    auto& s = state();
    Lock lock(s.lock);
    Window* w = find_or_fail_locked(hwnd);
    if (!w || !buffer || count <= 0)
        return 0;
    const std::wstring& name = w->cls ? w->cls->name : std::wstring();
    // One place is kept for the terminator: a seven-letter name with a count of 5 gives 4 letters
    // and returns 4.
    int n = std::min<int>(static_cast<int>(name.size()), count - 1);
    std::copy_n(name.begin(), n, buffer);
    buffer[n] = 0;
    return n;
}
