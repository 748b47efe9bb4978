/*
 * Turns pen, Enter and held changes into clicks and draws the button in the look that fits its
 * state. A click goes out when the last of these three press sources lets go, and click() runs the
 * action object before on_click. The action object also decides whether the button is drawn, can
 * be hit or may take focus, so without one the button does none of these. The skin's properties
 * are read first, because the action value among them chooses that object.
 */
#include "toolkit/forms/controls/button.h"

#include "toolkit/forms/core/wide_math.h"
#include "toolkit/forms/form/form.h"

ControlButton::ControlButton(Container* container, const std::wstring& id, SkinScope scope)
    : Control(container, id, scope) {
    read_button_properties();
}

ControlButton::~ControlButton() = default;

void ControlButton::read_button_properties() {
    border_min_ = get_point(L"BorderMin", Point{});
    border_max_ = get_point(L"BorderMax", border_min_);
    static const wchar_t* const names[4] = {L"Normal", L"Pressed", L"Highlighted", L"Disabled"};
    Look normal;
    normal.picture = get_picture(L"Normal", Picture());
    normal.font = get_font(L"Normal", Font());
    normal.colour = rgb_of(get_color(L"Normal", 0));
    looks_[NORMAL] = normal;
    // Each state falls back to Normal picture by picture, font by font and colour by colour, so a
    // skin may name only what differs.
    for (int i = 1; i < 4; ++i) {
        looks_[i].picture = get_picture(names[i], normal.picture);
        looks_[i].font = get_font(names[i], normal.font);
        looks_[i].colour = rgb_of(get_color(names[i], value_of(normal.colour)));
    }
    // The text is set without telling the action object; ControlAutoButton makes a new object
    // after each read, which picks the text up itself.
    text_ = get_text(L"Text", text_);
    halign_ = 1;
    valign_ = 1;
    parse_halignment(get_text(L"HAlignment", L""), halign_);
    parse_valignment(get_text(L"VAlignment", L""), valign_);
    parse_button_action(get_text(L"Action", L""), action_);
}

void ControlButton::reload() {
    Control::load_properties();
    read_button_properties();
}

void ControlButton::on_command(const std::wstring& id) {
    if (id == this->id())
        click_at_centre();
    else
        Control::on_command(id);
}

bool ControlButton::want_focus() const {
    return Control::want_focus() && impl_ && impl_->may_take_focus();
}

void ControlButton::on_focus_lost() {
    key_pressed_ = false;
    invalidate();
}

void ControlButton::on_visible_changed(bool visible) {
    if (impl_)
        impl_->on_visible_changed(visible);
}

void ControlButton::on_enabled_changed(bool enabled) {
    if (impl_)
        impl_->on_enabled_changed(enabled);
}

// The order is the priority: a disabled button with the pen on it still looks disabled, and a
// pressed one under the pointer looks pressed.
ControlButton::LookIndex ControlButton::current_look() const {
    if (!is_enabled())
        return DISABLED;
    if (is_pressed())
        return PRESSED;
    if (is_hover())
        return HIGHLIGHTED;
    return NORMAL;
}

void ControlButton::paint(Canvas& canvas) {
    if (!painted())
        return;
    const Look& look = looks_[current_look()];
    look.picture.draw(canvas, position(), size());
    // The text area loses both borders: a size of 100 x 20 with borders (4, 2) and (4, 2) leaves
    // 92 x 16.
    look.font.draw_text(canvas, look.colour, text_, add_clamped(position(), border_min_),
                        sub_clamped(sub_clamped(size(), border_min_), border_max_), halign_,
                        valign_);
    Control::paint(canvas);
}

bool ControlButton::hit_test(Point p) const {
    if (!painted() || !Control::hit_test(p))
        return false;
    const Picture& picture = looks_[current_look()].picture;
    return picture.is_empty() || !picture.hit_test(p, position(), size());
}

void ControlButton::on_pointer_move(Point p) {
    if (impl_)
        impl_->on_pen_move(p);
}

void ControlButton::on_pen_down(Point p, uint32_t) {
    pen_pressed_ = true;
    if (impl_)
        impl_->on_pen_down(p);
    invalidate();
}

void ControlButton::on_pen_up(Point p, uint32_t) {
    bool was_pressed = is_pressed();
    // Cleared before the tests below. If Enter or set_held still presses the button, no click goes
    // out yet; lifting the pen outside the button gives none at all.
    pen_pressed_ = false;
    if (was_pressed && !is_pressed() && hit_test(p) && is_enabled())
        click(p);
    if (impl_)
        impl_->on_pen_up(p);
    invalidate();
}

bool ControlButton::on_key_down(KeyCode key) {
    if (key != KEY_ENTER)
        return false;
    key_pressed_ = true;
    invalidate();
    return true;
}

bool ControlButton::on_key_up(KeyCode key) {
    if (key != KEY_ENTER)
        return false;
    bool was_pressed = is_pressed();
    key_pressed_ = false;
    // The focus may rest on a hidden or disabled button: Enter clicks only one a user can use.
    if (was_pressed && !is_pressed() && is_visible() && is_enabled())
        click_at_centre();
    invalidate();
    return true;
}

void ControlButton::set_text(const std::wstring& text) {
    if (text == text_)
        return;
    // Stored before the action object is told, because CaptionImpl reads the text back from the
    // button.
    text_ = text;
    if (impl_)
        impl_->on_text_changed();
    invalidate();
}

void ControlButton::click(Point p) {
    if (impl_)
        impl_->fire();
    on_click(this, p);
}

void ControlButton::click_at_centre() {
    auto half = [](int32_t from, int32_t length) {
        // The half is cut towards zero and added in 64 bits: position 10 and length 25 give 10 +
        // 12 = 22.
        return clamp32(int64_t{from} + static_cast<int64_t>(length * 0.5));
    };
    click({half(position().x, size().x), half(position().y, size().y)});
}

void ControlButton::set_held(bool held) {
    bool was_pressed = is_pressed();
    held_ = held;
    if (was_pressed && !is_pressed())
        click_at_centre();
    if (is_visible())
        invalidate();
}

ControlAutoButton::ControlAutoButton(Container* container, const std::wstring& id, SkinScope scope)
    : ControlButton(container, id, scope) {
    set_impl(make_button_impl(this, action()));
}

void ControlAutoButton::reload() {
    ControlButton::reload();
    // The old action object must go before the new one is made: a TitleOkImpl hides the shell's
    // button as it dies, which would undo the new one's show.
    set_impl(nullptr);
    set_impl(make_button_impl(this, action()));
}
