// A grid of colour cells (internal to the colour chooser): paints the cells, marks the selected
// one and, when tapped, selects a cell and tells its parent with WM_COMMAND (kCellsChosen).
#pragma once

#include <vector>

#include "platform/gdi/types.h"
#include "platform/kernel/types.h"

namespace handheld::shell {

constexpr WORD kCellsChosen = 1;

struct ColorCells {
    int columns = 1;
    int rows = 1;
    std::vector<COLORREF> colors;
    int selected = -1;
    bool selectable = true;
};

// A child window over `cells` (which must outlive it).
HWND create_color_cells(HWND parent, int id, ColorCells* cells);
// The cell under a client point, or -1.
int cell_at(HWND cells_window, POINT client);
// The client rectangle of a cell.
RECT cell_rect(HWND cells_window, int index);

} // namespace handheld::shell
