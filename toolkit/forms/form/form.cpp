/*
 * Builds, skins and tears down a form and passes its requests to the native window it owns. Both
 * constructors end in construct(), which ties the window to the form, registers the form, applies
 * the skin and then creates the children. The registry is shared by the skin refresh hook and
 * broadcast_sip_change; both walk a copy of it, because the code they call may create or destroy
 * forms.
 */
#include "toolkit/forms/form/form.h"

#include <algorithm>

#include "platform/shell/input_panel.h"
#include "platform/user/message_box.h"
#include "toolkit/base/log/gluck.h"
#include "toolkit/base/log/log_stream.h"
#include "toolkit/base/picture/picture_rep_set.h"
#include "toolkit/base/skin/properties.h"
#include "toolkit/forms/core/control.h"
#include "toolkit/forms/menus/menu_manager.h"
#include "toolkit/forms/window/form_window.h"
#include "toolkit/forms/window/message_loop.h"

namespace {

// Holds plain pointers and owns nothing: construct() adds a form and the destructor removes it.
// Being a local static, the list is built on first use.
std::vector<Form*>& registry() {
    static std::vector<Form*> forms;
    return forms;
}

// Properties::refresh_skin reaches the forms that use the handle through this.
void reload_forms_of(Properties& skin) {
    // A reload may delete a form further along the copy, so each pointer is looked up in the live
    // list before it is dereferenced; the order of the two conditions matters.
    for (Form* form : std::vector<Form*>(registry())) {
        auto& now = registry();
        if (std::find(now.begin(), now.end(), form) != now.end() && form->properties() == &skin)
            form->reload();
    }
}

// Initialising this constant is what installs the hook; construct() mentions it only to count as a
// use.
const SkinRefreshHook refresh_hook_installed = set_skin_refresh_hook(reload_forms_of);

} // namespace

Form::Form(Form* owner, FormWindow* window, Properties* skin, const std::wstring& id,
           OwnerInterface* listener)
    : Container(this, skin, id, SCOPE_SECTION, listener), window_(window), providers_(this),
      owner_(owner) {
    construct();
}

// Container receives `this` before the members of Form exist, so its constructor may keep the
// pointer but must not call into the form.
Form::Form(Form* owner, Properties* skin, const std::wstring& id, OwnerInterface* listener)
    : Container(this, skin, id, SCOPE_SECTION, listener), window_(new FormWindow(owner)),
      providers_(this), owner_(owner) {
    construct();
}

void Form::construct() {
    (void)refresh_hook_installed;
    window_->set_form(this);
    registry().push_back(this);
    // On this first run menu_main_ is still null, so the reinstall_menu() at the end of
    // apply_skin() returns at once.
    apply_skin();
    create_auto_children();
}

Form::~Form() {
    auto& forms = registry();
    auto it = std::find(forms.begin(), forms.end(), this);
    if (it != forms.end())
        forms.erase(it);
    // Otherwise get_modal_form() would return a dangling pointer.
    if (modal_form_ref() == this)
        modal_form_ref() = nullptr;
    background_.release_rep();
    font_.release_rep();
    // The children go while window_ still exists, since their teardown may call back into the
    // form. The window then forgets the form before it is destroyed itself.
    delete_auto_children();
    window_->set_form(nullptr);
    window_.reset();
}

void Form::reload() {
    Container::reload();
    apply_skin();
}

void Form::activate(const std::wstring&) {
    bring_to_front(*window_);
}

void Form::on_picture_failed_to_load(const Picture& picture) {
    // Only the form at the top of the owner chain reports. If A owns B and B owns C, a failure in
    // C closes C and B where they are modal, and A shows the single message.
    if (!owner_) {
        std::wstring caption =
            properties() ? properties()->translate(L"on_picture_failed_to_load", L"Out of memory")
                         : L"Out of memory";
        std::wstring text;
        if (const PictureKey* key = picture.get_key()) {
            text << L"name=" << key->name << L"\nscale=" << static_cast<int>(key->scale)
                 << L"\nbase_path=" << key->path;
        }
        message_box(caption, text);
    }
    if (modal_)
        close();
    if (owner_)
        owner_->on_picture_failed_to_load(picture);
}

