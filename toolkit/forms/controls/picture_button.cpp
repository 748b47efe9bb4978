/*
 * Draws a picture at its natural size, placed on each axis by an alignment read from the skin,
 * without calling the base class's paint.
 */
#include "toolkit/forms/controls/picture_button.h"

#include "toolkit/forms/core/wide_math.h"

ControlPictureButton::ControlPictureButton(Container* container, const std::wstring& id,
                                           SkinScope scope)
    : ControlAutoButton(container, id, scope) {
    read_picture_properties();
}

ControlPictureButton::~ControlPictureButton() = default;

void ControlPictureButton::read_picture_properties() {
    halign_ = 1;
    valign_ = 1;
    parse_halignment(get_text(L"PictureHAlignment", L""), halign_);
    parse_valignment(get_text(L"PictureVAlignment", L""), valign_);
    // The current picture is the fallback, so one given through set_picture survives a reload when
    // the skin names none.
    picture_ = get_picture(L"Picture", picture_);
}

void ControlPictureButton::reload() {
    ControlAutoButton::reload();
    read_picture_properties();
}

void ControlPictureButton::set_picture(const Picture& picture) {
    picture_ = picture;
    invalidate();
}

namespace {

// Alignment 1 centres, 2 goes to the far end and other values keep the start. With start 10, room
// 50 and natural 20 the results are 25, 40 and 10; a natural size of 70 centres at 0, overhanging
// both ends equally.
int32_t aligned(int32_t start, int32_t room, int32_t natural, int32_t alignment) {
    if (alignment == 1)
        return clamp32(int64_t{start} + (int64_t{room} - natural) / 2);
    if (alignment == 2)
        return clamp32(int64_t{start} - natural + room);
    return start;
}

} // namespace

void ControlPictureButton::paint(Canvas& canvas) {
    Point natural = picture_.natural_size();
    Point at{aligned(position().x, size().x, natural.x, halign_),
             aligned(position().y, size().y, natural.y, valign_)};
    picture_.draw(canvas, at, natural);
}
