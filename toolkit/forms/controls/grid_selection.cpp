/*
 * Applies pen, context and key input to a stored selection and reports changes to the grid through
 * GridModel. In the single-choice policies pen and context input passes through select_inside,
 * which drops positions off the grid, and then select; the row sets build a complete new set and
 * hand it to change_to. Both paths compare with the old value first, and store the new one before
 * calling on_selection_changed, so a handler that asks the policy sees the new selection. Inserted
 * and removed rows only renumber the stored rows, without that report.
 */
#include "toolkit/forms/controls/grid_selection.h"

#include <algorithm>

#include "toolkit/forms/core/control.h"

void HoverModel::set_hover(int32_t column, int32_t row) {
    // Pointer moves that stay on the same position end here, so they do not ask for a repaint each
    // time.
    if (column == hover_column_ && row == hover_row_)
        return;
    hover_column_ = column;
    hover_row_ = row;
    refresh();
}

// One row.

void SelectionRow::select(int32_t row) {
    bool changed = row != row_;
    row_ = row;
    if (changed)
        on_selection_changed(0);
    // This runs even when the row was already selected, which brings a selected row back into view
    // after scrolling.
    if (row >= 0 && row < row_count())
        ensure_row_visible(row);
}

void SelectionRow::select_inside(int32_t row) {
    if (row >= 0 && row < row_count())
        select(row);
}

void SelectionRow::on_pen_down(int32_t, int32_t row, Point, Point, Control&) {
    select_inside(row);
}
void SelectionRow::on_pen_drag(int32_t, int32_t row, Point, Point, Control&) {
    select_inside(row);
}
void SelectionRow::on_context_down(int32_t, int32_t row, Control&) {
    select_inside(row);
}

void SelectionRow::on_rows_inserted(int32_t after, int32_t count) {
    // With after 2 and count 3, a selection at 5 becomes 8 and one at 2 stays.
    if (row_ > after)
        row_ += count;
}

void SelectionRow::on_rows_removed(int32_t after, int32_t count) {
    // The removed rows are after + 1 to after + count. With after 2 and count 3, a selection at 4
    // is dropped, 7 becomes 4 and 2 stays. The sum is formed in 64 bits because it could overflow
    // int32_t.
    if (row_ > after && int64_t{row_} <= int64_t{after} + count)
        row_ = -1;
    else if (int64_t{row_} > int64_t{after} + count)
        row_ -= count;
}

bool SelectionRow::on_key(KeyCode key, Control&) {
    const int32_t rows = row_count();
    if (rows == 0)
        return false;
    int32_t row = row_;
    switch (key) {
    case KEY_UP:
    case KEY_PAGE_UP:
        // At the first or last row the key is returned as unused, whereas SelectionColumn and
        // SelectionCell clamp and consume it.
        if (row_ == 0)
            return false;
        row = row_ < 0 ? 0 : row_ - 1;
        break;
    case KEY_DOWN:
    case KEY_PAGE_DOWN:
        if (row_ >= rows - 1)
            return false;
        row = row_ < 0 ? 0 : row_ + 1;
        break;
    case KEY_HOME:
        row = 0;
        break;
    case KEY_END:
        row = rows - 1;
        break;
    default:
        return false;
    }
    select(row);
    // Hover row -1 matches no row, so the highlight left by the pointer disappears.
    set_hover(0, -1);
    ensure_row_visible(row_);
    return true;
}

// One column.

void SelectionColumn::select(int32_t column) {
    // This policy reports the column selected before, or -1 for none, where the others report 0,
    // so the old value is saved before it is overwritten.
    int32_t previous = column_;
    column_ = column;
    if (column != previous)
        on_selection_changed(previous);
}

void SelectionColumn::select_inside(int32_t column) {
    if (column >= 0 && column < column_count())
        select(column);
}

