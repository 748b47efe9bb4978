/*
 * Keeps an integer position within a range and page, and lays out five button parts to show it.
 * Presses and timer ticks go from a part to the owner's step, and moves of a pressed part go to
 * drag_thumb; both tell the parts apart by address. Their changes go through set_position, which
 * corrects the limits, clamps the value, raises the scroll event on a change and lays the parts
 * out. layout_parts maps position to pixels and drag_thumb maps back, so the two must change
 * together.
 */
#include "toolkit/forms/controls/scroll_bar.h"

#include <algorithm>
#include <cmath>

#include "toolkit/forms/core/wide_math.h"

namespace {

// Every part repeats at this period while held.
constexpr double kRepeatPeriod = 0.1;
// Ticks of a held part before it starts repeating.
constexpr int32_t kRepeatDelayTicks = 5;

int32_t truncate(double value) {
    if (std::isnan(value))
        return 0;
    return clamp32(static_cast<int64_t>(std::clamp(value, -2147483648.0, 2147483647.0)));
}

} // namespace

ControlScrollBarPart::ControlScrollBarPart(Container* container, const std::wstring& kind,
                                           ControlScrollBar* owner, double period)
    : ControlAutoButton(container, kind, SCOPE_KIND), owner_(owner), period_(period) {
    set_want_focus(false);
}

ControlScrollBarPart::~ControlScrollBarPart() = default;

void ControlScrollBarPart::on_pen_down(Point p, uint32_t flags) {
    if (period_ != 0) {
        countdown_ = kRepeatDelayTicks;
        start_timer(period_);
    }
    // Where the pen holds the part, measured before step can move it; on_pointer_move subtracts it
    // so that the thumb keeps its place under the pen.
    pen_offset_ = {clamp32(int64_t{p.x} - position().x), clamp32(int64_t{p.y} - position().y)};
    owner_->step(this);
    ControlAutoButton::on_pen_down(p, flags);
}

void ControlScrollBarPart::on_pen_up(Point p, uint32_t flags) {
    stop_timer();
    ControlAutoButton::on_pen_up(p, flags);
}

void ControlScrollBarPart::on_pointer_move(Point p) {
    ControlAutoButton::on_pointer_move(p);
    if (is_pressed())
        owner_->drag_thumb(
            this, {clamp32(int64_t{p.x} - pen_offset_.x), clamp32(int64_t{p.y} - pen_offset_.y)});
}

void ControlScrollBarPart::on_timer() {
    if (!is_pressed())
        return;
    // From 5, five ticks pass without a step and the sixth gives the first repeat, about 0.6
    // seconds after the press at a period of 0.1; each later tick steps again while the part is
    // pressed and enabled.
    --countdown_;
    if (countdown_ >= 0)
        return;
    // Held at -1 so that a long press cannot run the counter down to overflow.
    countdown_ = -1;
    if (is_enabled())
        owner_->step(this);
}

ControlScrollBar::ControlScrollBar(Container* container, const std::wstring& id, SkinScope scope)
    : ControlPanel(container, id, scope),
      line_back_(get_panel_container(), get_text(L"KindMin", L""), this, kRepeatPeriod),
      line_forward_(get_panel_container(), get_text(L"KindMax", L""), this, kRepeatPeriod),
      space_before_(get_panel_container(), get_text(L"KindSpace", L""), this, kRepeatPeriod),
      space_after_(get_panel_container(), get_text(L"KindSpace", L""), this, kRepeatPeriod),
      thumb_(get_panel_container(), get_text(L"KindTrack", L""), this, kRepeatPeriod) {
    // Comes after all five parts are built, because it ends in a forced layout that places them.
    read_bar_properties();
}

ControlScrollBar::~ControlScrollBar() = default;

void ControlScrollBar::load_properties() {
    ControlPanel::load_properties();
    read_bar_properties();
}

void ControlScrollBar::read_bar_properties() {
    vertical_ = get_int(L"Vertical", 0) != 0;
    min_button_length_ = get_scaled_int(L"MinButtonSize", 0);
    max_button_length_ = get_scaled_int(L"MaxButtonSize", 0);
    min_ = get_int(L"Min", min_);
    max_ = get_int(L"Max", max_);
    page_ = get_int(L"Page", page_);
    // Forced, because the button lengths or the direction may have changed while the position
    // stayed the same.
    set_position(position_, true);
}

void ControlScrollBar::raise_scroll() {
    // Listeners read the position from the bar.
    on_scroll(this, 0);
}

// The limits are corrected before the value: max_ to at least min_, then page_ to between 0 and
// the range. This keeps the upper bound given to std::clamp from falling below the lower one,
// which it requires. With 0 to 100 and a page of 20, a request for 95 ends at 80.
void ControlScrollBar::set_position(int32_t value, bool force_layout) {
    if (max_ < min_)
        max_ = min_;
    int64_t range = int64_t{max_} - min_;
    if (page_ > range)
        page_ = clamp32(range);
    if (page_ < 0)
        page_ = 0;
    int32_t clamped = clamp32(std::clamp<int64_t>(value, min_, int64_t{max_} - page_));
    if (clamped != position_) {
        position_ = clamped;
        // Listeners run with the new position but before the parts have moved. layout_parts reads
        // position_ afresh, so a position set by a listener is the one laid out.
        raise_scroll();
        layout_parts();
    } else if (force_layout) {
        layout_parts();
    }
}

