/*
 * Holds a text field's text, selection and caret blink, and chooses its picture, font and colour
 * by state. load_looks() reads the skin, then makes a new object behind the edit and hands it the
 * current state; later setters and focus events pass their changes on to it. Drawing and pen input
 * rest on index_at() and prefix_width(), which translate between pixels and characters through
 * prefix_widths_, the running text widths.
 */
#include "toolkit/forms/controls/edit.h"

#include <algorithm>

#include "toolkit/forms/controls/look.h"
#include "toolkit/forms/core/wide_math.h"
#include "toolkit/forms/form/form.h"

namespace {
// These index pictures_ and the next enum indexes colours_. A highlighted edit has a picture of
// its own but shares the normal font and colour.
enum { PIC_NORMAL, PIC_HIGHLIGHTED, PIC_DISABLED, PIC_READONLY, PIC_SELECTION };
enum { COLOUR_NORMAL, COLOUR_DISABLED, COLOUR_READONLY, COLOUR_SELECTION };
} // namespace

std::unique_ptr<ControlEditImpl> ControlEditImpl::create(ControlEdit&) {
    return std::make_unique<ControlEditImpl>(true);
}

ControlEdit::ControlEdit(Container* container, const std::wstring& id, SkinScope scope)
    : Control(container, id, scope) {
    // Read before load_looks(), which passes text_ to the new object. It is read only here, so
    // reloading the skin keeps what the user typed.
    text_ = get_text(L"Text", L"");
    start_timer(0.05);
    // While the base constructor runs, a virtual call cannot reach this class's load_properties(),
    // so the looks are loaded here.
    load_looks();
    refresh_rect();
}

ControlEdit::~ControlEdit() = default;

void ControlEdit::load_properties() {
    Control::load_properties();
    load_looks();
}

void ControlEdit::load_looks() {
    impl_.reset();
    border_min_ = get_point(L"BorderMin", Point{});
    border_max_ = get_point(L"BorderMax", border_min_);
    input_mode_ = get_text(L"InputMode", input_mode_);
    caret_width_ = 1;
    Picture& normal = pictures_[PIC_NORMAL] = get_picture(L"Normal", Picture());
    pictures_[PIC_HIGHLIGHTED] = get_picture(L"Highlighted", normal);
    pictures_[PIC_DISABLED] = get_picture(L"Disabled", normal);
    // The fallbacks form a chain: a skin without Readonly shows Disabled, and one without that
    // shows Normal. Fonts and colours follow the same chain.
    pictures_[PIC_READONLY] = get_picture(L"Readonly", pictures_[PIC_DISABLED]);
    pictures_[PIC_SELECTION] = get_picture(L"Selection", Picture());
    fonts_[0] = get_font(L"Normal", Font());
    fonts_[1] = get_font(L"Disabled", fonts_[0]);
    fonts_[2] = get_font(L"Readonly", fonts_[1]);
    uint32_t normal_colour = get_color(L"Normal", 0);
    uint32_t disabled_colour = get_color(L"Disabled", normal_colour);
    colours_[COLOUR_NORMAL] = rgb_of(normal_colour);
    colours_[COLOUR_DISABLED] = rgb_of(disabled_colour);
    colours_[COLOUR_READONLY] = rgb_of(get_color(L"Readonly", disabled_colour));
    colours_[COLOUR_SELECTION] = rgb_of(get_color(L"Selection", normal_colour));
    // The present state is the default, so a reload leaves set_readonly()'s choice alone unless
    // the skin names a value.
    readonly_ = get_int(L"Readonly", readonly_ ? 1 : 0) != 0;
    // The new object knows nothing of earlier calls, so place, input mode, read-only state, text
    // and visibility are all told again.
    impl_ = ControlEditImpl::create(*this);
    impl_->set_rect(position(), size());
    impl_->set_input_mode(input_mode_);
    impl_->set_readonly(readonly_);
    impl_->set_text(text_);
    impl_->set_visible(is_visible());
}

void ControlEdit::set_text(const std::wstring& text) {
    if (text == text_)
        return;
    // Anchor 0 and caret at the end select the whole old text, 0 to 3 for "abc", so the
    // replacement swaps all of it.
    anchor_ = 0;
    caret_ = static_cast<int32_t>(text_.size());
    replace_selection(text);
    // Passes on what the edit holds after the replacement, not the argument.
    if (impl_)
        impl_->set_text(text_);
}

void ControlEdit::set_selection(int32_t anchor, int32_t caret) {
    anchor_ = anchor;
    caret_ = caret;
    if (impl_)
        impl_->set_selection(anchor, caret);
    invalidate();
}

void ControlEdit::set_readonly(bool readonly) {
    if (readonly != readonly_) {
        readonly_ = readonly;
        invalidate();
    }
    if (impl_)
        impl_->set_readonly(readonly);
}