void SelectionColumn::on_pen_down(int32_t column, int32_t, Point, Point, Control&) {
    select_inside(column);
}
void SelectionColumn::on_pen_drag(int32_t column, int32_t, Point, Point, Control&) {
    select_inside(column);
}
void SelectionColumn::on_context_down(int32_t column, int32_t, Control&) {
    select_inside(column);
}

bool SelectionColumn::on_key(KeyCode key, Control&) {
    const int32_t columns = column_count();
    if (columns == 0)
        return false;
    int32_t column = column_;
    switch (key) {
    case KEY_LEFT:
        column = column_ < 0 ? 0 : std::max(column_ - 1, 0);
        break;
    case KEY_RIGHT:
        // With 4 columns, Right on column 3 stays at 3 and the key still counts as handled.
        column = column_ < 0 ? 0 : std::min(column_ + 1, columns - 1);
        break;
    case KEY_HOME:
        column = 0;
        break;
    case KEY_END:
        column = columns - 1;
        break;
    default:
        return false;
    }
    select(column);
    set_hover(0, -1);
    ensure_column_visible(column_);
    return true;
}

// One cell.

void SelectionCell::select(CellIndex cell) {
    if (cell == cell_)
        return;
    cell_ = cell;
    on_selection_changed(0);
}

void SelectionCell::select_inside(int32_t column, int32_t row) {
    if (column >= 0 && column < column_count() && row >= 0 && row < row_count())
        select({column, row});
}

void SelectionCell::on_pen_down(int32_t column, int32_t row, Point, Point, Control&) {
    select_inside(column, row);
}
void SelectionCell::on_pen_drag(int32_t column, int32_t row, Point, Point, Control&) {
    select_inside(column, row);
}
void SelectionCell::on_context_down(int32_t column, int32_t row, Control&) {
    select_inside(column, row);
}

bool SelectionCell::on_key(KeyCode key, Control&) {
    const int32_t rows = row_count(), columns = column_count();
    if (rows == 0 || columns == 0)
        return false;
    // Starting from a copy lets a key change one coordinate and keep the other.
    CellIndex cell = cell_;
    switch (key) {
    case KEY_LEFT:
        cell.column = cell_.column == -1 ? 0 : std::max(cell_.column - 1, 0);
        break;
    case KEY_RIGHT:
        cell.column = cell_.column == -1 ? 0 : std::min(cell_.column + 1, columns - 1);
        break;
    case KEY_UP:
        cell.row = cell_.row == -1 ? 0 : std::max(cell_.row - 1, 0);
        break;
    case KEY_DOWN:
        cell.row = cell_.row == -1 ? 0 : std::min(cell_.row + 1, rows - 1);
        break;
    case KEY_HOME:
        cell.column = 0;
        break;
    case KEY_END:
        cell.column = columns - 1;
        break;
    default:
        return false;
    }
    select(cell);
    // Hover means one exact cell here, so it moves along with the selection.
    set_hover(cell.column, cell.row);
    ensure_column_visible(cell.column);
    ensure_row_visible(cell.row);
    return true;
}

// A set of rows.

void SelectionRowSet::change_to(std::set<int32_t> rows) {
    if (rows == rows_)
        return;
    rows_ = std::move(rows);
    on_selection_changed(0);
}

void SelectionRowSet::clear() {
    change_to({});
}

void SelectionRowSet::set_selected(int32_t row, bool on) {
    if (row < 0 || row >= row_count())
        return;
    // The edit is made on a copy because change_to finds a change by comparing with rows_; editing
    // rows_ directly would hide it.
    std::set<int32_t> rows = rows_;
    if (on)
        rows.insert(row);
    else
        rows.erase(row);
    change_to(std::move(rows));
}

void SelectionRowSet::select_only(int32_t row) {
    if (rows_.size() == 1 && *rows_.begin() == row)
        return;
    std::set<int32_t> rows;
    // A row out of range leaves the new set empty, which clears the selection.
    if (row >= 0 && row < row_count())
        rows.insert(row);
    change_to(std::move(rows));
}

