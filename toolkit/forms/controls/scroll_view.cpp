/*
 * Decides which scroll bars a content size calls for, gives the client what is left and places the
 * bars beside it. layout_client must run before layout_bars, which works only from the client
 * rectangle stored by the former. Loading properties changes the measures alone; they take effect
 * at the next layout calls.
 */
#include "toolkit/forms/controls/scroll_view.h"

#include "toolkit/forms/core/wide_math.h"

ControlScrollView::ControlScrollView(Container* container, const std::wstring& id, SkinScope scope)
    : ControlPanel(container, id, scope),
      vertical_bar_(get_panel_container(), get_text(L"KindScroll", L""), SCOPE_KIND),
      horizontal_bar_(get_panel_container(), get_text(L"KindHScroll", L""), SCOPE_KIND) {
    vertical_bar_.set_want_focus(false);
    horizontal_bar_.set_want_focus(false);
    read_view_properties();
}

ControlScrollView::~ControlScrollView() = default;

void ControlScrollView::load_properties() {
    ControlPanel::load_properties();
    read_view_properties();
}

void ControlScrollView::read_view_properties() {
    scroll_width_ = get_scaled_int(L"ScrollWidth", 0);
    // Read after scroll_width_, its fallback, so a skin giving only the width gets bars of equal
    // thickness. The Max borders below fall back to their Min values in the same way.
    scroll_height_ = get_scaled_int(L"ScrollHeight", scroll_width_);
    border_min_ = get_point(L"BorderMin", Point{});
    border_max_ = get_point(L"BorderMax", border_min_);
    scroll_border_min_ = get_point(L"ScrollBorderMin", Point{});
    scroll_border_max_ = get_point(L"ScrollBorderMax", scroll_border_min_);
}

void ControlScrollView::layout_client(Control& client, Point content, Point, Point) {
    int64_t width = size().x;
    int64_t height = size().y;
    const int64_t bar_width = int64_t{scroll_border_min_.x} + scroll_border_max_.x + scroll_width_;
    const int64_t bar_height =
        int64_t{scroll_border_min_.y} + scroll_border_max_.y + scroll_height_;
    bool vertical = false;
    bool horizontal = false;
    if (content.y > height) {
        vertical = true;
        width -= bar_width;
    }
    if (content.x > width) {
        horizontal = true;
        height -= bar_height;
    }
    // The horizontal bar's height can make the content too high after all.
    if (!vertical && content.y > height) {
        vertical = true;
        width -= bar_width;
    }
    client_position_ = position();
    client_size_ = {clamp32(width), clamp32(height)};
    client.set_rect({clamp32(int64_t{client_position_.x} + border_min_.x),
                     clamp32(int64_t{client_position_.y} + border_min_.y)},
                    {clamp32(width - border_min_.x - border_max_.x),
                     clamp32(height - border_min_.y - border_max_.y)});
    vertical_bar_.set_visible(vertical);
    horizontal_bar_.set_visible(horizontal);
}

// Each bar starts its scroll border away from the client's edge. With a 90 by 90 client at 0,
// borders of 1 and a thickness of 8, the vertical bar covers 91 to 99 across and 1 to 89 down.
void ControlScrollView::layout_bars() {
    const int64_t x = client_position_.x, y = client_position_.y;
    const int64_t w = client_size_.x, h = client_size_.y;
    vertical_bar_.set_rect(
        {clamp32(x + w + scroll_border_min_.x), clamp32(y + scroll_border_min_.y)},
        {scroll_width_, clamp32(h - scroll_border_min_.y - scroll_border_max_.y)});
    horizontal_bar_.set_rect(
        {clamp32(x + scroll_border_min_.x), clamp32(y + h + scroll_border_min_.y)},
        {clamp32(w - scroll_border_min_.x - scroll_border_max_.x), scroll_height_});
}
