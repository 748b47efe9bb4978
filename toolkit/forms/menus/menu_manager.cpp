/*
 * Keeps a form's menu bar in step with the form's menu providers. Invalidating only sets a flag;
 * the next update makes the bar if there is none, empties it and adds a button for each provider.
 * A command number is an index into two parallel vectors, the item ids and their targets: filler
 * slots come first, then the buttons, then the items of the popup opened last. Clicks are answered
 * by looking the number up in both, so the two vectors must grow and shrink together.
 */
#include "toolkit/forms/menus/menu_manager.h"

#include "platform/controls/toolbar.h"
#include "platform/gdi/gdi.h"
#include "platform/user/resources/resources.h"
#include "toolkit/base/app/application.h"
#include "toolkit/base/log/gluck.h"
#include "toolkit/base/log/log_stream.h"
#include "toolkit/base/screen/screen_dc.h"
#include "toolkit/forms/form/form.h"
#include "toolkit/forms/menus/popup_menu.h"
#include "toolkit/forms/window/form_window.h"

namespace {

// Slots 0 to 99 of ids_ and targets_ are filler, so the first button gets command 100 and a
// command indexes both vectors without any subtraction.
constexpr size_t kFirstCommand = 100;

HINSTANCE module_instance() {
    Application* app = Application::instance();
    return app ? app->get_hinstance() : nullptr;
}

// Drops the mnemonic marks, so "&Menu" is shown as "Menu".
std::wstring without_ampersands(const std::wstring& text) {
    std::wstring out;
    for (wchar_t c : text) {
        if (c != L'&')
            out.push_back(c);
    }
    return out;
}

} // namespace

MenuManagerImplPocket::MenuManagerImplPocket(bool soft_keys) : soft_keys_(soft_keys) {}

// The bar goes first, then the popups its buttons refer to, and the id last, so that no other bar
// can take it while this one still exists.
MenuManagerImplPocket::~MenuManagerImplPocket() {
    if (info_.hwndMB)
        DestroyWindow(info_.hwndMB);
    destroy_popups();
    if (has_toolbar_id_) {
        log_stream() << "~MenuManagerImplPocket() returning id"
                     << static_cast<int>(info_.nToolBarId) << "\n";
        toolbar_ids::give_back(info_.nToolBarId);
    }
}

void MenuManagerImplPocket::build(Form& form) {
    // A bar once made is kept. A hidden form gets none, and since update() has already cleared the
    // dirty flag by now, it takes show(true) or an invalidation to try again.
    if (info_.hwndMB || !form.is_visible())
        return;
    info_.cbSize = kHandheldMenuBarInfoSize;
    info_.hwndParent = form.window()->window();
    // Zero means that live bars hold all the ids of the pool, which is fatal.
    UINT id = toolbar_ids::take();
    if (id == 0)
        gluck(L"ControlMenuMainImpl", L"Add more tolbar ids to the resource file! :)");
    info_.nToolBarId = id;
    has_toolbar_id_ = true;
    info_.hInstRes = module_instance();
    log_stream() << "MenuManagerImplPocket::build() creating " << static_cast<int>(id) << "\n";
    if (!SHCreateMenuBar(&info_)) {
        log_stream() << "ERROR: SHCreateMenuBar failed\n";
        // A bar that was not made gives its id back, so failures never use up the pool.
        info_.hwndMB = nullptr;
        toolbar_ids::give_back(id);
        has_toolbar_id_ = false;
        return;
    }
    // Both calls work on the new bar, so they come after the failure check; clear() also removes
    // any buttons the shell created it with.
    load_bitmaps();
    clear();
}

void MenuManagerImplPocket::load_bitmaps() {
    log_stream() << "MenuManagerImplPocket::build() loading bitmaps\n";
    ScreenDC screen;
    int dpi = GetDeviceCaps(screen.get(), LOGPIXELSX);
    int resource = 0;
    int width = 16;
    HBITMAP bitmap = nullptr;
    if (dpi == 192) {
        bitmap = LoadBitmapW(module_instance(), MAKEINTRESOURCEW(125));
        resource = 125;
        width = 32;
    }
    // Reached at other resolutions and also when the 32-pixel strip failed to load, so resource
    // and width are set again together with the bitmap.
    if (!bitmap) {
        bitmap = LoadBitmapW(module_instance(), MAKEINTRESOURCEW(115));
        resource = 115;
        width = 16;
        if (!bitmap)
            log_stream() << "ERROR: LoadBitmap failed\n";
    }
    BITMAP size{};
    if (!bitmap || !GetObjectW(bitmap, sizeof(size), &size)) {
        log_stream() << "ERROR: Toolbar image failed to load\n";
    } else {
        // The strip holds square images side by side: 160 pixels of width are 10 images at 16, or
        // 5 at 32.
        bitmap_count_ = size.bmWidth / width;
        // The bar is given the resource id, not this bitmap, which was loaded only to measure the
        // strip and is deleted below.
        first_bitmap_ = CommandBar_AddBitmap(info_.hwndMB, module_instance(), resource,
                                             bitmap_count_, width, width);
    }
    if (bitmap)
        DeleteObject(bitmap);
}

void MenuManagerImplPocket::clear() {
    if (info_.hwndMB) {
        auto count = SendMessageW(info_.hwndMB, TB_BUTTONCOUNT, 0, 0);
        // Index 0 is deleted each time because the remaining buttons move down; count is read
        // once, before the loop.
        for (LRESULT i = 0; i < count; ++i)
            SendMessageW(info_.hwndMB, TB_DELETEBUTTON, 0, 0);
    }
    // The popups go after the buttons that carry their handles in dwData.
    destroy_popups();
    ids_.assign(kFirstCommand, L"");
    targets_.assign(kFirstCommand, nullptr);
    command_count_ = kFirstCommand;
}

