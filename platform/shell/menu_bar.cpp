/*
 * Builds a window's menu bar from a binary resource, from a menu or with no buttons, and ties it
 * to that window. Both sources are reduced to the same BarButtons list, from which the controls
 * create the bar. follow_owner then makes the bar come and go with its owner, and the owner's
 * window record remembers it. SHFindMenuBar reads that record, also when SHCreateMenuBar looks for
 * a bar to replace.
 */
#include "platform/shell/menu_bar.h"

#include <optional>
#include <string>
#include <vector>

#include "platform/controls/toolbar.h"
#include "platform/kernel/last_error.h"
#include "platform/shell/menu_bar_follower.h"
#include "platform/shell/shell_state.h"
#include "platform/user/menus/menus.h"
#include "platform/user/resources/resources.h"
#include "platform/user/user.h"

namespace {

BOOL fail(DWORD error) {
    SetLastError(error);
    return FALSE;
}

// The buttons' texts live as long as the call: the tool bar keeps copies.
struct BarButtons {
    // The two vectors run in parallel: texts[i] belongs to buttons[i], so add appends to both.
    std::vector<TBBUTTON> buttons;
    std::vector<std::wstring> texts;

    void add(int image, int command, BYTE state, BYTE style, std::wstring text, HMENU popup) {
        TBBUTTON b{};
        b.iBitmap = image;
        b.idCommand = command;
        b.fsState = state;
        b.fsStyle = style;
        // The popup's handle travels with its button in the data field.
        b.dwData = reinterpret_cast<DWORD_PTR>(popup);
        texts.push_back(std::move(text));
        buttons.push_back(b);
    }
    // Texts are handed over as pointers once the vector no longer moves.
    std::vector<TBBUTTON> finished() {
        // The pointers lead into this object's own texts, so it must outlive the use of the result
        // and take no further buttons meanwhile. An empty text is marked by -1 instead of a
        // pointer.
        std::vector<TBBUTTON> out = buttons;
        for (size_t i = 0; i < out.size(); ++i)
            out[i].iString = texts[i].empty() ? -1 : reinterpret_cast<INT_PTR>(texts[i].c_str());
        return out;
    }
};

std::wstring load_string(HINSTANCE module, UINT id) {
    if (id == 0)
        return {};
    wchar_t buffer[256] = {};
    int n = LoadStringW(module, id, buffer, 256);
    // A missing string gives an empty text; a long one is cut to the 255 characters that fit
    // before the terminator.
    return std::wstring(buffer, n > 0 ? static_cast<size_t>(n) : 0);
}

// The buttons of a menu-bar resource; nothing when the resource is missing or broken.
std::optional<BarButtons> from_resource(HINSTANCE module, UINT id) {
    HRSRC found = FindResourceW(module, MAKEINTRESOURCEW(id), RT_RCDATA);
    if (!found)
        return std::nullopt;
    DWORD size = SizeofResource(module, found);
    auto* data = static_cast<const BYTE*>(LockResource(LoadResource(module, found)));
    // Putting the value together from bytes needs no alignment and fixes the byte order: 34 12 in
    // hexadecimal reads as 0x1234. It checks no bounds, so it may be called only after the size
    // tests below.
    auto word = [&](size_t index) -> WORD {
        return static_cast<WORD>(data[2 * index] | (data[2 * index + 1] << 8));
    };
    if (!data || size < 4) {
        SetLastError(ERROR_INVALID_DATA);
        return std::nullopt;
    }
    WORD menu_id = word(0);
    size_t count = word(1);
    // Two header words take 4 bytes and each button's seven words 14, so three buttons need at
    // least 46 bytes. The count is at most 65535, so the product cannot overflow.
    if (size < 4 + count * 14) {
        SetLastError(ERROR_INVALID_DATA);
        return std::nullopt;
    }
    // The menu must stay loaded on success, because destroying it would destroy the popups whose
    // handles the buttons carry.
    HMENU menu = menu_id ? LoadMenuW(module, MAKEINTRESOURCEW(menu_id)) : nullptr;
    BarButtons out;
    for (size_t i = 0; i < count; ++i) {
        // Counted in words, not bytes: the first button starts at word 2, the second at word 9.
        size_t at = 2 + i * 7;
        WORD popup_index = word(at + 6);
        HMENU popup = menu && popup_index != NOMENU ? GetSubMenu(menu, popup_index) : nullptr;
        // The cast through SHORT restores the sign of the image index: 0xFFFE becomes -2, not
        // 65534.
        out.add(static_cast<SHORT>(word(at)), word(at + 1), static_cast<BYTE>(word(at + 2)),
                static_cast<BYTE>(word(at + 3)), load_string(module, word(at + 4)), popup);
    }
    return out;
}

// One button per top-level item of a menu.
std::optional<BarButtons> from_menu(HINSTANCE module, UINT id) {
    HMENU menu = LoadMenuW(module, MAKEINTRESOURCEW(id));
    if (!menu)
        return std::nullopt;
    BarButtons out;
    int count = GetMenuItemCount(menu);
    for (int i = 0; i < count; ++i) {
        wchar_t text[256] = {};
        GetMenuStringW(menu, static_cast<UINT>(i), text, 256, MF_BYPOSITION);
        HMENU popup = GetSubMenu(menu, i);
        // An item that opens a popup has no command id of its own, so its button gets 0.
        int command = popup ? 0 : static_cast<int>(GetMenuItemID(menu, i));
        BYTE style = BTNS_AUTOSIZE | (popup ? BTNS_DROPDOWN : BTNS_BUTTON);
        out.add(I_IMAGENONE, command, TBSTATE_ENABLED, style, text, popup);
    }
    return out;
}

} // namespace

