/*
 * Keeps one clipboard for the whole process: the thread that has it open, the opening and owning
 * windows, and an ordered list of formats with their blocks. A caller opens it, empties it, sets
 * or reads data and closes it again. Each API call holds the kernel mutex only for its own length,
 * so between calls the recorded thread id is what keeps other threads out. text() and set_text()
 * run the whole sequence and convert between wstring and little-endian two-byte units.
 */
#include "platform/controls/clipboard.h"

#include <algorithm>
#include <cwctype>
#include <mutex>
#include <utility>
#include <vector>

#include "platform/kernel/last_error.h"
#include "platform/kernel/memory.h"
#include "platform/kernel/suspension.h"
#include "platform/kernel/threads.h"

namespace handheld::clipboard {
namespace {

struct Clipboard {
    handheld::KernelMutex lock;
    DWORD open_thread = 0;
    HWND open_window = nullptr;
    HWND owner = nullptr;
    std::vector<std::pair<UINT, HANDLE>> data; // in the order they were set
    std::vector<std::wstring> names;           // format 0xC000 + index
};

// Made on first use and never deleted, so it can still be used while static objects are destroyed
// at exit.
Clipboard& board() {
    static Clipboard* c = new Clipboard;
    return *c;
}

constexpr UINT kFirstRegistered = 0xC000;

// The caller must hold c.lock. Zero in open_thread stands for closed, so a closed clipboard and
// one opened by another thread fail alike.
bool opened_here_locked(Clipboard& c) {
    if (c.open_thread != GetCurrentThreadId()) {
        SetLastError(ERROR_CLIPBOARD_NOT_OPEN);
        return false;
    }
    return true;
}

bool same_name(const std::wstring& a, const std::wstring& b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](wchar_t x, wchar_t y) {
               return std::towlower(static_cast<wint_t>(x)) ==
                      std::towlower(static_cast<wint_t>(y));
           });
}

} // namespace

std::wstring text() {
    std::wstring out;
    if (!OpenClipboard(nullptr))
        return out;
    HANDLE data = GetClipboardData(CF_UNICODETEXT);
    if (data) {
        size_t bytes = LocalSize(data);
        const auto* p = static_cast<const BYTE*>(data);
        // Joins the low byte first: 0x41 0x04 gives 0x0441. A block without a zero unit is read
        // only to its end, and an odd last byte is skipped.
        for (size_t i = 0; i + 1 < bytes; i += 2) {
            auto unit = static_cast<wchar_t>(p[i] | (p[i + 1] << 8));
            if (unit == 0)
                break;
            out.push_back(unit);
        }
    }
    CloseClipboard();
    return out;
}

bool set_text(const std::wstring& text) {
    if (!OpenClipboard(nullptr))
        return false;
    EmptyClipboard();
    // Two bytes a unit plus the zero unit, whatever the size of wchar_t: three units need (3 + 1)
    // * 2 = 8 bytes.
    size_t bytes = (text.size() + 1) * 2;
    HLOCAL block = LocalAlloc(LMEM_MOVEABLE, bytes);
    bool ok = block != nullptr;
    if (ok) {
        auto* p = static_cast<BYTE*>(block);
        for (size_t i = 0; i < text.size(); ++i) {
            p[2 * i] = static_cast<BYTE>(text[i] & 0xFF);
            p[2 * i + 1] = static_cast<BYTE>((text[i] >> 8) & 0xFF);
        }
        p[bytes - 2] = p[bytes - 1] = 0;
        ok = SetClipboardData(CF_UNICODETEXT, block) != nullptr;
        // A refused block was not taken over and must be freed here; an accepted one must not be.
        if (!ok)
            LocalFree(block);
    }
    CloseClipboard();
    return ok;
}

} // namespace handheld::clipboard

using handheld::clipboard::board;

