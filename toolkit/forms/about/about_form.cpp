/*
 * Fills the About controls and answers their clicks. AboutContent does the work for any container,
 * so the form here and a tabbed page can share it. A portal name read from a text file becomes the
 * prefix of the skin dictionary keys for the logo pictures and the logo link; it is read once,
 * before the logo is chosen, and used again on clicks.
 */
#include "toolkit/forms/about/about_form.h"

#include "platform/kernel/kernel.h"
#include "platform/shell/execute.h"
#include "toolkit/base/dictionary/dictionary.h"
#include "toolkit/base/log/log_stream.h"
#include "toolkit/base/skin/properties.h"
#include "toolkit/forms/controls/button.h"
#include "toolkit/forms/controls/frame.h"
#include "toolkit/forms/controls/picture_button.h"
#include "toolkit/forms/menus/control_menu_main.h"

namespace {

std::wstring portal_name() {
    Dictionary portal(L"%app_path%/portal.txt");
    std::wstring none;
    // Returned by value, so the text is copied before the dictionary and the fallback string are
    // destroyed.
    return *portal.lookup(L"Portal", &none);
}

Picture load_logo(const std::wstring& name, const char* which) {
    Picture picture = Picture::load(L"%app_path%/fun", name, true);
    Point size = picture.natural_size();
    log_stream() << "picture " << which << " = '" << size.x << "," << size.y << "'\n";
    return picture;
}

bool fits(Point size, Point room) {
    return size.x <= room.x && size.y <= room.y;
}

} // namespace

// The container receives the controls, while the form is kept to reach the skin. The controls must
// exist before the body runs, since choosing the logo measures and may hide them.
AboutContent::AboutContent(Form* form, Container* container, const std::wstring& product_text)
    : form_(form),
      product_(std::make_unique<ControlFrame>(container, L"frmProduct", SCOPE_SECTION)),
      logo_(std::make_unique<ControlPictureButton>(container, L"frmLOGO", SCOPE_SECTION)),
      logo_button_(std::make_unique<ControlAutoButton>(container, L"btnLOGO", SCOPE_SECTION)),
      maker_button_(std::make_unique<ControlAutoButton>(container, L"btnZirk", SCOPE_SECTION)) {
    product_->change_text(product_text);
    portal_ = portal_name();
    choose_logo();
}

AboutContent::~AboutContent() {
    maker_button_.reset();
    logo_button_.reset();
    logo_.reset();
    product_.reset();
}

// With portal name "Abc" the keys are "Abc_LOGO_S" and "Abc_LOGO_M". The small picture is the
// default and is not measured; the middle one replaces it only if it fits the logo control both
// ways, so 120 by 40 in a control of 100 by 50 keeps the small one. With no usable picture the
// link button is hidden too.
void AboutContent::choose_logo() {
    Properties* skin = form_->properties();
    Picture small = load_logo(skin->translate_text(portal_ + L"_LOGO_S"), "small");
    Picture middle = load_logo(skin->translate_text(portal_ + L"_LOGO_M"), "middle");
    Picture chosen = small;
    if (middle.is_valid() && !middle.is_empty() && fits(middle.natural_size(), logo_->size()))
        chosen = middle;
    if (chosen.is_empty() || !chosen.is_valid()) {
        logo_->set_visible(false);
        logo_button_->set_visible(false);
        return;
    }
    logo_->set_picture(chosen);
}

// Senders are compared by address, so a null sender or another control opens nothing.
void AboutContent::on_click(Control* sender) {
    Properties* skin = form_->properties();
    if (sender == logo_button_.get())
        open_url(skin->translate_text(portal_ + L"_LOGO_URL"));
    else if (sender == maker_button_.get())
        open_url(skin->translate_text(L"Zirk_URL"));
}

// The form is passed both as form and as container. The base class is built first, so the controls
// have a working form to attach to.
AboutForm::AboutForm(Form* owner, FormWindow* window, Properties* skin, const std::wstring& id,
                     const std::wstring& product_text)
    : Form(owner, window, skin, id, nullptr),
      content_(std::make_unique<AboutContent>(this, this, product_text)),
      menu_main_(std::make_unique<ControlMenuMain>(this, L"MenuMain", SCOPE_SECTION)) {}

// The controls live in this form, so they are released before the base class is destroyed.
AboutForm::~AboutForm() {
    menu_main_.reset();
    content_.reset();
}

void AboutForm::on_click(Control* sender, Point) {
    if (sender && sender->id() == L"btnOk")
        close();
    // Runs after close() as well, so close() must leave this object and its content alive.
    content_->on_click(sender);
}

// The structure starts zeroed, so the handle stays null if no process was reported. A value
// returned here is already closed: compare it, but do not wait on it or close it again.
HANDLE open_url(const std::wstring& url) {
    SHELLEXECUTEINFO info{};
    info.cbSize = kHandheldShellExecuteInfoSize;
    info.fMask = SEE_MASK_NOCLOSEPROCESS;
    info.lpVerb = L"open";
    info.lpFile = L"iexplore.exe";
    info.lpParameters = url.c_str();
    info.nShow = 1;
    ShellExecuteEx(&info);
    // The mask asks for the browser's process handle: it is not needed, so it is closed.
    if (info.hProcess)
        CloseHandle(info.hProcess);
    return info.hProcess;
}
