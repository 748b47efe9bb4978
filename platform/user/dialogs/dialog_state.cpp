/*
 * Keeps the state of each dialog window in one locked map and supplies the measuring and rounding
 * behind dialog units. A state is attached under its window handle, looked up while messages are
 * handled, and detached when the window goes, which also frees a font the dialog owns. Lookups
 * share ownership, so a state already in hand outlives its removal from the map. The lock covers
 * the map, not the fields inside a state.
 */
#include "platform/user/dialogs/dialog_state.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <vector>

#include "platform/gdi/gdi.h"
#include "platform/kernel/suspension.h"
#include "platform/user/window_manager.h"

namespace handheld::dialogs {
namespace {

struct States {
    handheld::KernelMutex lock;
    std::map<HWND, std::shared_ptr<DialogState>> by_window;
};

States& states() {
    // Never deleted, so lookups still work while other static objects are being destroyed at exit.
    static States* instance = new States;
    return *instance;
}

} // namespace

std::shared_ptr<DialogState> state_of(HWND dialog) {
    auto& s = states();
    std::lock_guard guard(s.lock);
    auto it = s.by_window.find(dialog);
    return it == s.by_window.end() ? nullptr : it->second;
}

void attach_state(HWND dialog, std::shared_ptr<DialogState> state) {
    auto& s = states();
    std::lock_guard guard(s.lock);
    s.by_window[dialog] = std::move(state);
}

void detach_state(HWND dialog) {
    // Carries the state out of the locked block, so that the font is deleted after the lock is
    // released. A second call finds no entry and returns early.
    std::shared_ptr<DialogState> gone;
    {
        auto& s = states();
        std::lock_guard guard(s.lock);
        auto it = s.by_window.find(dialog);
        if (it == s.by_window.end())
            return;
        gone = std::move(it->second);
        s.by_window.erase(it);
    }
    if (gone->owns_font && gone->font)
        DeleteObject(gone->font);
    gone->font = nullptr;
}

// Rounds to nearest with halves away from zero: 5 * 6 / 4 is 7.5 and gives 8, and -5 gives -8. The
// product is formed in 64 bits so that it cannot overflow before the division.
int mul_div(int value, int numerator, int denominator) {
    if (denominator == 0)
        return -1;
    long long v = static_cast<long long>(value) * numerator;
    long long half = denominator / 2;
    return static_cast<int>(v >= 0 ? (v + half) / denominator : (v - half) / denominator);
}

SIZE base_units_of(HFONT font) {
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, font ? static_cast<HGDIOBJ>(font) : GetStockObject(SYSTEM_FONT));
    TEXTMETRICW tm{};
    GetTextMetricsW(dc, &tm);
    static const wchar_t letters[] = L"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    SIZE extent{};
    GetTextExtentPoint32W(dc, letters, 52, &extent);
    // The old font goes back first, since a font still selected into a device context cannot
    // properly be deleted by its owner.
    SelectObject(dc, old);
    DeleteDC(dc);
    // The average width of the 52 letters, rounded.
    return SIZE{(extent.cx / 26 + 1) / 2, tm.tmHeight};
}

std::vector<HWND> controls_of(HWND dialog) {
    std::vector<HWND> out;
    for (const auto& info : user::child_windows(dialog))
        out.push_back(info.hwnd);
    std::reverse(out.begin(), out.end()); // top of the z-order first -> creation order
    return out;
}

} // namespace handheld::dialogs