BOOL OpenClipboard(HWND owner) {
    auto& c = board();
    std::lock_guard<handheld::KernelMutex> lock(c.lock);
    DWORD me = GetCurrentThreadId();
    // The thread that has it open may open it again, which just replaces open_window. Opens are
    // not counted, so one close ends them all.
    if (c.open_thread != 0 && c.open_thread != me) {
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    c.open_thread = me;
    c.open_window = owner;
    return TRUE;
}

BOOL CloseClipboard() {
    auto& c = board();
    std::lock_guard<handheld::KernelMutex> lock(c.lock);
    if (!handheld::clipboard::opened_here_locked(c))
        return FALSE;
    c.open_thread = 0;
    c.open_window = nullptr;
    return TRUE;
}

BOOL EmptyClipboard() {
    auto& c = board();
    std::lock_guard<handheld::KernelMutex> lock(c.lock);
    if (!handheld::clipboard::opened_here_locked(c))
        return FALSE;
    for (auto& [format, data] : c.data)
        LocalFree(data);
    c.data.clear();
    // Ownership goes to the window named when opening, null for set_text(), and outlasts
    // CloseClipboard().
    c.owner = c.open_window;
    return TRUE;
}

HANDLE GetClipboardData(UINT format) {
    auto& c = board();
    std::lock_guard<handheld::KernelMutex> lock(c.lock);
    if (!handheld::clipboard::opened_here_locked(c))
        return nullptr;
    for (auto& [f, data] : c.data)
        if (f == format)
            return data;
    return nullptr;
}

HANDLE SetClipboardData(UINT format, HANDLE data) {
    auto& c = board();
    std::lock_guard<handheld::KernelMutex> lock(c.lock);
    if (!handheld::clipboard::opened_here_locked(c))
        return nullptr;
    if (format == 0 || !data) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    for (auto& [f, held] : c.data) {
        if (f == format) {
            // Setting the held handle again must not free it, or the entry would keep a dead
            // block.
            if (held != data)
                LocalFree(held);
            held = data;
            return data;
        }
    }
    c.data.emplace_back(format, data);
    return data;
}

BOOL IsClipboardFormatAvailable(UINT format) {
    auto& c = board();
    std::lock_guard<handheld::KernelMutex> lock(c.lock);
    return std::any_of(c.data.begin(), c.data.end(), [&](auto& e) { return e.first == format; })
               ? TRUE
               : FALSE;
}

int CountClipboardFormats() {
    auto& c = board();
    std::lock_guard<handheld::KernelMutex> lock(c.lock);
    return static_cast<int>(c.data.size());
}

UINT EnumClipboardFormats(UINT format) {
    auto& c = board();
    std::lock_guard<handheld::KernelMutex> lock(c.lock);
    if (!handheld::clipboard::opened_here_locked(c))
        return 0;
    if (format == 0)
        return c.data.empty() ? 0 : c.data.front().first;
    // With formats 13 and 1 held in that order, 0 gives 13, 13 gives 1 and 1 gives 0. An unheld
    // format also ends here with 0.
    for (size_t i = 0; i + 1 < c.data.size(); ++i)
        if (c.data[i].first == format)
            return c.data[i + 1].first;
    SetLastError(ERROR_SUCCESS);
    return 0;
}

UINT RegisterClipboardFormatW(LPCWSTR name) {
    if (!name || !name[0]) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    auto& c = board();
    std::lock_guard<handheld::KernelMutex> lock(c.lock);
    std::wstring wanted(name);
    // Names match regardless of case and are never removed, so an index stays good: the first name
    // is 0xC000, the second 0xC001.
    for (size_t i = 0; i < c.names.size(); ++i)
        if (handheld::clipboard::same_name(c.names[i], wanted))
            return handheld::clipboard::kFirstRegistered + static_cast<UINT>(i);
    c.names.push_back(wanted);
    return handheld::clipboard::kFirstRegistered + static_cast<UINT>(c.names.size() - 1);
}

int GetClipboardFormatNameW(UINT format, LPWSTR buffer, int count) {
    auto& c = board();
    std::lock_guard<handheld::KernelMutex> lock(c.lock);
    if (!buffer || count <= 0 || format < handheld::clipboard::kFirstRegistered ||
        format - handheld::clipboard::kFirstRegistered >= c.names.size())
        return 0;
    const std::wstring& n = c.names[format - handheld::clipboard::kFirstRegistered];
    // Leaves room for the zero: a count of 4 copies at most 3 characters.
    int k = std::min<int>(static_cast<int>(n.size()), count - 1);
    std::copy_n(n.begin(), k, buffer);
    buffer[k] = 0;
    return k;
}

HWND GetClipboardOwner() {
    auto& c = board();
    std::lock_guard<handheld::KernelMutex> lock(c.lock);
    return c.owner;
}