void MenuManagerImplPocket::destroy_popups() {
    // The bar keeps only the handles of its buttons' popups; they are this manager's to destroy.
    for (HMENU popup : popups_)
        DestroyMenu(popup);
    popups_.clear();
}

void MenuManagerImplPocket::update(Form& form) {
    if (!dirty_)
        return;
    // Cleared before the providers are asked, so an invalidation raised while they answer is kept
    // for the next update.
    dirty_ = false;
    build(form);
    if (!info_.hwndMB)
        return;
    clear();
    // This is a copy, so a provider that changes the list from get_menu() does not upset the loop.
    const auto providers = form.menu_providers().providers();
    int position = 0;
    for (size_t i = 0; i < providers.size(); ++i) {
        MenuItem item;
        providers[i]->get_menu(item);
        add_buttons(item, providers[i]->has_popup(), i + 1 != providers.size(), position);
    }
    // Marks where the buttons' entries end: with three providers it is 103, and popup items are
    // numbered from there.
    command_count_ = ids_.size();
}

void MenuManagerImplPocket::add_buttons(const MenuItem& item, bool popup, bool not_last,
                                        int& position) {
    log_stream() << "wince_bug_resource_id=" << static_cast<int>(item.image_index)
                 << " text=" << item.text << " id=" << item.id << "\n";
    TBBUTTON button{};
    button.iBitmap = I_IMAGENONE;
    // first_bitmap_ is -1 until a strip has been added, and an image_index of -1 asks for no
    // image; both leave the button with text alone.
    if (item.image_index >= 0 && first_bitmap_ >= 0) {
        if (item.image_index < bitmap_count_) {
            // Item images count from the start of the strip: if the bar put the strip at index 4,
            // image 2 is bitmap 6.
            button.iBitmap = first_bitmap_ + item.image_index;
            log_stream() << "Using bitmap with wince_bug_resource_id="
                         << static_cast<int>(item.image_index) << "\n";
        } else {
            log_stream() << "ERROR: invalid toolbar image requested. wince_bug_resource_id="
                         << static_cast<int>(item.image_index) << "\n";
        }
    }
    button.fsState = item.enabled ? TBSTATE_ENABLED : 0;
    std::wstring label = without_ampersands(item.text);
    button.fsStyle = label.empty() ? 0 : TBSTYLE_AUTOSIZE;
    // iString points into label, which therefore has to live until the insert message below has
    // been sent.
    if (!label.empty())
        button.iString = reinterpret_cast<INT_PTR>(label.c_str());
    // The number is the index that the two pushes below fill, so it has to be taken before them.
    button.idCommand = static_cast<int>(ids_.size());
    ids_.push_back(item.id);
    targets_.push_back(item.target);
    if (popup) {
        HMENU menu = CreatePopupMenu();
        // The popup is still empty here; on_init_popup() fills it each time it is about to open.
        popups_.push_back(menu);
        button.dwData = reinterpret_cast<DWORD_PTR>(menu);
        button.fsStyle |= 0x88;
    }
    SendMessageW(info_.hwndMB, TB_INSERTBUTTON, static_cast<WPARAM>(position++),
                 reinterpret_cast<LPARAM>(&button));
    if (item.separator_after && !not_last) {
        TBBUTTON separator{};
        separator.iBitmap = I_IMAGENONE;
        separator.fsStyle = TBSTYLE_SEP;
        SendMessageW(info_.hwndMB, TB_INSERTBUTTON, static_cast<WPARAM>(position++),
                     reinterpret_cast<LPARAM>(&separator));
    }
}

void MenuManagerImplPocket::on_command(Form&, WPARAM wparam, LPARAM) {
    // Filler slots and numbers past the last entry are ignored.
    if (wparam < kFirstCommand || wparam >= ids_.size())
        return;
    // An item no provider gave a target has nobody to tell.
    if (OwnerInterface* target = targets_[wparam])
        target->on_command(ids_[wparam]);
}

void MenuManagerImplPocket::on_init_popup(Form& form, WPARAM wparam, LPARAM lparam) {
    size_t id = LOWORD(lparam);
    if (id < kFirstCommand || id >= command_count_)
        return;
    // Buttons are added one per provider and in list order, so command 102 belongs to provider 2.
    size_t provider = id - kFirstCommand;
    const auto& providers = form.menu_providers().providers();
    if (provider >= providers.size())
        return;
    // Cuts off the items of the popup opened before, so the vectors do not grow with every
    // opening. They are not cut when a popup closes, as its command may still have to be looked
    // up.
    ids_.resize(command_count_);
    targets_.resize(command_count_);
    auto popup = reinterpret_cast<HMENU>(wparam);
    // Deletes the first item until the call fails, which it does once the popup is empty.
    while (DeleteMenu(popup, 0, MF_BYPOSITION)) {
    }
    MenuItem item;
    providers[provider]->get_menu(item);
    // This has to come before fill(), which copies each item's target into targets_.
    form.menu_providers().update_item(item);
    PopupMenu::fill(item.children, popup, ids_, &targets_);
}

void MenuManagerImplPocket::show(Form&, bool visible) {
    // The next update then rebuilds the bar, or makes it if the form was hidden when it was last
    // tried.
    if (visible)
        dirty_ = true;
    if (info_.hwndMB)
        ShowWindow(info_.hwndMB, visible ? SW_SHOW : SW_HIDE);
}