BOOL SHCreateMenuBar(SHMENUBARINFO* info) {
    if (!info ||
        !handheld::shell::record_size_ok(info->cbSize, sizeof(SHMENUBARINFO),
                                         kHandheldMenuBarInfoSize) ||
        !IsWindow(info->hwndParent))
        return fail(ERROR_INVALID_PARAMETER);
    HWND owner = info->hwndParent;
    DWORD flags = info->dwFlags;
    BarButtons buttons;
    if (!(flags & SHCMBF_EMPTYBAR) && info->nToolBarId != 0) {
        std::optional<BarButtons> made = (flags & SHCMBF_HMENU)
                                             ? from_menu(info->hInstRes, info->nToolBarId)
                                             : from_resource(info->hInstRes, info->nToolBarId);
        // The last error is left as the failed source set it.
        if (!made)
            return FALSE;
        buttons = std::move(*made);
    }
    // The old bar goes only once the new buttons have been read, so a missing or broken resource
    // leaves it in place.
    if (HWND old = SHFindMenuBar(owner))
        DestroyWindow(old);
    HWND bar = handheld::controls::create_menu_bar(owner, static_cast<int>(info->nToolBarId),
                                                   buttons.finished());
    if (!bar)
        return fail(ERROR_INVALID_PARAMETER);
    if (info->cBmpImages > 0 && info->nBmpId != 0)
        CommandBar_AddBitmap(bar, info->hInstRes, info->nBmpId, info->cBmpImages, 16, 16);
    handheld::shell::follow_owner(bar, owner, (flags & SHCMBF_HIDDEN) != 0);
    handheld::shell::update_window_record(owner, [bar, flags](handheld::shell::WindowRecord& r) {
        r.menu_bar = bar;
        if (flags & SHCMBF_HIDESIPBUTTON)
            r.sip_button_hidden = true;
    });
    info->hwndMB = bar;
    return TRUE;
}

HWND SHFindMenuBar(HWND hwnd) {
    HWND bar = handheld::shell::window_record(hwnd).menu_bar;
    // The record can outlast the bar's window, so a handle that no longer names a window counts as
    // no bar.
    return bar && IsWindow(bar) ? bar : nullptr;
}
