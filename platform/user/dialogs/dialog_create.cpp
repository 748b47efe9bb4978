// Making dialogs from templates, the modal loop and EndDialog.
#include "platform/gdi/gdi.h"
#include "platform/kernel/last_error.h"
#include "platform/user/dialogs/dialog_state.h"
#include "platform/user/dialogs/dialog_template.h"
#include "platform/user/dialogs/modal_dialog.h"
#include "platform/user/resources/module_registry.h"
#include "platform/user/resources/resources.h"
#include "platform/user/window_manager.h"

namespace handheld::dialogs {
namespace {

// Names the predefined control classes that a template gives by number. Null means the number
// isn't one of them, and create_controls then uses it as a class atom.
const wchar_t* atom_class(WORD atom) {
    switch (atom) {
    case 0x80:
        return L"BUTTON";
    case 0x81:
        return L"EDIT";
    case 0x82:
        return L"STATIC";
    case 0x83:
        return L"LISTBOX";
    case 0x84:
        return L"SCROLLBAR";
    case 0x85:
        return L"COMBOBOX";
    default:
        return nullptr;
    }
}

// Returns null when the template names no font; otherwise the caller owns the new font. The
// negative height asks for character height rather than cell height: 9 points give 9 * 96 / 72 =
// 12, so -12. A weight of 0 becomes 400.
HFONT font_of(const DialogTemplate& t) {
    if (!t.has_font)
        return nullptr;
    LOGFONTW lf{};
    // Points at the screen's 96 pixels per inch.
    lf.lfHeight = -mul_div(t.point_size, 96, 72);
    lf.lfWeight = t.weight ? t.weight : 400;
    lf.lfItalic = t.italic ? 1 : 0;
    // A longer face name is cut to leave room for the closing zero, which the zeroed structure
    // already holds.
    size_t n = std::min<size_t>(t.face.size(), LF_FACESIZE - 1);
    std::copy_n(t.face.begin(), n, lf.lfFaceName);
    return CreateFontIndirectW(&lf);
}

// A horizontal dialog unit is a quarter of the base width and a vertical one an eighth of the base
// height. With base units of 6 by 13, x = 8 becomes 12 and y = 16 becomes 26. The size is scaled
// by itself and added to the corner, so it doesn't depend on the position.
RECT to_pixels(SIZE units, short x, short y, short cx, short cy) {
    int left = mul_div(x, units.cx, 4), top = mul_div(y, units.cy, 8);
    return RECT{left, top, left + mul_div(cx, units.cx, 4), top + mul_div(cy, units.cy, 8)};
}

// Places the window so that its client area has the template's size at the template's place.
void place(HWND dialog, const DialogTemplate& t, RECT client, HWND owner) {
    RECT window, inner;
    GetWindowRect(dialog, &window);
    GetClientRect(dialog, &inner);
    // The frame's share is the window's size less the client's; a client rectangle starts at 0, so
    // its right and bottom are its size.
    int extra_w = (window.right - window.left) - inner.right;
    int extra_h = (window.bottom - window.top) - inner.bottom;
    int width = client.right - client.left + extra_w;
    int height = client.bottom - client.top + extra_h;
    POINT origin{client.left, client.top};
    bool child = (t.style & WS_CHILD) != 0;
    if (t.style & DS_CENTER) {
        RECT area{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
        if (child && owner)
            GetClientRect(owner, &area);
        // Centres the whole window, frame included: 200 pixels in an area 240 wide start at 20.
        origin = POINT{area.left + (area.right - area.left - width) / 2,
                       area.top + (area.bottom - area.top - height) / 2};
    } else if (!child && owner && !(t.style & DS_ABSALIGN)) {
        ClientToScreen(owner, &origin); // relative to the owner's client area
    }
    SetWindowPos(dialog, nullptr, origin.x, origin.y, width, height, SWP_NOZORDER | SWP_NOACTIVATE);
}

// Makes the controls in template order. False means that the dialog was destroyed meanwhile or
// that a control failed without DS_NOFAILCREATE; controls already made are left for the caller to
// destroy with the dialog.
bool create_controls(HWND dialog, HINSTANCE instance, const DialogTemplate& t, SIZE units,
                     HFONT font) {
    for (const ItemTemplate& item : t.items) {
        // Declared outside the branch because cls may point into it until the control has been
        // created.
        std::wstring cls_name;
        const wchar_t* cls = nullptr;
        if (item.window_class.by_ordinal()) {
            cls = atom_class(item.window_class.ordinal);
            if (!cls)
                cls = MAKEINTATOM(item.window_class.ordinal);
        } else {
            cls_name = item.window_class.name;
            cls = cls_name.c_str();
        }
        // A picture's number travels as the text 0xFFFF, number, as controls expect it.
        wchar_t ordinal_text[3] = {0xFFFF, static_cast<wchar_t>(item.title.ordinal), 0};
        const wchar_t* title = item.title.by_ordinal() ? ordinal_text : item.title.name.c_str();
        RECT r = to_pixels(units, item.x, item.y, item.cx, item.cy);
        void* data =
            item.creation_data.empty() ? nullptr : const_cast<BYTE*>(item.creation_data.data());
        // The template cannot make a control anything but a child: WS_CHILD is forced on and
        // WS_POPUP off. For a child window the menu argument carries its identifier.
        HWND control = CreateWindowExW(
            item.ex_style | WS_EX_NOPARENTNOTIFY, cls, title, (item.style | WS_CHILD) & ~WS_POPUP,
            r.left, r.top, r.right - r.left, r.bottom - r.top, dialog,
            reinterpret_cast<HMENU>(static_cast<UINT_PTR>(item.id)), instance, data);
        // Creating a control runs message handlers, which may destroy the dialog. This is checked
        // before the control itself, or DS_NOFAILCREATE would carry on with a dead parent.
        if (!IsWindow(dialog))
            return false;
        if (!control) {
            if (t.style & DS_NOFAILCREATE)
                continue;
            return false;
        }
        if (font)
            SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    }
    return true;
}

// Makes the dialog and sends WM_INITDIALOG; null when anything fails.
HWND create_dialog(HINSTANCE instance, const DialogTemplate& t, HWND owner, DLGPROC proc,
                   LPARAM param, bool modal) {
    register_dialog_class();
    auto state = std::make_shared<DialogState>();
    state->modal = modal;
    state->font = font_of(t);
    // The state records that the font was made here, so that it can be deleted with the dialog; if
    // the window can't be made, it is deleted below.
    state->owns_font = state->font != nullptr;
    state->base_units = base_units_of(state->font);
    // The base units come from the dialog's font, so the font has to exist before any template
    // size is turned into pixels.
    HFONT font = state->font;

    const wchar_t* cls = WC_DIALOG;
    if (!t.window_class.name.empty())
        cls = t.window_class.name.c_str();
    else if (t.window_class.by_ordinal())
        cls = MAKEINTATOM(t.window_class.ordinal);
    RECT client = to_pixels(state->base_units, t.x, t.y, t.cx, t.cy);
    bool child = (t.style & WS_CHILD) != 0;
    // Made larger than its frame so that the frame can be measured, then placed.
    HWND dialog = CreateWindowExW(t.ex_style, cls, t.title.c_str(), t.style & ~WS_VISIBLE, 0, 0,
                                  client.right - client.left + 64, client.bottom - client.top + 64,
                                  owner, nullptr, instance, nullptr);
    if (!dialog) {
        if (state->owns_font)
            DeleteObject(state->font);
        return nullptr;
    }
    attach_state(dialog, state);
    // Set before the dialog is placed and given its font and controls, so that the program's
    // procedure can take part in the messages these steps send.
    SetWindowLongPtrW(dialog, DWLP_DLGPROC, reinterpret_cast<LONG_PTR>(proc));
    place(dialog, t, client, child ? nullptr : owner);
    if (font)
        SendMessageW(dialog, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    if (!create_controls(dialog, instance, t, state->base_units, font)) {
        // The controls' handlers may already have destroyed the dialog. The error is set after
        // DestroyWindow so that nothing in the destruction overwrites it.
        if (IsWindow(dialog))
            DestroyWindow(dialog);
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    // The first tab stop goes along with WM_INITDIALOG. A nonzero answer accepts it as the focus;
    // zero means the procedure has seen to the focus itself, so nothing is saved.
    HWND first = GetNextDlgTabItem(dialog, nullptr, FALSE);
    LRESULT focus = SendMessageW(dialog, WM_INITDIALOG, reinterpret_cast<WPARAM>(first), param);
    // The procedure may destroy the dialog while it handles WM_INITDIALOG, and the caller then
    // gets null.
    if (!IsWindow(dialog))
        return nullptr;
    user::note_window_step(dialog, user::WindowStep::made);
    if (focus && first && IsWindow(first))
        state->saved_focus = first;
    // WS_VISIBLE was held back at creation, so the dialog first shows with its controls made and
    // initialised. If EndDialog was called during WM_INITDIALOG, it isn't shown here at all.
    if ((t.style & WS_VISIBLE) && !state->ended.load()) {
        ShowWindow(dialog, SW_SHOW);
        if (state->saved_focus)
            SetFocus(state->saved_focus);
    }
    return dialog;
}

// An entry that cannot be parsed sets ERROR_INVALID_DATA; for one that isn't found, no error is
// set here.
std::optional<DialogTemplate> template_resource(HINSTANCE instance, LPCWSTR name) {
    const resources::Entry* e = resources::find_entry(instance, name, RT_DIALOG);
    if (!e)
        return std::nullopt;
    auto t = read_template(e->data, e->size);
    if (!t)
        SetLastError(ERROR_INVALID_DATA);
    return t;
}

// Climbs from a child window to the first ancestor without WS_CHILD, so that the whole window is
// disabled and not just a control in it. Null gives null, and a child without a parent is returned
// as it is.
HWND top_level_owner(HWND owner) {
    HWND top = owner;
    while (top && (GetWindowLongW(top, GWL_STYLE) & WS_CHILD)) {
        HWND parent = GetParent(top);
        if (!parent)
            break;
        top = parent;
    }
    return top;
}

// Returns -1 when the owner is invalid or the dialog can't be made, otherwise the value given to
// EndDialog, or IDCANCEL if the loop ended without one. A given `destroy` is called with the
// hidden window, which is destroyed afterwards if it still exists.
INT_PTR run_modal(HINSTANCE instance, const DialogTemplate& t, HWND owner, DLGPROC proc,
                  LPARAM param, const std::function<void(HWND)>& destroy = nullptr) {
    if (owner && !IsWindow(owner)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return -1;
    }
    owner = top_level_owner(owner);
    // The owner takes no input while its dialog is up.
    bool disabled_owner = owner && IsWindowEnabled(owner);
    // Only an owner that was enabled is disabled, and only then enabled again on each way out. One
    // that was already disabled, say by another dialog, stays so.
    if (disabled_owner)
        EnableWindow(owner, FALSE);
    HWND dialog = create_dialog(instance, t, owner, proc, param, true);
    if (!dialog) {
        if (disabled_owner)
            EnableWindow(owner, TRUE);
        return -1;
    }
    // Fetched while the window exists, because the loop's condition and the result are read
    // through it even after the window has gone.
    auto state = state_of(dialog);
    // A modal dialog is shown even when its template lacks WS_VISIBLE, as a hidden one would leave
    // the user with a disabled owner and nothing to answer.
    if (!state->ended.load() && !IsWindowVisible(dialog)) {
        ShowWindow(dialog, SW_SHOW);
        if (state->saved_focus && IsWindow(state->saved_focus))
            SetFocus(state->saved_focus);
    }
    // A WM_QUIT ends the dialog as if it were cancelled; the loop posts the quit again.
    user::run_modal_loop(
        [&] { return state->ended.load() || !IsWindow(dialog); },
        [&](MSG& msg) { return IsWindow(dialog) && IsDialogMessageW(dialog, &msg); });
    INT_PTR result = state->ended.load() ? state->result.load() : IDCANCEL;
    // The owner comes back before the dialog goes, so that it becomes the active window.
    if (disabled_owner && IsWindow(owner))
        EnableWindow(owner, TRUE);
    if (IsWindow(dialog)) {
        ShowWindow(dialog, SW_HIDE);
        if (destroy)
            destroy(dialog);
        if (IsWindow(dialog))
            DestroyWindow(dialog);
    }
    if (owner && IsWindow(owner) && IsWindowVisible(owner))
        SetActiveWindow(owner);
    return result;
}

} // namespace

INT_PTR run_modal_indirect(HINSTANCE instance, LPCDLGTEMPLATE dialog_template, HWND owner,
                           DLGPROC proc, LPARAM init_param,
                           const std::function<void(HWND)>& destroy) {
    // A template in memory comes without a known size, whereas template_resource passes the size
    // of its entry.
    auto t = read_template(dialog_template, std::nullopt);
    if (!t) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return -1;
    }
    return run_modal(instance, *t, owner, proc, init_param, destroy);
}

} // namespace handheld::dialogs

using namespace handheld::dialogs;

HWND CreateDialogIndirectParamW(HINSTANCE instance, LPCDLGTEMPLATE dialog_template, HWND owner,
                                DLGPROC proc, LPARAM init_param) {
    auto t = read_template(dialog_template, std::nullopt);
    if (!t) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    // Modeless: the owner stays enabled and no loop runs here, so the caller's own message loop
    // has to serve the dialog.
    return create_dialog(instance, *t, owner, proc, init_param, false);
}

HWND CreateDialogParamW(HINSTANCE instance, LPCWSTR template_name, HWND owner, DLGPROC proc,
                        LPARAM init_param) {
    auto t = template_resource(instance, template_name);
    return t ? create_dialog(instance, *t, owner, proc, init_param, false) : nullptr;
}

INT_PTR DialogBoxIndirectParamW(HINSTANCE instance, LPCDLGTEMPLATE dialog_template, HWND owner,
                                DLGPROC proc, LPARAM init_param) {
    auto t = read_template(dialog_template, std::nullopt);
    if (!t) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return -1;
    }
    return run_modal(instance, *t, owner, proc, init_param);
}

INT_PTR DialogBoxParamW(HINSTANCE instance, LPCWSTR template_name, HWND owner, DLGPROC proc,
                        LPARAM init_param) {
    auto t = template_resource(instance, template_name);
    // Failure is -1, as 0 may be a value given to EndDialog.
    return t ? run_modal(instance, *t, owner, proc, init_param) : -1;
}

// Only records the result and raises the flag; the window is hidden and destroyed by run_modal
// once its loop sees the flag. It may therefore be called during WM_INITDIALOG, and the loop's end
// condition then holds from the start.
BOOL EndDialog(HWND dialog, INT_PTR result) {
    auto state = state_of(dialog);
    if (!state) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    // Stored before the flag, so that a loop on another thread which sees ended set also reads
    // this result.
    state->result.store(result);
    state->ended.store(true);
    // Wakes the dialog's loop, which may sit on another thread.
    PostMessageW(dialog, WM_NULL, 0, 0);
    return TRUE;
}
