// The toolkit's top-level screen: a container of the controls of one skin form, shown in a
// native window of its own, placed by its start position, run modally, listed in a process-wide
// registry.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "toolkit/base/font/font.h"
#include "toolkit/base/picture/picture.h"
#include "toolkit/base/screen/workarea.h"
#include "toolkit/forms/core/container.h"
#include "toolkit/forms/menus/menu_provider.h"

class FormWindow;

class Form : public Container {
  public:
    // Takes the given window.
    Form(Form* owner, FormWindow* window, Properties* skin, const std::wstring& id,
         OwnerInterface* listener);
    // Creates its own window under the owner's.
    Form(Form* owner, Properties* skin, const std::wstring& id, OwnerInterface* listener);
    ~Form() override;

    void reload() override;
    virtual bool can_close() { return true; }
    virtual void activate(const std::wstring& text);
    virtual void on_picture_failed_to_load(const Picture& picture);

    void apply_skin();
    void place();
    // After the screen changed: the skin chooses its variant for the new screen, and when that
    // is another variant of this form the form takes it (as a form made now would).
    void follow_screen();
    void do_modal();
    void close();
    void register_menu_main(Control* control);
    void unregister_menu_main(Control* control);
    void reinstall_menu();
    void message_box(const std::wstring& caption, const std::wstring& text);
    void show(bool visible);
    bool is_visible() const;
    void set_sip(bool up);
    Point get_size() const { return size(); }
    Point get_window_rect() const;
    void set_bounds(Point origin, Point size);
    void invalidate_all();
    uint32_t set_timer(double seconds);
    void kill_timer(uint32_t id);

    static bool key_state(KeyCode key);
    static WorkArea get_workarea(bool consider_input_panel) {
        return ::get_workarea(consider_input_panel);
    }
    static const std::vector<Form*>& get_forms();
    static Form* get_modal_form();

    FormWindow* window() const { return window_.get(); }
    Form* owner() const { return owner_; }
    Control* menu_main() const { return menu_main_; }
    MenuProviderList& menu_providers() { return providers_; }
    const Picture& background() const { return background_; }
    int32_t start_position() const { return start_position_; }
    bool is_modal() const { return modal_; }
    bool not_placed() const { return not_placed_; }

  private:
    void construct();
    void run_modal_loop();
    static Form*& modal_form_ref();

    std::unique_ptr<FormWindow> window_;
    Font font_;
    bool not_placed_ = true;
    MenuProviderList providers_;
    bool modal_ = false;
    Form* owner_;
    Control* menu_main_ = nullptr;
    Picture background_;
    int32_t start_position_ = 0;
    uint32_t variant_ = 0; // the skin's variant of this form that it was last skinned with
};

// The skin's variant of the form's section chosen now (0 without a skin section or variant).
uint32_t skin_variant(Form& form);

// Tells every registered form's window that the input panel changed, so each places itself
// again.
void broadcast_sip_change(Form* form);
