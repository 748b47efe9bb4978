/*
 * Shows pages under a strip of tabs, the strip being a grid with one column for each page.
 * ControlTabs::set_rect does the whole layout: it divides the rectangle between pages and strip,
 * measures the captions, makes room for two scroll buttons when the tabs are too wide, and hands
 * the widths to the strip. Property loads and page changes run it again with the current
 * rectangle. The strip reads captions and page counts from the tab control through tabs_, so it
 * relies on that control outliving it.
 */
#include "toolkit/forms/controls/tabs.h"

#include <algorithm>
#include <cmath>

#include "toolkit/forms/core/wide_math.h"

// The strip.

ControlTabsHeader::ControlTabsHeader(Container* container, const std::wstring& kind,
                                     ControlTabs* tabs)
    : ControlGrid(container, kind, SCOPE_KIND), tabs_(tabs) {}

int32_t ControlTabsHeader::column_count() const {
    return static_cast<int32_t>(tabs_->pages().size());
}

// The widths come from the last layout while the column count follows the live page list, so a
// column without a width yet counts as 0 wide.
int32_t ControlTabsHeader::column_width(int32_t column) const {
    if (column < 0 || static_cast<size_t>(column) >= tab_widths_.size())
        return 0;
    return tab_widths_[column];
}

void ControlTabsHeader::draw_cell(int32_t column, int32_t, Canvas& canvas, Point position,
                                  Point size, bool selected, bool hover) {
    const Look& tab = look(selected, hover);
    tab.picture.draw(canvas, position, size);
    if (column >= 0 && static_cast<size_t>(column) < tabs_->pages().size())
        tab.font.draw_text(canvas, tab.colour, tabs_->pages()[column]->get_caption(), position,
                           size, 1, 1);
}

void ControlTabsHeader::on_selection_changed(int32_t) {
    int32_t column = selected_column();
    if (column >= 0 && static_cast<size_t>(column) < tabs_->pages().size())
        tabs_->pages()[column]->set_visible(true);
}

// The tab control.

ControlTabs::ControlTabs(Container* container, const std::wstring& id, SkinScope scope)
    : ControlPages(container, id, scope),
      header_(get_panel_container(), get_text(L"KindGrid", L""), this),
      scroll_left_(get_panel_container(), get_text(L"KindMin", L""), SCOPE_KIND),
      scroll_right_(get_panel_container(), get_text(L"KindMax", L""), SCOPE_KIND) {
    header_.set_zorder(0);
    scroll_left_.set_zorder(1);
    scroll_right_.set_zorder(1);
    scroll_left_.set_want_focus(false);
    scroll_right_.set_want_focus(false);
    read_tabs_properties();
    // Inside a constructor this reaches ControlTabs's own set_rect, even when the object is of a
    // derived class.
    set_rect(position(), size());
}

ControlTabs::~ControlTabs() = default;

void ControlTabs::load_properties() {
    ControlPages::load_properties();
    read_tabs_properties();
    set_rect(position(), size());
}

void ControlTabs::read_tabs_properties() {
    header_height_ = get_scaled_int(L"HeaderHeight", 0);
    button_width_ = get_scaled_int(L"ButtonWidth", 0);
    text_border_ = get_scaled_int(L"TextBorder", 0);
    // Only this exact word: "bottom" keeps the strip on top.
    bottom_ = get_text(L"Orientation", L"") == L"BOTTOM";
}

// Each tab is as wide as its caption in the widest of the four looks, so selecting or hovering
// does not change its width. A widest text of 44 with a border of 6 gives 56.
std::vector<int32_t> ControlTabs::measure_tabs() const {
    std::vector<int32_t> widths;
    for (const ControlPage* page : pages()) {
        int64_t widest = 0;
        for (bool selected : {false, true}) {
            for (bool highlighted : {false, true}) {
                const Font& font = header_.look(selected, highlighted).font;
                widest = std::max<int64_t>(widest, font.text_extent(page->get_caption()).x);
            }
        }
        widths.push_back(clamp32(widest + 2 * int64_t{text_border_}));
    }
    return widths;
}

