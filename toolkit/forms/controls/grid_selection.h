// Selection policies of a grid: what taps, drags, tap-and-holds and navigation keys do to the
// selection, and how it follows inserted and removed rows. A concrete grid derives from the
// grid and from one policy, which share one GridModel.
#pragma once

#include <set>

#include "toolkit/forms/controls/grid_model.h"

// Keeps the hovered position and the selection, and answers the grid's questions about single
// cells from them. HoverModel holds the hover state that the policies share, and each policy
// decides whether a position stands for a whole row, a whole column or one cell. Virtual
// inheritance gives policy and grid one common GridModel, so a policy can call row_count, refresh
// or ensure_row_visible although other classes implement them. Nothing hovered or selected is
// stored as -1, or as an empty set where several rows can be selected.
class HoverModel : public virtual GridModel {
  public:
    void set_hover(int32_t column, int32_t row) override;
    int32_t hover_column() const override { return hover_column_; }
    int32_t hover_row() const override { return hover_row_; }

  private:
    int32_t hover_row_ = -1;
    int32_t hover_column_ = -1;
};

// One row.
class SelectionRow : public HoverModel {
  public:
    // The column is ignored, so the whole row counts as selected.
    bool is_selected(int32_t column, int32_t row) const override { return row == row_; }
    bool is_hover(int32_t column, int32_t row) const override { return row == hover_row(); }
    void on_pen_down(int32_t column, int32_t row, Point, Point, Control&) override;
    void on_pen_drag(int32_t column, int32_t row, Point, Point, Control&) override;
    void on_pen_up(int32_t, int32_t, Point, Point, Control&) override {}
    void on_context_down(int32_t column, int32_t row, Control&) override;
    void on_context_up(int32_t, int32_t, Control&) override {}
    void on_rows_inserted(int32_t after, int32_t count) override;
    void on_rows_removed(int32_t after, int32_t count) override;
    bool on_key(KeyCode key, Control& grid) override;

    // Takes the row unchecked, so -1 selects nothing.
    void select(int32_t row);
    int32_t selected_row() const { return row_; }

  private:
    void select_inside(int32_t row);

    int32_t row_ = -1;
};

// One column.
class SelectionColumn : public HoverModel {
  public:
    bool is_selected(int32_t column, int32_t row) const override { return column == column_; }
    bool is_hover(int32_t column, int32_t row) const override { return column == hover_column(); }
    void on_pen_down(int32_t column, int32_t row, Point, Point, Control&) override;
    void on_pen_drag(int32_t column, int32_t row, Point, Point, Control&) override;
    void on_pen_up(int32_t, int32_t, Point, Point, Control&) override {}
    void on_context_down(int32_t column, int32_t row, Control&) override;
    void on_context_up(int32_t, int32_t, Control&) override {}
    bool on_key(KeyCode key, Control& grid) override;

    void select(int32_t column);
    int32_t selected_column() const { return column_; }

  private:
    void select_inside(int32_t column);

    // Inserted and removed rows cannot move a column, so this policy keeps the empty row
    // notifications of GridModel.
    int32_t column_ = -1;
};

// A default-made index holds -1 in both fields and matches no cell of the grid.
struct CellIndex {
    int32_t column = -1;
    int32_t row = -1;
    // SelectionCell::select needs both fields compared to tell a real change from a drag within
    // one cell.
    bool operator==(const CellIndex&) const = default;
};

// One cell.
class SelectionCell : public HoverModel {
  public:
    bool is_selected(int32_t column, int32_t row) const override {
        return column == cell_.column && row == cell_.row;
    }
    // No hover test of its own: the hovered cell.
    bool is_hover(int32_t column, int32_t row) const override {
        return column == hover_column() && row == hover_row();
    }
    void on_pen_down(int32_t column, int32_t row, Point, Point, Control&) override;
    void on_pen_drag(int32_t column, int32_t row, Point, Point, Control&) override;
    void on_pen_up(int32_t, int32_t, Point, Point, Control&) override {}
    void on_context_down(int32_t column, int32_t row, Control&) override;
    void on_context_up(int32_t, int32_t, Control&) override {}
    bool on_key(KeyCode key, Control& grid) override;

    // Takes the cell unchecked and does not scroll to it, unlike SelectionRow::select; on_key
    // scrolls by itself.
    void select(CellIndex cell);
    CellIndex selected_cell() const { return cell_; }

  private:
    void select_inside(int32_t column, int32_t row);

    CellIndex cell_;
};

// A set of rows and its setters.
class SelectionRowSet : public HoverModel {
  public:
    bool is_selected(int32_t column, int32_t row) const override { return contains(row); }
    bool is_hover(int32_t column, int32_t row) const override { return row == hover_row(); }
    void on_rows_inserted(int32_t after, int32_t count) override;
    void on_rows_removed(int32_t after, int32_t count) override;

    void clear();
    void set_selected(int32_t row, bool on);
    void select_only(int32_t row);
    // Replaces the whole set, where set_range_state changes only the rows of its range.
    void select_range(int32_t first, int32_t last);
    void set_range_state(int32_t a, int32_t b, bool on);
    // Takes the rows as given, without checking them against the row count.
    void assign(const std::set<int32_t>& rows);
    bool contains(int32_t row) const { return rows_.count(row) != 0; }
    const std::set<int32_t>& rows() const { return rows_; }

  private:
    // Replaces the set and reports when it changed.
    void change_to(std::set<int32_t> rows);

    // Changed through change_to, except when inserted or removed rows renumber it.
    std::set<int32_t> rows_;
};

// A set of rows chosen with the pen: plain taps and drags select one row, Ctrl toggles,
// Shift extends from the last tap.
class SelectionRows : public SelectionRowSet {
  public:
    void on_pen_down(int32_t column, int32_t row, Point, Point, Control& painter) override;
    void on_pen_drag(int32_t column, int32_t row, Point, Point, Control&) override;
    void on_pen_up(int32_t, int32_t, Point, Point, Control&) override {}
    void on_context_down(int32_t column, int32_t row, Control& painter) override;
    void on_context_up(int32_t, int32_t, Control&) override {}
    // Keys are reported as unused and leave this selection alone.
    bool on_key(KeyCode, Control&) override { return false; }

  private:
    // Chosen at the press and read by drag_to. A Shift press sets NO_DRAG, so moving the pen
    // afterwards leaves the set as it is.
    enum DragMode { NO_DRAG = 0, TOGGLE_RANGE = 1, SINGLE_ROW = 2 };
    void drag_to(int32_t row);

    int32_t drag_mode_ = NO_DRAG;
    // Whether the pressed row was selected before the press; a Ctrl drag gives its rows the
    // opposite state.
    bool was_selected_ = false;
    // The fixed end of a Ctrl drag.
    int32_t pen_down_row_ = 0;
    // Follows the pen during a drag and is the start of the next Shift range.
    int32_t last_row_ = 0;
};
