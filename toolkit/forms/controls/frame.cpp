/*
 * Draws a text inside borders over a background picture, on one line or wrapped to the frame's
 * width. Reading the properties, changing the text and, when wrapping is on, resizing all lead to
 * set_text, which splits the text into lines_ and computes text_size_; paint then draws from
 * lines_ without splitting again. The preferred size rests on text_size_, so the measuring has to
 * follow a change of font or borders. text_ keeps the whole text so that the lines can be rebuilt.
 */
#include "toolkit/forms/controls/frame.h"

#include <algorithm>

#include "toolkit/forms/controls/button_action.h"
#include "toolkit/forms/core/wide_math.h"

ControlFrame::ControlFrame(Container* container, const std::wstring& id, SkinScope scope)
    : Control(container, id, scope) {
    set_want_focus(false);
    read_frame_properties();
}

ControlFrame::~ControlFrame() = default;

void ControlFrame::read_frame_properties() {
    border_min_ = get_point(L"BorderMin", Point{});
    // Without a value of its own the far border takes the near one's size.
    border_max_ = get_point(L"BorderMax", border_min_);
    halign_ = 1;
    valign_ = 1;
    parse_halignment(get_text(L"HAlignment", L""), halign_);
    parse_valignment(get_text(L"VAlignment", L""), valign_);
    picture_ = get_picture(L"Normal", picture_);
    font_ = get_font(L"Normal", font_);
    colour_ = rgb_of(get_color(L"Normal", value_of(colour_)));
    text_ = get_text(L"Text", text_);
    wrap_ = get_int(L"Wrap", 0) != 0;
    auto_size_ = get_int(L"AutoSize", 0) != 0;
    ellipsis_ = get_int(L"Ellipsis", 0) != 0;
    // This comes last, because the wrap and the measuring use the borders, font and flags read
    // above. From the constructor it runs ControlFrame's own set_text, even for a derived class.
    set_text(text_);
}

void ControlFrame::reload() {
    Control::load_properties();
    read_frame_properties();
}

void ControlFrame::set_rect(Point position, Point size) {
    // Compared before Control::set_rect takes the new size.
    bool resized = size != this->size();
    Control::set_rect(position, size);
    // The wrap depends on the width.
    if (resized && wrap_)
        set_text(text_);
}

void ControlFrame::set_text(const std::wstring& text) {
    if (!wrap_) {
        lines_.assign(1, text);
    } else {
        int32_t available = clamp32(int64_t{size().x} - border_min_.x - border_max_.x);
        lines_ = wrap_text(text, available,
                           [this](const std::wstring& part) { return font_.text_extent(part).x; });
    }
    Point measured;
    // Two lines of 30 by 10 and 50 by 10 with borders of 4 all round give 58 by 28; without
    // auto_size_ only the borders count.
    if (auto_size_) {
        for (const std::wstring& line : lines_) {
            Point extent = font_.text_extent(line);
            measured.x = std::max(measured.x, extent.x);
            measured.y = clamp32(int64_t{measured.y} + extent.y);
        }
    }
    text_size_ = {clamp32(int64_t{measured.x} + border_min_.x + border_max_.x),
                  clamp32(int64_t{measured.y} + border_min_.y + border_max_.y)};
}

void ControlFrame::change_text(const std::wstring& text) {
    if (text == text_)
        return;
    text_ = text;
    set_text(text_);
    invalidate();
}

void ControlFrame::set_picture(const Picture& picture) {
    picture_ = picture;
    if (is_visible())
        invalidate();
}

void ControlFrame::set_colour(Rgb colour) {
    colour_ = colour;
    if (is_visible())
        invalidate();
}

void ControlFrame::paint(Canvas& canvas) {
    picture_.draw(canvas, position(), size());
    Point box_origin = add_clamped(position(), border_min_);
    Point box_size = sub_clamped(sub_clamped(size(), border_min_), border_max_);
    auto draw = [&](const std::wstring& line, Point origin, Point box, int vertical) {
        if (ellipsis_)
            font_.draw_text_ellipsis(canvas, colour_, line, origin, box, halign_, vertical);
        else
            font_.draw_text(canvas, colour_, line, origin, box, halign_, vertical);
    };
    if (lines_.size() == 1) {
        draw(lines_.front(), box_origin, box_size, valign_);
    } else {
        int64_t total = 0;
        for (const std::wstring& line : lines_)
            total += font_.text_extent(line).y;
        int64_t free = size().y - total;
        int64_t half = std::max<int64_t>(free / 2, 0);
        Point at = box_origin;
        // The block ends border_max_.y above the lower edge: in a height of 100, lines totalling
        // 60 and a border of 5 start at 35. Lines too tall for the frame start above its top here,
        // while the middle case stops at the box's top.
        if (valign_ == 2)
            at = {box_origin.x, clamp32(int64_t{position().y} + free - border_max_.y)};
        else if (valign_ != 0)
            at.y = clamp32(int64_t{at.y} + half);
        for (const std::wstring& line : lines_) {
            int32_t height = font_.text_extent(line).y;
            draw(line, at, {box_size.x, clamp32(int64_t{height} - border_min_.y - border_max_.y)},
                 1);
            at.y = clamp32(int64_t{at.y} + height);
        }
    }
    Control::paint(canvas);
}
