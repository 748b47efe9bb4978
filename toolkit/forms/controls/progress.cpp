/*
 * Turns a track's position, taken as a fraction, into rectangles for a bar that fills in one of
 * four directions, and turns a point back into a fraction. The thumb takes track_size_ out of the
 * length, so fractions apply to what remains, both when placing parts and when reading a point.
 * paint gets its partial rectangles from filled_rect and thumb_rect, and value_from_point reverses
 * the thumb's placement. An orientation outside the four gives empty rectangles and the value 0.
 */
#include "toolkit/forms/controls/progress.h"

#include <algorithm>
#include <cmath>

#include "toolkit/forms/core/wide_math.h"

namespace {

// The part of a length a fraction covers, truncated toward zero; the difference is taken wide
// so that a hostile track size cannot overflow it.
int32_t part(int64_t length, double fraction) {
    double value = static_cast<double>(length) * fraction;
    // std::clamp passes NaN through, and converting NaN to an integer is undefined, so it must be
    // caught before the cast.
    if (std::isnan(value))
        return 0;
    return clamp32(static_cast<int64_t>(std::clamp(value, -2147483648.0, 2147483647.0)));
}

} // namespace

ControlProgress::ControlProgress(Container* container, const std::wstring& id, SkinScope scope)
    : ControlTrack(container, id, scope) {
    read_progress_properties();
}

ControlProgress::~ControlProgress() = default;

void ControlProgress::load_properties() {
    ControlTrack::load_properties();
    read_progress_properties();
}

void ControlProgress::read_progress_properties() {
    orientation_ = get_int(L"Orientation", RIGHTWARD);
    progress_ = get_picture(L"Progress", Picture());
    track_size_ = get_scaled_int(L"TrackSize", 0);
}

Point ControlProgress::fill_direction(Point size, int32_t orientation) {
    switch (orientation) {
    case DOWNWARD:
        return {0, size.y};
    case LEFTWARD:
        // Widened before negating, because the lowest 32-bit value has no positive 32-bit
        // counterpart.
        return {clamp32(-int64_t{size.x}), 0};
    case UPWARD:
        return {0, clamp32(-int64_t{size.y})};
    case RIGHTWARD:
        return {size.x, 0};
    default:
        return {};
    }
}

BarRect ControlProgress::filled_rect(double fraction, int32_t orientation) const {
    Point origin = position();
    Point extent = size();
    // With a width of 100 and a track size of 10, 90 is free; at fraction 0.25 a rightward fill is
    // 22 long, cut from 22.5, and the thumb covers 22 to 32.
    int64_t free_x = int64_t{extent.x} - track_size_;
    int64_t free_y = int64_t{extent.y} - track_size_;
    switch (orientation) {
    case DOWNWARD:
        return {origin, {extent.x, part(free_y, fraction)}};
    case LEFTWARD:
        return {{clamp32(int64_t{origin.x} + part(free_x, 1 - fraction)), origin.y},
                {part(free_x, fraction), extent.y}};
    case UPWARD:
        return {{origin.x, clamp32(int64_t{origin.y} + part(free_y, 1 - fraction))},
                {extent.x, part(free_y, fraction)}};
    case RIGHTWARD:
        return {origin, {part(free_x, fraction), extent.y}};
    default:
        return {};
    }
}

BarRect ControlProgress::thumb_rect() const {
    BarRect filled = filled_rect(position_value(), orientation_);
    Point origin = position();
    Point extent = size();
    switch (orientation_) {
    case DOWNWARD:
        return {{origin.x, clamp32(int64_t{origin.y} + filled.size.y)}, {extent.x, track_size_}};
    case LEFTWARD:
        return {filled.position, {track_size_, extent.y}};
    case UPWARD:
        return {filled.position, {extent.x, track_size_}};
    case RIGHTWARD:
        return {{clamp32(int64_t{origin.x} + filled.size.x), origin.y}, {track_size_, extent.y}};
    default:
        return {};
    }
}

void ControlProgress::paint(Canvas& canvas) {
    double p = position_value();
    auto draw = [&](const Picture& picture, BarRect rect) {
        // Every part of a sound bar lies within the control; a hostile track size gives parts
        // reaching far outside, which are cut to it, and empty ones, which draw nothing.
        Point low = point_max(rect.position, position());
        Point high{clamp32(std::min(int64_t{rect.position.x} + rect.size.x,
                                    int64_t{position().x} + size().x)),
                   clamp32(std::min(int64_t{rect.position.y} + rect.size.y,
                                    int64_t{position().y} + size().y))};
        if (high.x > low.x && high.y > low.y)
            picture.draw(canvas, low, high - low);
    };
    // In these two directions the progress picture is laid over the whole control and the
    // background then covers the part not reached yet, from the opposite end. Leftward at p =
    // 0.25, width 100 and track size 10, the background covers 0 to 67 and the thumb 67 to 77,
    // leaving progress visible from 77 on.
    if (orientation_ == LEFTWARD || orientation_ == UPWARD) {
        draw(progress_, {position(), size()});
        draw(background(), filled_rect(1 - p, orientation_ == LEFTWARD ? RIGHTWARD : DOWNWARD));
    } else {
        draw(background(), {position(), size()});
        draw(progress_, filled_rect(p, orientation_));
    }
    draw(thumb(), thumb_rect());
    Control::paint(canvas);
}

// Half the track size is taken off so that the point stands for the thumb's middle: in a rightward
// bar at x = 0, 100 wide with track size 10, a pointer at 50 gives 45 / 90 = 0.5. Points beyond
// either end clamp to 0 or 1.
double ControlProgress::value_from_point(Point p) const {
    int64_t half = track_size_ / 2;
    int64_t x0 = position().x, y0 = position().y, w = size().x, h = size().y;
    int64_t numerator = 0, denominator = 0;
    switch (orientation_) {
    case DOWNWARD:
        numerator = p.y - half - y0;
        denominator = h - track_size_;
        break;
    case LEFTWARD:
        numerator = w - half - p.x + x0;
        denominator = w - track_size_;
        break;
    case UPWARD:
        numerator = h - half - p.y + y0;
        denominator = h - track_size_;
        break;
    case RIGHTWARD:
        numerator = p.x - half - x0;
        denominator = w - track_size_;
        break;
    default:
        return 0;
    }
    // A thumb exactly as long as the bar has no way to move, and the division below would have a
    // zero divisor.
    if (denominator == 0)
        return 0;
    return std::clamp(static_cast<double>(numerator) / static_cast<double>(denominator), 0.0, 1.0);
}