void ControlEdit::set_input_mode(const std::wstring& mode) {
    if (mode == input_mode_)
        return;
    input_mode_ = mode;
    if (impl_)
        impl_->set_input_mode(mode);
}

void ControlEdit::raise_change() {
    on_change(this, 0);
}

void ControlEdit::raise_click(bool, Point point) {
    on_click(this, point);
}

bool ControlEdit::take_native_focus() {
    return impl_ && impl_->take_focus();
}

void ControlEdit::on_focus_gained() {
    // An edit that cannot be typed into does not ask for the input panel.
    if (is_enabled() && !readonly_ && get_form())
        get_form()->set_sip(true);
    invalidate();
    if (impl_)
        impl_->focus_gained();
}

void ControlEdit::on_focus_lost() {
    // Drops the selection and restarts the blink at 0, so the caret is on when the focus returns.
    anchor_ = caret_ = blink_ = 0;
    // Sent without the test made on gaining focus, since the edit may have become disabled or
    // read-only in between.
    if (get_form())
        get_form()->set_sip(false);
    invalidate();
    if (impl_)
        impl_->focus_lost();
}

void ControlEdit::on_visible_changed(bool visible) {
    if (impl_)
        impl_->set_visible(visible);
    Control::on_visible_changed(visible);
}

void ControlEdit::set_rect(Point position, Point size) {
    if (impl_)
        impl_->set_rect(position, size);
    Control::set_rect(position, size);
}

void ControlEdit::on_timer() {
    if (!drawn() || !is_focused())
        return;
    bool was_on = caret_on();
    // Runs from 0 to 9 with the caret on below 5, so a repaint is needed only at the steps from 4
    // to 5 and from 9 to 0.
    blink_ = (blink_ + 1) % kBlinkPeriod;
    if (caret_on() != was_on)
        invalidate();
}

ControlEdit::LookIndex ControlEdit::current_look() const {
    // Read-only wins over disabled, and hovering counts only for an edit that is neither.
    if (readonly_)
        return LOOK_READONLY;
    if (!is_enabled())
        return LOOK_DISABLED;
    return is_hover() ? LOOK_HIGHLIGHTED : LOOK_NORMAL;
}

const Picture& ControlEdit::look_picture() const {
    switch (current_look()) {
    case LOOK_READONLY:
        return pictures_[PIC_READONLY];
    case LOOK_DISABLED:
        return pictures_[PIC_DISABLED];
    case LOOK_HIGHLIGHTED:
        return pictures_[PIC_HIGHLIGHTED];
    default:
        return pictures_[PIC_NORMAL];
    }
}

const Font& ControlEdit::look_font() const {
    LookIndex look = current_look();
    return fonts_[look == LOOK_READONLY ? 2 : look == LOOK_DISABLED ? 1 : 0];
}

Rgb ControlEdit::look_colour() const {
    LookIndex look = current_look();
    return colours_[look == LOOK_READONLY   ? COLOUR_READONLY
                    : look == LOOK_DISABLED ? COLOUR_DISABLED
                                            : COLOUR_NORMAL];
}

bool ControlEdit::hit_test(Point p) const {
    if (!drawn())
        return false;
    const Picture& picture = look_picture();
    return !picture.is_empty() && !picture.hit_test(p, position(), size());
}

int32_t ControlEdit::prefix_width(int32_t count) const {
    if (count <= 0 || prefix_widths_.empty())
        return 0;
    // A count beyond the measured text gives the full width: with widths 5, 12, 20, both 3 and 9
    // return 20.
    size_t i = std::min(static_cast<size_t>(count), prefix_widths_.size());
    return prefix_widths_[i - 1];
}

// Finds the gap between characters nearest to the point, from 0 before the text to its length
// after it; a point left of the text gives 0.
int32_t ControlEdit::index_at(Point p) const {
    int64_t x = int64_t{p.x} - border_min_.x - position().x - scroll_;
    if (x < 0)
        return 0;
    size_t n = std::min(text_.size(), prefix_widths_.size());
    for (size_t i = 0; i < n; ++i) {
        int64_t before = i == 0 ? 0 : prefix_widths_[i - 1];
        // Compares with the middle of each character. With widths 6, 14, 20, x = 9 is past 3 but
        // before (14 + 6) / 2 = 10 and gives 1, x = 11 gives 2 and x = 25 gives 3.
        if (x < (prefix_widths_[i] + before) / 2)
            return static_cast<int32_t>(i);
    }
    return static_cast<int32_t>(n);
}

Point ControlEdit::inner_origin() const {
    return add_clamped(position(), border_min_);
}

// Takes off both borders: 100 x 24 with borders (3, 2) and (5, 2) leaves 92 x 20.
Point ControlEdit::inner_size() const {
    return sub_clamped(sub_clamped(size(), border_min_), border_max_);
}
