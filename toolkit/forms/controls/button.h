// Push buttons with four looks, a text and an action object.
#pragma once

#include <array>
#include <memory>

#include "toolkit/forms/controls/button_action.h"
#include "toolkit/forms/controls/look.h"
#include "toolkit/forms/core/control.h"

class ControlButton : public Control {
  public:
    // The values index looks_ and follow the order of the names in read_button_properties(), so
    // the two must change together.
    enum LookIndex { NORMAL = 0, PRESSED = 1, HIGHLIGHTED = 2, DISABLED = 3 };

    ControlButton(Container* container, const std::wstring& id, SkinScope scope);
    ~ControlButton() override;

    void on_command(const std::wstring& id) override;
    bool want_focus() const override;
    void on_focus_lost() override;
    void on_visible_changed(bool visible) override;
    void on_enabled_changed(bool enabled) override;
    void paint(Canvas& canvas) override;
    bool hit_test(Point p) const override;
    void on_pointer_move(Point p) override;
    void on_pen_down(Point p, uint32_t flags) override;
    void on_pen_up(Point p, uint32_t flags) override;
    bool on_key_down(KeyCode key) override;
    bool on_key_up(KeyCode key) override;
    Point get_preferred_size() const override { return design_size(); }
    void reload() override;

    virtual void set_text(const std::wstring& text);
    virtual void click(Point p);
    virtual int reserved() { return 0; }

    void click_at_centre();
    void set_held(bool held);
    // Pressed by any of three independent sources. A release clicks only if this turns from true
    // to false, so pen and Enter held together give one click, at the later release.
    bool is_pressed() const { return pen_pressed_ || key_pressed_ || held_; }
    const std::wstring& text() const { return text_; }
    int32_t action() const { return action_; }
    ControlButtonImpl* impl() const { return impl_.get(); }
    const std::array<Look, 4>& looks() const { return looks_; }
    // The look in force now.
    LookIndex current_look() const;

  protected:
    void read_button_properties();
    // Replaces and destroys the previous action object; null leaves the button undrawn and unable
    // to take focus.
    void set_impl(std::unique_ptr<ControlButtonImpl> impl) { impl_ = std::move(impl); }
    bool painted() const { return impl_ && impl_->painted(); }

  private:
    Point border_min_;
    Point border_max_;
    // Owned here, while the object keeps a plain pointer back to the button. It is destroyed after
    // looks_ and text_, which are declared later, so its destructor must not read them.
    std::unique_ptr<ControlButtonImpl> impl_;
    int32_t action_ = ACTION_NOTHING;
    std::array<Look, 4> looks_;
    // 0, 1 or 2 for left, centre or right; valign_ counts the same way from top to bottom.
    int32_t halign_ = 1;
    int32_t valign_ = 1;
    bool pen_pressed_ = false;
    // Losing the focus clears this without a click, so the Enter release that follows does nothing
    // by itself.
    bool key_pressed_ = false;
    bool held_ = false;
    std::wstring text_;
};

// The button the skin's automatic children and the program's forms create: its action object
// follows its "Action" property.
class ControlAutoButton : public ControlButton {
  public:
    ControlAutoButton(Container* container, const std::wstring& id, SkinScope scope);
    void reload() override;
};
