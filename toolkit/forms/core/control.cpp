/*
 * Gives a control its skin properties, its state and its link to the container. Construction loads
 * the properties and then registers, and destruction unregisters. Property lookups go through one
 * helper that picks the skin entry from the scope or returns the fallback. Visibility and enabled
 * state combine the control's own flag with the container's, and changes are reported when that
 * combined state changes. Redraws and timers go through the container's form and are skipped when
 * there is none.
 */
#include "toolkit/forms/core/control.h"

#include "toolkit/base/skin/properties.h"
#include "toolkit/forms/core/name_table.h"
#include "toolkit/forms/form/form.h"

Control::Control(Container* container, const std::wstring& id, SkinScope scope)
    : scope_(scope), container_(container) {
    // A kind is found by name alone and leaves the id empty, so such controls cannot be found by
    // id and do not clash as duplicates.
    if (scope == SCOPE_KIND)
        name_ = id;
    else
        id_ = id;
    // Loaded before registering, because registration sorts by the z-order and lays out from the
    // design rectangle and anchors read here. During construction these calls reach the base
    // versions of virtual methods, so a derived class must load its own properties itself.
    load_properties();
    container_->register_control(this);
}

Control::~Control() {
    if (container_)
        container_->unregister_control(this);
}

OwnerInterface* Control::next_owner() const {
    return container_;
}

void Control::set_zorder(int32_t zorder) {
    zorder_ = zorder;
    // The list is sorted by this value, so it must be sorted again at once for painting and hit
    // testing to agree with it.
    container_->resort();
}

void Control::set_want_focus(bool want) {
    want_focus_ = want;
    if (!want_focus() && container_->focused() == this)
        container_->tab_to_next(true);
}

void Control::paint(Canvas& canvas) {
    // The focus picture shows only while the container is active.
    if (container_->is_focused(this))
        focus_.draw(canvas, position_, size_);
}

bool Control::hit_test(Point p) const {
    // The far edges are excluded, so adjacent controls do not both claim a point: position 10 with
    // size 20 covers 10 to 29. The 64-bit sums cannot overflow.
    return int64_t{p.x} >= position_.x && int64_t{p.y} >= position_.y &&
           int64_t{p.x} < int64_t{position_.x} + size_.x &&
           int64_t{p.y} < int64_t{position_.y} + size_.y;
}

void Control::on_timer_message(uint32_t timer_id) {
    // Zero means that no timer is running, so it must not match a message.
    if (timer_id_ != 0 && timer_id == timer_id_)
        on_timer();
}

void Control::set_rect(Point position, Point size) {
    if (position == position_ && size == size_)
        return;
    // Called before and after the change, so the form is given both the area left behind and the
    // new one.
    invalidate();
    position_ = position;
    size_ = size;
    invalidate();
}

void Control::load_properties() {
    if (scope_ == SCOPE_NONE)
        return;
    cursor_ = get_cursor_property(L"Cursor", Cursor());
    int32_t anchor = MIN_SIDE;
    // A missing or unreadable anchor falls back to MIN_SIDE, whatever the parser left in the
    // variable.
    anchor_x_ = parse_anchor(get_text(L"AnchorX", L""), anchor) ? anchor : MIN_SIDE;
    anchor = MIN_SIDE;
    anchor_y_ = parse_anchor(get_text(L"AnchorY", L""), anchor) ? anchor : MIN_SIDE;
    focus_ = get_picture(L"Focus", Picture());
    tab_order_ = get_int(L"TabOrder", 0);
    design_position_ = get_point(L"Position", Point{});
    design_size_ = get_point(L"Size", Point{});
    // The present state is the fallback here and for the other flags and the z-order, so a reload
    // keeps what code has set when the skin has no entry. Position, size and tab order fall back
    // to zero instead.
    set_visible(get_int(L"Visible", visible_ ? 1 : 0) != 0);
    set_enabled(get_int(L"Enabled", enabled_ ? 1 : 0) != 0);
    gestures_ = get_int(L"Gestures", gestures_ ? 1 : 0) != 0;
    // Written directly rather than through set_zorder, which would sort the container for each
    // control; registration or the container's reload puts the order right.
    zorder_ = get_int(L"ZOrder", zorder_);
    set_want_focus(get_int(L"WantFocus", want_focus_ ? 1 : 0) != 0);
}

// Yields the pair of names that the skin is asked for. A kind has an empty form name; otherwise
// the pair is the container's section and the control's id. False means that there is nothing to
// ask and the fallback applies.
bool Control::entry(std::wstring& form, std::wstring& control) const {
    if (scope_ == SCOPE_NONE || !container_->properties())
        return false;
    if (scope_ == SCOPE_KIND) {
        form.clear();
        control = name_;
    } else {
        form = container_->section();
        control = id_;
    }
    return true;
}

