/*
 * Turns pen input into reported positions and keeps the shown position within 0 and 1. A pen press
 * starts a drag and reports through on_track, moves report while the drag lasts, and lifting the
 * pen ends it. None of these touch position_, which changes in set_position alone, so the owner
 * answers a report by calling set_position or set_value.
 */
#include "toolkit/forms/controls/track.h"

#include <algorithm>
#include <cmath>

namespace {
// The pen-down flag of the second tap of a double tap.
constexpr uint32_t kDoubleTap = 1;
} // namespace

ControlTrack::ControlTrack(Container* container, const std::wstring& id, SkinScope scope)
    : Control(container, id, scope) {
    // The base constructor's call to load_properties cannot reach this class's override, so the
    // pictures are read here.
    read_track_pictures();
}

ControlTrack::~ControlTrack() = default;

void ControlTrack::load_properties() {
    Control::load_properties();
    read_track_pictures();
}

void ControlTrack::read_track_pictures() {
    background_ = get_picture(L"Background", Picture());
    track_ = get_picture(L"Track", Picture());
    track_disabled_ = get_picture(L"TrackDisabled", Picture());
}

void ControlTrack::on_pen_down(Point p, uint32_t flags) {
    if (flags & kDoubleTap)
        return;
    dragging_ = true;
    raise_track(value_from_point(p));
}

void ControlTrack::on_pointer_move(Point p) {
    if (dragging_)
        raise_track(value_from_point(p));
}

void ControlTrack::on_pen_up(Point, uint32_t) {
    dragging_ = false;
}

void ControlTrack::raise_track(double value) {
    on_track(this, value);
}

void ControlTrack::raise_track_set() {
    on_track_set(this);
}

bool ControlTrack::set_position(double f) {
    // A value that is no number would stay no number through every comparison.
    f = std::isnan(f) ? 0.0 : std::clamp(f, 0.0, 1.0);
    if (f == position_)
        return false;
    position_ = f;
    raise_track_set();
    invalidate();
    return true;
}

void ControlTrack::set_value(double min, double max, double value) {
    // An empty or reversed range gives 0 and avoids dividing by zero; 15 in 10 to 30 gives 5 / 20
    // = 0.25.
    set_position(max <= min ? 0.0 : (value - min) / (max - min));
}
