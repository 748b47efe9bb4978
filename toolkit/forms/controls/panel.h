// A control that carries a container of its own, filled from a skin section, so that a group
// of controls is placed, painted and given input as one control.
#pragma once

#include <memory>

#include "toolkit/forms/core/control.h"

// Input is forwarded to inner_ with its points unchanged, which works because set_rect gives the
// panel and the container the same position and size. A derived class may keep controls of this
// container as plain members: they are destroyed before ~ControlPanel releases the container.
class ControlPanel : public Control {
  public:
    // The inner controls read their skin from `skin`, or from the container's when null.
    ControlPanel(Container* container, const std::wstring& id, SkinScope scope,
                 Properties* skin = nullptr);
    ~ControlPanel() override;

    void request_focus() override { set_focus(); }
    bool take_native_focus() override { return inner_->take_native_focus(); }
    void on_focus_gained() override;
    void on_focus_lost() override;
    void on_visible_changed(bool visible) override { inner_->set_visible(visible); }
    bool gestures(Point p) const override { return inner_->gestures_at(p); }
    void on_enabled_changed(bool enabled) override { inner_->set_enabled(enabled); }
    void paint(Canvas& canvas) override;
    bool hit_test(Point p) const override;
    void on_pointer_move(Point p) override { inner_->pointer_move(p); }
    // A leave carries no point, so the hover is set to null directly instead of through another
    // pointer_move.
    void on_pointer_leave() override { inner_->set_hover(nullptr); }
    void on_pen_down(Point p, uint32_t flags) override { inner_->pen_down(p, flags); }
    void on_pen_up(Point p, uint32_t flags) override { inner_->pen_up(p, flags); }
    void on_context_down(Point p, uint32_t flags) override { inner_->context_down(p, flags); }
    void on_context_up(Point p, uint32_t flags) override { inner_->context_up(p, flags); }
    void on_button1_down(Point p, uint32_t flags) override { inner_->button1_down(p, flags); }
    void on_button1_up(Point p, uint32_t flags) override { inner_->button1_up(p, flags); }
    void on_scroll_step(Point p, int32_t steps) override { inner_->scroll_step(p, steps); }
    // Unlike a key, text the inner container declines is not offered to Control afterwards.
    bool on_text(const std::wstring& text) override { return inner_->on_text(text); }
    bool on_key_down(KeyCode key) override;
    bool on_key_up(KeyCode key) override;
    void on_timer_message(uint32_t timer_id) override;
    void set_rect(Point position, Point size) override;
    Point get_preferred_size() const override;
    void load_properties() override;
    // The panel keeps ownership: the pointer is valid from the end of this class's constructor
    // until its destructor, so derived constructors can already build controls in it.
    Container* get_panel_container() override { return inner_.get(); }

    const Picture& background() const { return background_; }
    const std::wstring& form_template() const { return template_; }

  protected:
    Container& inner() const { return *inner_; }

  private:
    void read_background();

    // Must stay declared before inner_: members are initialised in declaration order, and the
    // constructor passes this text to the container it creates.
    std::wstring template_;
    std::unique_ptr<Container> inner_;
    Picture background_;
};
