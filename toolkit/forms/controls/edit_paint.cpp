// Painting the edit: background, scrolling, the selection block with the caret, the text.
#include <algorithm>

#include "toolkit/forms/controls/edit.h"

namespace {
constexpr int kLeft = 0, kCentre = 1, kRight = 2;
} // namespace

void ControlEdit::paint(Canvas& canvas) {
    if (!drawn())
        return;
    look_picture().draw(canvas, position(), size());
    const Font& font = look_font();
    prefix_widths_.resize(text_.size());
    // Each prefix is measured as a whole rather than summed from single characters, whose widths
    // needn't add up; entry i covers i + 1 characters.
    for (size_t i = 0; i < text_.size(); ++i)
        prefix_widths_[i] = font.text_extent(text_.substr(0, i + 1)).x;
    Point origin = inner_origin();
    Point box = inner_size();
    // This settles scroll_, which both drawing steps below use.
    scroll_caret_into_view(box.x);
    bool caret_shown = !dragging_ && caret_on() && is_focused();
    draw_selection(canvas, origin, box, caret_shown);
    draw_text(canvas, origin, box);
    Control::paint(canvas);
}

// scroll_ is zero or negative and shifts the text left; room for the caret is kept free at the
// right end. With 100 available, a caret at 130 and scroll_ at 0, scroll_ becomes -30.
void ControlEdit::scroll_caret_into_view(int32_t inner_width) {
    int32_t full = prefix_width(static_cast<int32_t>(text_.size()));
    int32_t pre = prefix_width(caret_);
    int32_t avail = inner_width - caret_width_;
    // Text that got shorter is pulled back to the right, so no gap stays behind it: 150 wide at
    // -80 with 100 available goes to -50. For text that fits, this gives a value above 0, which is
    // reset below.
    if (scroll_ + full < avail)
        scroll_ = avail - full;
    if (scroll_ > 0)
        scroll_ = 0;
    int32_t c = scroll_ + pre;
    if (c < 0)
        scroll_ -= c;
    if (c > avail)
        scroll_ += avail - c;
    // A box narrower than the caret would push the text right of its start otherwise.
    scroll_ = std::min(scroll_, 0);
}

void ControlEdit::draw_selection(Canvas& canvas, Point origin, Point box, bool caret_shown) const {
    int32_t length = static_cast<int32_t>(text_.size());
    int32_t anchor = std::clamp(anchor_, 0, length), caret = std::clamp(caret_, 0, length);
    int32_t a = prefix_width(std::min(anchor, caret));
    int32_t b = prefix_width(std::max(anchor, caret));
    // The caret is drawn as part of the block, on the side where it stands. With a selection from
    // 20 to 50 and a caret 2 wide, the block runs to 52 or starts at 22; with nothing selected
    // only the caret's width is left.
    if (caret_shown) {
        if (caret >= anchor)
            b += caret_width_;
        else
            a += caret_width_;
    }
    int64_t left = std::max<int64_t>(int64_t{origin.x} + scroll_ + a, origin.x);
    int64_t right = std::min<int64_t>(int64_t{origin.x} + scroll_ + b, int64_t{origin.x} + box.x);
    if (right > left)
        pictures_[4].draw(canvas, {static_cast<int32_t>(left), origin.y},
                          {static_cast<int32_t>(right - left), box.y});
}

// The text is split at the caret: the part before it is aligned right so that it ends at caret_x,
// and the part after it starts there. With "abcdef", anchor 2 and caret 4, "cd" ends at the caret
// and "ab" is drawn in a box narrower by the width of "cd".
void ControlEdit::draw_text(Canvas& canvas, Point origin, Point box) const {
    const Font& font = look_font();
    Rgb colour = look_colour();
    Rgb selected = colours_[3];
    int32_t length = static_cast<int32_t>(text_.size());
    int32_t anchor = std::clamp(anchor_, 0, length), caret = std::clamp(caret_, 0, length);
    int32_t caret_x = origin.x + scroll_ + prefix_width(caret);
    int32_t right = origin.x + box.x;
    Point before_size{std::max(0, caret_x - origin.x), box.y};
    Point after_size{std::max(0, right - caret_x), box.y};
    std::wstring before = text_.substr(0, caret), after = text_.substr(caret);
    if (anchor < caret) {
        int32_t width = prefix_width(caret) - prefix_width(anchor);
        font.draw_text(canvas, selected, text_.substr(anchor, caret - anchor), origin, before_size,
                       kRight, kCentre);
        if (before_size.x > width)
            font.draw_text(canvas, colour, text_.substr(0, anchor), origin,
                           {before_size.x - width, box.y}, kRight, kCentre);
    } else {
        font.draw_text(canvas, colour, before, origin, before_size, kRight, kCentre);
    }
    if (anchor > caret) {
        int32_t width = prefix_width(anchor) - prefix_width(caret);
        font.draw_text(canvas, selected, text_.substr(caret, anchor - caret), {caret_x, origin.y},
                       after_size, kLeft, kCentre);
        if (after_size.x > width)
            font.draw_text(canvas, colour, text_.substr(anchor), {caret_x + width, origin.y},
                           {after_size.x - width, box.y}, kLeft, kCentre);
    } else {
        font.draw_text(canvas, colour, after, {caret_x, origin.y}, after_size, kLeft, kCentre);
    }
}