void Form::apply_skin() {
    variant_ = skin_variant(*this);
    background_ = get_picture(L"Background", Picture());
    // The present value is its own fallback, so a skin without this entry keeps the earlier one.
    // It must be read before place(), which switches on it.
    start_position_ = get_int(L"StartPosition", start_position_);
    font_.set_descriptor(L"14 1 0 0 Tahoma");
    place();
    invalidate_all();
    reinstall_menu();
}

void Form::register_menu_main(Control* control) {
    if (menu_main_)
        gluck(L"Form::register_menu_main", L"Menu main is already exists");
    menu_main_ = control;
    reinstall_menu();
}

void Form::unregister_menu_main(Control* control) {
    if (control != menu_main_)
        gluck(L"Form::unregister_menu_main", L"Menus do not match");
    menu_main_ = nullptr;
    reinstall_menu();
}

void Form::reinstall_menu() {
    if (!menu_main_)
        return;
    window_->menu_manager().invalidate(*this);
    menu_main_->invalidate();
}

void Form::message_box(const std::wstring& caption, const std::wstring& text) {
    MessageBoxW(window_ ? window_->window() : nullptr, text.c_str(), caption.c_str(), MB_OK);
}

void Form::show(bool visible) {
    if (is_visible() == visible)
        return;
    ShowWindow(window_->window(), visible ? SW_SHOW : SW_HIDE);
    set_bounds({0, 0}, size());
    window_->menu_manager().show(*this, visible);
}

bool Form::is_visible() const {
    return IsWindowVisible(window_->window()) != FALSE;
}

void Form::set_sip(bool up) {
    SHSipPreference(window_->window(), up ? SIP_UP : SIP_DOWN);
}

Point Form::get_window_rect() const {
    // Zeroed first, so a failed call yields {0, 0}. Only the top left corner is returned, in
    // screen coordinates.
    RECT r{};
    GetWindowRect(window_->window(), &r);
    return {r.left, r.top};
}

void Form::set_bounds(Point origin, Point size) {
    window_->add_pending(origin, size);
}

void Form::invalidate_all() {
    window_->repaint_all(this->size());
}

uint32_t Form::set_timer(double seconds) {
    return window_->set_timer(seconds);
}

void Form::kill_timer(uint32_t id) {
    // 0 means that no timer is running, so callers may pass an id that was never set.
    if (id != 0)
        KillTimer(window_->window(), id);
}

bool Form::key_state(KeyCode key) {
    int vk = key == KEY_SHIFT  ? VK_SHIFT
             : key == KEY_CTRL ? VK_CONTROL
             : key == KEY_ALT  ? VK_MENU
                               : 0;
    // The high bit of the state means pressed and makes the value negative; the low bit is the
    // toggle state and must not count. Keys other than the three modifiers map to 0 and give
    // false.
    return vk != 0 && GetKeyState(vk) < 0;
}

const std::vector<Form*>& Form::get_forms() {
    return registry();
}

// Returned by reference so that do_modal() can save the previous form, put itself in and restore
// it afterwards, which lets modal forms nest.
Form*& Form::modal_form_ref() {
    static Form* modal = nullptr;
    return modal;
}

Form* Form::get_modal_form() {
    return modal_form_ref();
}

// The argument is ignored: every registered form gets the message. SendMessageW waits for the
// handler, which may destroy other forms, hence the copy and the fresh lookup.
void broadcast_sip_change(Form*) {
    for (Form* form : std::vector<Form*>(registry())) {
        auto& now = registry();
        if (std::find(now.begin(), now.end(), form) != now.end())
            SendMessageW(form->window()->window(), WM_SETTINGCHANGE, 224, 0);
    }
}