// One skin property of the control's entry through the skin's getter, or the fallback in the
// scope without a skin.
template <class R, class F>
R Control::property(R (Properties::*getter)(const std::wstring&, const std::wstring&,
                                            const std::wstring&, F),
                    const std::wstring& name, F fallback) const {
    std::wstring form, control;
    return entry(form, control) ? (get_properties()->*getter)(form, control, name, fallback)
                                : R(fallback);
}

uint32_t Control::get_color(const std::wstring& name, uint32_t fallback) const {
    return property(&Properties::get_color, name, fallback);
}
std::wstring Control::get_text(const std::wstring& name, const std::wstring& fallback) const {
    // The types are spelled out because deduction would find a reference type in the getter and a
    // plain string in the fallback, and fail. The picture, font and cursor getters need the same.
    return property<std::wstring, const std::wstring&>(&Properties::get_text, name, fallback);
}
int32_t Control::get_scaled_int(const std::wstring& name, int32_t fallback) const {
    return property(&Properties::get_scaled_int, name, fallback);
}
int32_t Control::get_int(const std::wstring& name, int32_t fallback) const {
    return property(&Properties::get_int, name, fallback);
}
Point Control::get_point(const std::wstring& name, Point fallback) const {
    return property(&Properties::get_point, name, fallback);
}
Picture Control::get_picture(const std::wstring& name, const Picture& fallback) const {
    return property<Picture, const Picture&>(&Properties::get_picture, name, fallback);
}
Font Control::get_font(const std::wstring& name, const Font& fallback) const {
    return property<Font, const Font&>(&Properties::get_font, name, fallback);
}
Cursor Control::get_cursor_property(const std::wstring& name, const Cursor& fallback) const {
    return property<Cursor, const Cursor&>(&Properties::get_cursor, name, fallback);
}
std::wstring Control::translate(const std::wstring& key, const std::wstring& fallback) const {
    Properties* skin = get_properties();
    return skin ? skin->translate(key, fallback) : fallback;
}
std::wstring Control::translate_text(const std::wstring& key) const {
    Properties* skin = get_properties();
    // Without a skin the key itself serves as the text.
    return skin ? skin->translate_text(key) : key;
}

Form* Control::get_form() const {
    return container_->host_form();
}

Properties* Control::get_properties() const {
    return container_->properties();
}

bool Control::is_hover() const {
    return container_->hover() == this;
}

bool Control::is_focused() const {
    return container_->is_focused(this);
}

void Control::set_focus() {
    container_->set_focus(this);
    container_->request_focus();
}

bool Control::is_visible() const {
    return visible_ && container_->is_visible();
}

bool Control::is_enabled() const {
    return enabled_ && container_->is_enabled();
}

void Control::set_visible(bool visible) {
    // The combined state is compared, so a change inside a hidden container notifies nobody; the
    // container tells the control when it is shown itself.
    bool before = is_visible();
    visible_ = visible;
    if (is_visible() != before) {
        on_visible_changed(is_visible());
        // invalidate returns early for a hidden control, so the form is called directly to cover
        // the case of hiding.
        if (Form* form = get_form())
            form->set_bounds(position_, size_);
    }
    // Runs after the flag is cleared, so the control is no longer a candidate when the focus moves
    // on.
    if (!visible && container_->focused() == this)
        container_->tab_to_next(true);
}

void Control::set_enabled(bool enabled) {
    bool before = is_enabled();
    enabled_ = enabled;
    // As with visibility, a change masked by a disabled container is not reported now.
    if (is_enabled() != before) {
        on_enabled_changed(is_enabled());
        invalidate();
    }
    if (!enabled && container_->focused() == this)
        container_->tab_to_next(true);
}

void Control::invalidate() {
    if (!is_visible())
        return;
    if (Form* form = get_form())
        form->set_bounds(position_, size_);
}

void Control::start_timer(double seconds) {
    Form* form = get_form();
    if (!form)
        return;
    // The previous timer is ended first, so a control has at most one and restarting it begins a
    // new interval.
    form->kill_timer(timer_id_);
    timer_id_ = form->set_timer(seconds);
}

void Control::stop_timer() {
    if (timer_id_ == 0)
        return;
    if (Form* form = get_form())
        form->kill_timer(timer_id_);
    // Cleared even without a form, so a late message with the old id is ignored.
    timer_id_ = 0;
}

void Control::set_design_rect(Point position, Point size) {
    design_position_ = position;
    design_size_ = size;
    // The actual rectangle comes from the design one through the anchors, so setting it takes a
    // layout, which covers all controls of the container.
    container_->relayout();
}

bool Control::key_state(KeyCode key) const {
    return Form::key_state(key);
}