void ControlScrollBar::set_range(int32_t min, int32_t max) {
    if (min != min_ || max != max_) {
        min_ = min;
        max_ = max;
    }
    set_position(position_, true);
    invalidate();
}

void ControlScrollBar::set_page(int32_t page) {
    if (page != page_)
        page_ = page;
    set_position(position_, true);
}

void ControlScrollBar::step(const ControlScrollBarPart* part) {
    // Wide, so that a step near the ends of the 32-bit range saturates instead of overflowing.
    int64_t target = position_;
    if (part == &line_back_)
        target -= line_;
    else if (part == &line_forward_)
        target += line_;
    else if (part == &space_before_)
        target -= page_;
    else if (part == &space_after_)
        target += page_;
    else
        return;
    set_position(clamp32(target), false);
}

void ControlScrollBar::drag_thumb(const ControlScrollBarPart* part, Point top_left) {
    if (part != &thumb_)
        return;
    Point thumb_min = thumb_.min_size();
    // The thumb's travel leaves out its least size, as in layout_parts. In a bar 210 long at 0,
    // with buttons of 20 and a least thumb of 10, 160 is free; a thumb top at 100 lies 80 along,
    // half the travel, so a range of 0 to 100 gives 50.
    int64_t free = vertical_
                       ? int64_t{size().y} - min_button_length_ - max_button_length_ - thumb_min.y
                       : int64_t{size().x} - min_button_length_ - max_button_length_ - thumb_min.x;
    int64_t along = vertical_ ? int64_t{top_left.y} - min_button_length_ - position().y
                              : int64_t{top_left.x} - min_button_length_ - position().x;
    double s = free == 0 ? 0.0 : static_cast<double>(along) / static_cast<double>(free);
    s = std::clamp(s, 0.0, 1.0);
    int64_t range = int64_t{max_} - min_;
    set_position(clamp32(int64_t{min_} + truncate(static_cast<double>(range) * s)), false);
}

void ControlScrollBar::set_rect(Point position, Point size) {
    ControlPanel::set_rect(position, size);
    layout_parts();
}

void ControlScrollBar::layout_parts() {
    const Point origin = position();
    const Point extent = size();
    int64_t range = int64_t{max_} - min_;
    // An empty range gives f = 0 and g = 1, which makes the thumb fill the track.
    double f = range == 0 ? 0.0 : static_cast<double>(int64_t{position_} - min_) / range;
    double g = range == 0 ? 1.0 : static_cast<double>(page_) / range;
    // Along the bar (a) and across it (c); a vertical bar swaps the axes back when placing.
    bool vertical = vertical_;
    int64_t a0 = vertical ? origin.y : origin.x;
    int64_t c0 = vertical ? origin.x : origin.y;
    int64_t length = vertical ? extent.y : extent.x;
    int32_t across = vertical ? extent.x : extent.y;
    auto place = [&](ControlScrollBarPart& part, int64_t a, int64_t len) {
        Point at = vertical ? Point{clamp32(c0), clamp32(a)} : Point{clamp32(a), clamp32(c0)};
        Point sz = vertical ? Point{across, clamp32(len)} : Point{clamp32(len), across};
        part.set_rect(at, sz);
    };
    if (length < 1) {
        // No extent along the bar: the parts go to the corner, the spaces empty.
        line_back_.set_rect({}, min_button_size_);
        line_forward_.set_rect({}, max_button_size_);
        space_before_.set_rect({}, {});
        space_after_.set_rect({}, {});
        thumb_.set_rect({}, thumb_size_);
        return;
    }
    // Buttons longer than the bar (or of negative length, in a hostile skin) are cut to it.
    int64_t mh = std::clamp<int64_t>(min_button_length_, 0, length);
    // The first button has precedence: a bar 30 long with two buttons of 20 gives it 20 and this
    // one the remaining 10.
    int64_t big_mh = std::clamp<int64_t>(max_button_length_, 0, length - mh);
    // Kept for a later layout with no length, which reuses these sizes.
    min_button_size_ = vertical ? Point{across, clamp32(mh)} : Point{clamp32(mh), across};
    max_button_size_ = vertical ? Point{across, clamp32(big_mh)} : Point{clamp32(big_mh), across};
    Point thumb_min = thumb_.min_size();
    int64_t base = vertical ? thumb_min.y : thumb_min.x;
    int64_t free = std::max<int64_t>(0, length - big_mh - mh - base);
    int64_t track_start = a0 + mh;
    int64_t track_end = a0 + length - big_mh;
    // The free length is split into f before the thumb and 1 - f - g after it, and the thumb gets
    // its least length plus the rest. With 160 free, f = 0.5, g = 0.25 and a track from 20 to 190,
    // the thumb starts at 100, 40 follows it and its own length is 50.
    int64_t thumb_top = truncate(static_cast<double>(free) * f + static_cast<double>(track_start));
    int64_t after = truncate((1 - f - g) * static_cast<double>(free));
    place(line_back_, a0, mh);
    place(line_forward_, track_end, big_mh);
    place(space_before_, track_start, thumb_top - track_start);
    place(space_after_, track_end - after, after);
    place(thumb_, thumb_top, track_end - after - thumb_top);
    thumb_size_ = thumb_.size();
}
