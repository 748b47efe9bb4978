// A table of a header row and rows of equal height divided into columns, scrolled by whole
// rows and by pixels. It holds no data: rows, columns and the selection are reached through
// GridModel, which a concrete grid shares with one selection policy.
#pragma once

#include <array>
#include <vector>

#include "toolkit/forms/controls/grid_model.h"
#include "toolkit/forms/controls/look.h"
#include "toolkit/forms/controls/scroll_view.h"

// A pen or context event on a cell.
struct GridItemEvent {
    int32_t column = 0;
    int32_t row = 0;
    Point offset;
    Point point;
    uint32_t flags = 0;
};

// A pen or context event on a header cell.
struct GridHeaderEvent {
    int32_t column = 0;
    Point offset;
    Point point;
    uint32_t flags = 0;
};

class ControlGrid : public ControlScrollView, public virtual GridModel {
  public:
    enum LookIndex {
        ITEM_NORMAL = 0,
        ITEM_SELECTION = 1,
        ITEM_HIGHLIGHT = 2,
        ITEM_SELECTION_HIGHLIGHT = 3,
        HEADER_NORMAL = 4
    };
    // Regions of the painter.
    enum Region { HEADER = 0, ITEMS = 1, OUTSIDE = 2 };

    // The drawing surface and pen handling, in the client area of the view.
    class Painter : public Control {
      public:
        Painter(Container* container, ControlGrid* grid);
        void paint(Canvas& canvas) override;
        void on_pointer_move(Point p) override;
        void on_pointer_leave() override;
        void on_pen_down(Point p, uint32_t flags) override;
        void on_pen_up(Point p, uint32_t flags) override;
        void on_context_down(Point p, uint32_t flags) override;
        void on_context_up(Point p, uint32_t flags) override;
        void on_scroll_step(Point p, int32_t steps) override;
        bool gestures(Point) const override { return gestures_; }

        // Where a painter-relative point falls, the column and row there (-1 for no column,
        // the row count past the last row) and the offset within the cell.
        Region region_at(Point local) const;
        int32_t column_at(int32_t x, int32_t& offset) const;
        int32_t row_at(int32_t y, int32_t& offset) const;
        // The rectangle of a cell inside the painter, offset by its position.
        void cell_rect(int32_t column, int32_t row, Point& position, Point& size) const;
        void set_gestures(bool on) { gestures_ = on; }

      private:
        struct Hit {
            Region region;
            int32_t column;
            int32_t row;
            Point offset;
        };
        Hit hit(Point p) const;
        GridModel& model() const;
        void update_hover(Point p);

        ControlGrid* grid_;
        int32_t pen_state_ = OUTSIDE;
        bool context_pending_ = false;
        bool gestures_ = false;
    };

    ControlGrid(Container* container, const std::wstring& id, SkinScope scope);
    ~ControlGrid() override;

    void on_scroll(Control* sender, int32_t position) override;
    void on_focus_lost() override;
    void on_enabled_changed(bool enabled) override;
    void paint(Canvas& canvas) override;
    bool hit_test(Point p) const override;
    // The control's pen operations and the model's cell operations share their names.
    using GridModel::on_context_down;
    using GridModel::on_pen_down;
    void on_pen_down(Point p, uint32_t flags) override;
    void on_context_down(Point p, uint32_t flags) override;
    void on_button1_down(Point p, uint32_t flags) override;
    bool on_key_down(KeyCode key) override;
    bool on_key_up(KeyCode key) override;
    void set_rect(Point position, Point size) override;
    void load_properties() override;

    virtual int32_t item_height(int32_t row) const { return item_height_; }
    virtual int32_t header_height() const { return 0; }
    // Negative values are proportional weights, others fixed widths in pixels.
    virtual int32_t column_width(int32_t column) const { return -1; }
    virtual void draw_cell(int32_t column, int32_t row, Canvas& canvas, Point position, Point size,
                           bool selected, bool hover) = 0;
    virtual void draw_header_cell(int32_t column, Canvas& canvas, Point position, Point size) {}
    virtual void raise_item_click(const GridItemEvent& event);
    virtual int reserved1() { return 0; }
    virtual void raise_item_context(const GridItemEvent& event);
    virtual int reserved2() { return 0; }
    virtual void raise_header_click(const GridHeaderEvent& event);
    virtual void raise_header_context(const GridHeaderEvent& event);
    virtual void raise_inplace_edit_end(const InplaceEditEnd& end);
    virtual int reserved3() { return 0; }
    virtual void on_lead_click(const GridItemEvent& event) {}
    virtual int32_t lead_width(int32_t row) const { return 0; }
    virtual const Look& look(bool selected, bool highlighted) const;
    const Look& header_look() const { return looks_[HEADER_NORMAL]; }

    // GridModel operations the grid supplies.
    void on_selection_changed(int32_t value) override;
    void refresh() override { invalidate(); }
    void ensure_column_visible(int32_t column) override;
    void ensure_row_visible(int32_t row) override;

    // Lays the grid out again with its rectangle and repaints it (after the counts changed).
    void refresh_layout();
    void start_inplace_edit(Control* control, int32_t column, int32_t row);
    void stop_inplace_edit(bool commit);
    int32_t first_row() const;
    void set_first_row(int32_t row);
    int32_t scroll_x() const;
    void set_scroll_x(int32_t x);
    Point cell_position(int32_t column, int32_t row) const;
    Point cell_size(int32_t column, int32_t row) const;

    const std::vector<int32_t>& column_edges() const { return edges_; }
    Painter& painter() { return painter_; }
    Control* inplace_editor() const { return editor_; }

  private:
    void read_grid_properties();
    int32_t edge_width(int32_t column) const;

    Picture normal_;
    Picture highlighted_;
    Picture disabled_;
    int32_t item_height_ = 40;
    Control* editor_ = nullptr;
    std::vector<int32_t> edges_;
    int32_t edit_row_ = -1;
    int32_t edit_column_ = -1;
    std::array<Look, 5> looks_;
    Painter painter_;
};
