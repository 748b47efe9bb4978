/*
 * Keeps the last finished text of a window and lets the window read it through a context handle.
 * commit_result stores the text and then sends three messages; a handler gets the handle from
 * ImmGetContext and reads the same stored text with ImmGetCompositionStringW. The map behind them
 * is shared by all these calls and is reached under its lock.
 */
#include "platform/locale/input_method.h"

#include <algorithm>
#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "platform/kernel/last_error.h"
#include "platform/kernel/suspension.h"
#include "platform/user/user.h"

namespace {

struct Context {
    HWND window;
    std::u16string result;
};

struct Contexts {
    handheld::KernelMutex lock;
    // The handle given out is the address of the Context, which stays the same while other entries
    // come and go.
    std::map<HWND, std::unique_ptr<Context>> by_window;
};

Contexts& contexts() {
    static Contexts* c = new Contexts; // never destroyed: windows may be asked about at exit
    return *c;
}

// Drops the contexts of windows that are gone, so a new window with a reused handle starts
// with no result.
void forget_dead_locked(Contexts& c) {
    for (auto it = c.by_window.begin(); it != c.by_window.end();)
        it = IsWindow(it->first) ? std::next(it) : c.by_window.erase(it);
}

// Compares addresses and does not follow the handle, so a stale or invented one simply gives null.
// The caller holds the lock.
Context* find_locked(Contexts& c, HIMC context) {
    for (auto& [hwnd, ctx] : c.by_window)
        if (reinterpret_cast<HIMC>(ctx.get()) == context)
            return ctx.get();
    return nullptr;
}

} // namespace

HIMC ImmGetContext(HWND hwnd) {
    if (!IsWindow(hwnd)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    Contexts& c = contexts();
    std::lock_guard lock(c.lock);
    auto& slot = c.by_window[hwnd];
    if (!slot)
        slot = std::make_unique<Context>(Context{hwnd, {}});
    return reinterpret_cast<HIMC>(slot.get());
}

BOOL ImmReleaseContext(HWND hwnd, HIMC context) {
    Contexts& c = contexts();
    std::lock_guard lock(c.lock);
    Context* ctx = find_locked(c, context);
    // Nothing is freed here; the answer tells whether the handle belongs to this window.
    return ctx && ctx->window == hwnd ? TRUE : FALSE;
}

LONG ImmGetCompositionStringW(HIMC context, DWORD index, LPVOID buffer, DWORD size) {
    Contexts& c = contexts();
    std::lock_guard lock(c.lock);
    Context* ctx = find_locked(c, context);
    if (!ctx)
        return IMM_ERROR_GENERAL;
    if (index == GCS_COMPSTR || index == GCS_COMPREADSTR)
        return 0;
    if (index != GCS_RESULTSTR && index != GCS_RESULTREADSTR)
        return IMM_ERROR_GENERAL;
    auto bytes = static_cast<DWORD>(ctx->result.size() * 2);
    if (size == 0)
        return static_cast<LONG>(bytes);
    if (!buffer)
        return IMM_ERROR_GENERAL;
    // An odd size is rounded down to whole units: three units with a size of 5 give min(6, 5) / 2
    // = 2 units and a result of 4.
    DWORD units = std::min(bytes, size) / 2;
    auto* out = static_cast<wchar_t*>(buffer);
    for (DWORD k = 0; k < units; ++k)
        out[k] = ctx->result[k];
    return static_cast<LONG>(units * 2);
}

namespace handheld::ime {

bool commit_result(HWND hwnd, std::wstring_view text) {
    if (text.empty() || !IsWindow(hwnd))
        return false;
    {
        Contexts& c = contexts();
        std::lock_guard lock(c.lock);
        forget_dead_locked(c);
        auto& slot = c.by_window[hwnd];
        if (!slot)
            slot = std::make_unique<Context>(Context{hwnd, {}});
        slot->result.clear();
        for (wchar_t unit : text)
            slot->result += static_cast<char16_t>(unit & 0xFFFF);
    }
    // The block above has ended to free the lock: handlers ask for the result during these calls
    // and need the lock themselves, possibly on another thread.
    SendMessageW(hwnd, WM_IME_STARTCOMPOSITION, 0, 0);
    SendMessageW(hwnd, WM_IME_COMPOSITION, static_cast<WPARAM>(text[0] & 0xFFFF),
                 static_cast<LPARAM>(GCS_RESULTSTR | GCS_RESULTREADSTR));
    SendMessageW(hwnd, WM_IME_ENDCOMPOSITION, 0, 0);
    return true;
}

} // namespace handheld::ime