void SelectionRowSet::select_range(int32_t first, int32_t last) {
    const int32_t count = row_count();
    // Besides having nothing to select, a count of 0 would give std::clamp an upper bound below
    // its lower one.
    if (count == 0)
        return;
    std::set<int32_t> rows;
    // With 10 rows, first -2 and last 20 give rows 0 to 9. The ends are not swapped, so first 5
    // and last 2 give an empty set.
    for (int32_t r = std::max(first, 0); r <= std::clamp(last, 0, count - 1); ++r)
        rows.insert(r);
    change_to(std::move(rows));
}

void SelectionRowSet::set_range_state(int32_t a, int32_t b, bool on) {
    const int32_t count = row_count();
    if (count == 0)
        return;
    // The ends may come in either order, and rows outside them keep their state. With 10 rows, 12
    // and 7 cover rows 7 to 9.
    int32_t low = std::clamp(std::min(a, b), 0, count - 1);
    int32_t high = std::clamp(std::max(a, b), 0, count - 1);
    std::set<int32_t> rows = rows_;
    for (int32_t r = low; r <= high; ++r) {
        if (on)
            rows.insert(r);
        else
            rows.erase(r);
    }
    change_to(std::move(rows));
}

void SelectionRowSet::assign(const std::set<int32_t>& rows) {
    change_to(rows);
}

void SelectionRowSet::on_rows_inserted(int32_t after, int32_t count) {
    std::set<int32_t> rows;
    for (int32_t r : rows_)
        rows.insert(r > after ? r + count : r);
    rows_ = std::move(rows);
}

void SelectionRowSet::on_rows_removed(int32_t after, int32_t count) {
    std::set<int32_t> rows;
    // With after 2 and count 3, the set {1, 4, 7} becomes {1, 4}: the old row 4 is gone and the
    // old row 7 is now row 4.
    for (int32_t r : rows_) {
        if (r <= after)
            rows.insert(r);
        else if (int64_t{r} > int64_t{after} + count)
            rows.insert(r - count);
    }
    rows_ = std::move(rows);
}

// Rows with the pen.

void SelectionRows::on_pen_down(int32_t, int32_t row, Point, Point, Control& painter) {
    pen_down_row_ = row;
    was_selected_ = contains(row);
    if (painter.key_state(KEY_SHIFT)) {
        // The range takes the state of the row it starts from, so a Shift tap after a deselected
        // row deselects.
        set_range_state(last_row_, row, contains(last_row_));
        drag_mode_ = NO_DRAG;
        return;
    }
    last_row_ = row;
    bool ctrl = painter.key_state(KEY_CTRL);
    // A plain press can report twice: from {2}, pressing row 5 first reports an empty set and then
    // {5}.
    if (!ctrl)
        clear();
    drag_mode_ = ctrl ? TOGGLE_RANGE : SINGLE_ROW;
    drag_to(row);
}

void SelectionRows::on_pen_drag(int32_t, int32_t row, Point, Point, Control&) {
    drag_to(row);
}

void SelectionRows::drag_to(int32_t row) {
    last_row_ = row;
    if (row_count() == 0)
        return;
    // Each step applies the opposite of the state at the press to the whole span, so repeated
    // moves do not flip rows back and forth.
    if (drag_mode_ == TOGGLE_RANGE)
        set_range_state(pen_down_row_, row, !was_selected_);
    else if (drag_mode_ == SINGLE_ROW)
        select_only(row);
}

void SelectionRows::on_context_down(int32_t, int32_t row, Control& painter) {
    // A context press on a selected row keeps the whole set, so it can apply to several rows.
    if (row < 0 || row >= row_count() || contains(row))
        return;
    if (!painter.key_state(KEY_CTRL))
        clear();
    set_selected(row, true);
}