void ControlTabs::set_rect(Point position, Point size) {
    // Until the measured widths are set near the end, the strip holds one zero for each current
    // page instead of widths measured for an older page list.
    header_.set_tab_widths(std::vector<int32_t>(pages().size(), 0));
    Control::set_rect(position, size);
    inner().set_origin_and_size(position, size);
    const int64_t x0 = position.x, y0 = position.y, w = size.x, h = size.y;
    const int64_t hh = header_height_;
    Point area_position{clamp32(x0), clamp32(bottom_ ? y0 : y0 + hh)};
    Point area_size{clamp32(w), clamp32(h - hh)};
    set_pages_rect(area_position, area_size);
    // With a height of 300 and a header of 30, a bottom strip starts at 270 and the pages at 0; a
    // top strip starts at 0 and the pages at 30. The pages are 270 high either way.
    const int64_t strip_top = bottom_ ? y0 + h - hh : y0;

    std::vector<int32_t> widths = measure_tabs();
    int64_t total = 0;
    for (int32_t width : widths)
        total += width;
    // When the tabs fit, the buttons get no width and the strip keeps the full width.
    const int64_t bw = total > w ? button_width_ : 0;
    if (stretch_ && !widths.empty()) {
        // The spare width is shared out in whole units, with the fractions carried along so that
        // rounding does not add up. Three tabs of 30 in a width of 100 get 3 each and a third of a
        // unit over; the second takes the extra one, giving 33, 34 and 33.
        double per = static_cast<double>(w - total) / static_cast<double>(widths.size());
        double whole = std::trunc(per);
        double fraction = per - whole;
        int64_t spread = 0;
        for (size_t i = 0; i < widths.size(); ++i) {
            auto d = static_cast<int64_t>(std::trunc(static_cast<double>(i + 1) * fraction + 0.5 -
                                                     static_cast<double>(spread)));
            // A negative width would be read as a proportional weight.
            widths[i] = clamp32(std::max<int64_t>(0, widths[i] + static_cast<int64_t>(whole) + d));
            spread += d;
        }
    }
    scroll_left_.set_rect({clamp32(x0 + w - 2 * bw), clamp32(strip_top)},
                          {clamp32(bw), clamp32(hh)});
    scroll_right_.set_rect({clamp32(x0 + w - bw), clamp32(strip_top)}, {clamp32(bw), clamp32(hh)});
    header_.set_tab_widths(std::move(widths));
    header_.set_rect({clamp32(x0), clamp32(strip_top)}, {clamp32(w - 2 * bw), clamp32(hh)});
}

void ControlTabs::pages_changed() {
    // The strip follows added and removed pages.
    set_rect(position(), size());
    const std::vector<ControlPage*>& all = pages();
    for (size_t i = 0; i < all.size(); ++i) {
        // The first page that is itself visible gets the selection; with none, the selection is
        // left as it was.
        if (!all[i]->own_visible())
            continue;
        header_.select(static_cast<int32_t>(i));
        header_.ensure_column_visible(static_cast<int32_t>(i));
        break;
    }
    header_.refresh_layout();
}

void ControlTabs::on_item_click(Control* sender, GridCell cell) {
    if (sender == &header_) {
        // The page is taken from the strip's selection, not from the clicked cell, and the click
        // is still passed on to ControlPages below.
        int32_t column = header_.selected_column();
        if (column >= 0 && static_cast<size_t>(column) < pages().size())
            pages()[column]->set_focus();
    }
    ControlPages::on_item_click(sender, cell);
}

void ControlTabs::on_click(Control* sender, Point point) {
    // Each press scrolls by half the strip's visible width: a strip 80 wide moves by 40. These
    // clicks stop here, while those of other senders go on to ControlPages.
    const int32_t half = header_.size().x / 2;
    if (sender == &scroll_left_)
        header_.set_scroll_x(clamp32(int64_t{header_.scroll_x()} - half));
    else if (sender == &scroll_right_)
        header_.set_scroll_x(clamp32(int64_t{header_.scroll_x()} + half));
    else
        ControlPages::on_click(sender, point);
}
