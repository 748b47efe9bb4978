// Concrete grids for the tests: one per selection policy, with columns of given widths, a
// header, and cells painted in plain colours (red selected, blue hovered, white otherwise).
#pragma once

#include <vector>

#include "toolkit/forms/controls/grid.h"
#include "toolkit/forms/controls/grid_selection.h"

namespace forms_test {

template <class Policy> class TestGrid : public ControlGrid, public Policy {
  public:
    TestGrid(Container* container, const std::wstring& id)
        : ControlGrid(container, id, SCOPE_SECTION) {
        refresh_layout();
    }
    int32_t row_count() const override { return row_total; }
    int32_t column_count() const override { return static_cast<int32_t>(widths.size()); }
    int32_t column_width(int32_t column) const override { return widths.at(column); }
    int32_t header_height() const override { return header; }
    void draw_cell(int32_t, int32_t, Canvas& canvas, Point position, Point size, bool selected,
                   bool hover) override {
        canvas.fill_rect(position, size,
                         selected ? Rgb{255, 0, 0}
                         : hover  ? Rgb{0, 0, 255}
                                  : Rgb{255, 255, 255});
    }
    void draw_header_cell(int32_t, Canvas& canvas, Point position, Point size) override {
        canvas.fill_rect(position, size, Rgb{128, 128, 128});
    }
    GridModel& model() { return *this; }

    int32_t row_total = 10;
    std::vector<int32_t> widths{-1, -1, -2, 30};
    int32_t header = 20;
};

} // namespace forms_test
