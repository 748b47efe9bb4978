/*
 * Joins one control to a container it owns: the control takes part in the outer form, while the
 * container, built from the section named by FormTemplate, holds the controls inside. Geometry and
 * timer messages go to both. Keys go to the inner container first and reach Control only when it
 * declines them. Painting runs from the background through the inner controls to Control's own
 * painting.
 */
#include "toolkit/forms/controls/panel.h"

ControlPanel::ControlPanel(Container* container, const std::wstring& id, SkinScope scope,
                           Properties* skin)
    : Control(container, id, scope), template_(get_text(L"FormTemplate", L"")),
      inner_(std::make_unique<Container>(container->host_form(),
                                         skin ? skin : container->properties(), template_,
                                         SCOPE_SECTION, this)) {
    // template_ and inner_ must exist before this call, since the template's section is asked for
    // its background through inner_.
    read_background();
    inner_->set_rect(position(), size());
    inner_->create_auto_children();
}

ControlPanel::~ControlPanel() {
    background_ = Picture();
    inner_.reset();
}

void ControlPanel::read_background() {
    background_ = get_picture(L"Background", Picture());
    // The template section's own background, when it names one, is the panel's.
    if (!template_.empty())
        background_ = inner_->get_picture(L"Background", background_);
}

void ControlPanel::load_properties() {
    Control::load_properties();
    read_background();
    template_ = get_text(L"FormTemplate", L"");
    inner_->set_section(template_);
    inner_->reload();
}

void ControlPanel::on_focus_gained() {
    invalidate();
    inner_->set_active(true);
}

void ControlPanel::on_focus_lost() {
    inner_->set_active(false);
    invalidate();
}

void ControlPanel::paint(Canvas& canvas) {
    background_.draw(canvas, position(), size());
    inner_->paint(canvas, position(), size());
    Control::paint(canvas);
}

bool ControlPanel::hit_test(Point p) const {
    // An inner control can claim a point whatever the panel's own test would say, so it is asked
    // first.
    if (inner_->hit_any(p))
        return true;
    return Control::hit_test(p) && !background_.hit_test(p, position(), size());
}

bool ControlPanel::on_key_down(KeyCode key) {
    return inner_->on_key_down(key) || Control::on_key_down(key);
}

bool ControlPanel::on_key_up(KeyCode key) {
    return inner_->on_key_up(key) || Control::on_key_up(key);
}

void ControlPanel::on_timer_message(uint32_t timer_id) {
    Control::on_timer_message(timer_id);
    inner_->on_timer(timer_id);
}

void ControlPanel::set_rect(Point position, Point size) {
    Control::set_rect(position, size);
    inner_->set_rect(position, size);
}

Point ControlPanel::get_preferred_size() const {
    return point_max(design_size(), inner_->content_extent());
}
