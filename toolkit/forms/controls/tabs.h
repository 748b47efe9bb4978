// A page set with a tab strip: one tab per page showing its caption; tapping a tab shows its
// page, and two small buttons scroll the strip when the tabs are wider than the control.
#pragma once

#include <vector>

#include "toolkit/forms/controls/grid.h"
#include "toolkit/forms/controls/grid_selection.h"
#include "toolkit/forms/controls/pages.h"

class ControlTabs;

// The tab strip: a one-row grid selecting one column.
class ControlTabsHeader : public ControlGrid, public SelectionColumn {
  public:
    ControlTabsHeader(Container* container, const std::wstring& kind, ControlTabs* tabs);

    int32_t row_count() const override { return 1; }
    int32_t column_count() const override;
    int32_t item_height(int32_t) const override { return size().y; }
    int32_t column_width(int32_t column) const override;
    void draw_cell(int32_t column, int32_t row, Canvas& canvas, Point position, Point size,
                   bool selected, bool hover) override;
    // Shows the page of the selected tab; the strip itself raises no selection event.
    void on_selection_changed(int32_t value) override;

    void set_tab_widths(std::vector<int32_t> widths) { tab_widths_ = std::move(widths); }
    const std::vector<int32_t>& tab_widths() const { return tab_widths_; }

  private:
    ControlTabs* tabs_;
    std::vector<int32_t> tab_widths_;
};

class ControlTabs : public ControlPages {
  public:
    ControlTabs(Container* container, const std::wstring& id, SkinScope scope);
    ~ControlTabs() override;

    void on_click(Control* sender, Point point) override;
    void on_item_click(Control* sender, GridCell cell) override;
    void set_rect(Point position, Point size) override;
    void load_properties() override;
    void pages_changed() override;

    void set_stretch() { stretch_ = true; }

    ControlTabsHeader& header() { return header_; }
    ControlAutoButton& scroll_left() { return scroll_left_; }
    ControlAutoButton& scroll_right() { return scroll_right_; }
    bool header_at_bottom() const { return bottom_; }

  private:
    void read_tabs_properties();
    std::vector<int32_t> measure_tabs() const;

    ControlTabsHeader header_;
    ControlAutoButton scroll_left_;
    ControlAutoButton scroll_right_;
    int32_t header_height_ = 0;
    int32_t button_width_ = 0;
    int32_t text_border_ = 0;
    bool bottom_ = false;
    bool stretch_ = false;
};
