/*
 * Shows cells in columns under a header, with scrolling, hover, clicks and one in-place editor.
 * set_rect turns the column widths into edges_, sets the bars' ranges and places the editor. The
 * Painter, a control of its own, uses edges_ and the bar positions both to draw the cells and to
 * turn a pointer position into a column and row; it passes pen input to the model's hooks and has
 * the grid raise the click events. When the number of columns changes, refresh_layout must run
 * before the next paint, which checks edges_ against it.
 */
#include "toolkit/forms/controls/grid.h"

#include <algorithm>

#include "toolkit/base/log/gluck.h"
#include "toolkit/forms/core/wide_math.h"

namespace {

// Rows a scroll step moves.
constexpr int32_t kRowsPerScrollStep = 3;

} // namespace

ControlGrid::ControlGrid(Container* container, const std::wstring& id, SkinScope scope)
    : ControlScrollView(container, id, scope), painter_(get_panel_container(), this) {
    // The base constructor can't reach this class's load_properties, so the grid's own properties
    // are read here.
    read_grid_properties();
}

ControlGrid::~ControlGrid() = default;

void ControlGrid::load_properties() {
    ControlScrollView::load_properties();
    read_grid_properties();
}

void ControlGrid::read_grid_properties() {
    Look normal;
    normal.picture = get_picture(L"ItemNormal", Picture());
    normal.font = get_font(L"ItemNormal", Font());
    normal.colour = rgb_of(get_color(L"ItemNormal", 0));
    auto read = [this](const wchar_t* name, const Look& fallback) {
        Look look;
        look.picture = get_picture(name, fallback.picture);
        look.font = get_font(name, fallback.font);
        look.colour = rgb_of(get_color(name, value_of(fallback.colour)));
        return look;
    };
    looks_[ITEM_NORMAL] = normal;
    looks_[ITEM_SELECTION] = read(L"ItemSelection", normal);
    looks_[ITEM_HIGHLIGHT] = read(L"ItemHighlight", normal);
    // Falls back to the selection look, so that one must be filled first; the others fall back to
    // the normal look.
    looks_[ITEM_SELECTION_HIGHLIGHT] = read(L"ItemSelectionHighlight", looks_[ITEM_SELECTION]);
    looks_[HEADER_NORMAL] = read(L"HeaderNormal", normal);
    normal_ = get_picture(L"Normal", Picture());
    highlighted_ = get_picture(L"Highlighted", normal_);
    disabled_ = get_picture(L"Disabled", normal_);
    item_height_ = get_scaled_int(L"ItemHeight", 40);
    // Tap-and-hold reaches the cells.
    painter_.set_gestures(Control::gestures(Point{}));
}

const Look& ControlGrid::look(bool selected, bool highlighted) const {
    if (selected && highlighted)
        return looks_[ITEM_SELECTION_HIGHLIGHT];
    if (selected)
        return looks_[ITEM_SELECTION];
    if (highlighted)
        return looks_[ITEM_HIGHLIGHT];
    return looks_[ITEM_NORMAL];
}

// Layout.

void ControlGrid::refresh_layout() {
    // Setting the same rectangle again recomputes edges_, the bars and the editor's place from the
    // current counts and sizes.
    set_rect(position(), size());
    invalidate();
}

void ControlGrid::set_rect(Point position, Point size) {
    Control::set_rect(position, size);
    inner().set_origin_and_size(position, size);
    const int32_t rows = row_count(), columns = column_count();
    const int64_t ih = item_height(0), hh = header_height();
    int64_t fixed = 0, weights = 0;
    int32_t last_proportional = -1;
    for (int32_t c = 0; c < columns; ++c) {
        int32_t width = column_width(c);
        // A negative width is a share of the space left by the fixed columns. Widths 100, -1 and
        // -3 in 500 leave 400, of which the shares get 100 and 300.
        if (width >= 0) {
            fixed += width;
        } else {
            weights += width;
            last_proportional = c;
        }
    }
    // This has to come before the shares are worked out, because they divide the painter's width
    // as it is after this layout.
    layout_client(painter_, {clamp32(fixed), clamp32(ih * rows + hh)}, position, size);
    const int64_t free = std::max<int64_t>(0, int64_t{painter_.size().x} - fixed);
    int64_t remaining = free;
    // edges_ holds one entry more than there are columns: column c runs from edges_[c] to edges_[c
    // + 1], counted before scrolling.
    edges_.assign(1, 0);
    for (int32_t c = 0; c < columns; ++c) {
        int64_t width = column_width(c);
        if (width < 0) {
            // The last share takes what rounding left over: 100 divided among three columns of -1
            // gives 33, 33 and 34.
            width = c == last_proportional ? remaining : width * free / weights;
            remaining -= width;
        }
        edges_.push_back(clamp32(int64_t{edges_.back()} + width));
    }
    if (ih > 0) {
        vertical_bar().set_range(0, rows);
        // Only whole rows count: a height of 330 with a header of 30 and rows of 40 makes a page
        // of 7.
        vertical_bar().set_page(clamp32((int64_t{painter_.size().y} - hh) / ih));
        horizontal_bar().set_range(0, edges_.back());
        horizontal_bar().set_page(painter_.size().x);
    }
    layout_bars();
    if (editor_) {
        // Scrolling comes first, since the place worked out below depends on the scroll positions.
        ensure_column_visible(edit_column_);
        ensure_row_visible(edit_row_);
        Point at = painter_.position();
        int64_t x = edit_column_ >= 0 && edit_column_ < columns
                        ? int64_t{edges_[edit_column_]} - scroll_x()
                        : 0;
        int64_t y = (int64_t{edit_row_} - first_row()) * ih + hh;
        int64_t width = std::min<int64_t>(std::max(edge_width(edit_column_), 0),
                                          int64_t{painter_.size().x} - x);
        int64_t height = std::min<int64_t>(std::max<int64_t>(ih, 0), painter_.size().y - y);
        editor_->set_rect({clamp32(at.x + x), clamp32(at.y + y)},
                          {clamp32(width), clamp32(height)});
        editor_->set_visible(true);
    }
}

int32_t ControlGrid::edge_width(int32_t column) const {
    if (column < 0 || static_cast<size_t>(column) + 1 >= edges_.size())
        return 0;
    return clamp32(int64_t{edges_[column + 1]} - edges_[column]);
}

// Scrolling.

int32_t ControlGrid::first_row() const {
    return const_cast<ControlGrid*>(this)->vertical_bar().position_value();
}
void ControlGrid::set_first_row(int32_t row) {
    vertical_bar().set_position(row, false);
}
int32_t ControlGrid::scroll_x() const {
    return const_cast<ControlGrid*>(this)->horizontal_bar().position_value();
}
void ControlGrid::set_scroll_x(int32_t x) {
    horizontal_bar().set_position(x, false);
}

void ControlGrid::ensure_column_visible(int32_t column) {
    if (column < 0 || column >= column_count() || static_cast<size_t>(column) + 1 >= edges_.size())
        return;
    const int64_t width = painter_.size().x;
    // The right edge is tried first, so a column wider than the view ends up showing its start:
    // with a view of 100 and edges 50 and 200, the scroll goes to 100 and then back to 50.
    if (int64_t{edges_[column + 1]} - scroll_x() > width)
        set_scroll_x(clamp32(edges_[column + 1] - width));
    if (int64_t{edges_[column]} - scroll_x() < 0)
        set_scroll_x(edges_[column]);
}

void ControlGrid::ensure_row_visible(int32_t row) {
    const int32_t first = first_row();
    const int32_t page = vertical_bar().get_page();
    // The scroll moves no further than needed: with first row 10, a page of 5 and row 17, the
    // first row becomes 13 and row 17 the last of the page.
    if (row < first)
        set_first_row(row);
    else if (int64_t{row} >= int64_t{first} + page)
        set_first_row(clamp32(int64_t{row} - page + 1));
}

Point ControlGrid::cell_position(int32_t column, int32_t row) const {
    int64_t x = column >= 0 && static_cast<size_t>(column) < edges_.size() ? edges_[column] : 0;
    return {clamp32(int64_t{position().x} + x - scroll_x()),
            clamp32(int64_t{position().y} + (int64_t{row} - first_row()) * item_height(0) +
                    header_height())};
}

Point ControlGrid::cell_size(int32_t column, int32_t) const {
    return {edge_width(column), item_height(0)};
}

// In-place editing.

void ControlGrid::start_inplace_edit(Control* control, int32_t column, int32_t row) {
    stop_inplace_edit(true);
    if (control->get_container() != get_panel_container())
        gluck(L"ControlGrid::start_inplace_edit",
              L"inplace_control->get_container() != get_panel_container()");
    editor_ = control;
    edit_column_ = column;
    edit_row_ = row;
    control->set_zorder(1);
    // The layout places the editor over its cell and shows it, before it gets the focus.
    refresh_layout();
    control->set_focus();
}

void ControlGrid::stop_inplace_edit(bool commit) {
    if (!editor_)
        return;
    editor_->set_visible(false);
    inner().set_focus(nullptr);
    // The cell is copied and the members are cleared before the event is raised, so a handler can
    // start another edit, and a nested stop returns at once.
    InplaceEditEnd end{edit_column_, edit_row_, commit};
    editor_ = nullptr;
    edit_column_ = -1;
    edit_row_ = -1;
    raise_inplace_edit_end(end);
    invalidate();
}

// Events.

void ControlGrid::raise_item_click(const GridItemEvent& event) {
    on_item_click(this, GridCell{event.column, event.row});
}
void ControlGrid::raise_item_context(const GridItemEvent& event) {
    on_item_context(this, GridCell{event.column, event.row});
}
void ControlGrid::raise_header_click(const GridHeaderEvent& event) {
    on_header_click(this, event.column);
}
void ControlGrid::raise_header_context(const GridHeaderEvent& event) {
    on_header_context(this, event.column);
}
void ControlGrid::raise_inplace_edit_end(const InplaceEditEnd& end) {
    on_inplace_edit_end(this, end);
}

void ControlGrid::on_selection_changed(int32_t value) {
    on_selection_change(this, value);
    invalidate();
}

void ControlGrid::on_scroll(Control* sender, int32_t) {
    // Only the grid's own bars move it; the event stops here.
    if (sender == &vertical_bar() || sender == &horizontal_bar())
        invalidate();
}

void ControlGrid::on_focus_lost() {
    ControlScrollView::on_focus_lost();
    // Losing the focus commits the entry, while disabling the grid discards it.
    stop_inplace_edit(true);
}

void ControlGrid::on_enabled_changed(bool enabled) {
    ControlScrollView::on_enabled_changed(enabled);
    if (!enabled)
        stop_inplace_edit(false);
}

void ControlGrid::paint(Canvas& canvas) {
    const Picture& state = !is_enabled() ? disabled_ : Control::is_hover() ? highlighted_ : normal_;
    state.draw(canvas, position(), size());
    ControlScrollView::paint(canvas);
}

bool ControlGrid::hit_test(Point p) const {
    if (ControlScrollView::hit_test(p))
        return true;
    const Picture& state = !is_enabled() ? disabled_ : Control::is_hover() ? highlighted_ : normal_;
    return Control::hit_test(p) && !state.hit_test(p, position(), size());
}

void ControlGrid::on_pen_down(Point p, uint32_t flags) {
    // editor_ is tested after the base class has handled the press, so an edit opened during that
    // handling survives when p lies in its editor.
    ControlScrollView::on_pen_down(p, flags);
    if (editor_ && !editor_->hit_test(p))
        stop_inplace_edit(true);
}

void ControlGrid::on_context_down(Point p, uint32_t flags) {
    ControlScrollView::on_context_down(p, flags);
    if (editor_ && !editor_->hit_test(p))
        stop_inplace_edit(true);
}

void ControlGrid::on_button1_down(Point p, uint32_t flags) {
    ControlScrollView::on_button1_down(p, flags);
    if (editor_ && !editor_->hit_test(p))
        stop_inplace_edit(true);
}

bool ControlGrid::on_key_down(KeyCode key) {
    if (editor_) {
        // Enter commits and Escape discards; while an editor is open, the other keys go to inner()
        // and don't reach on_key.
        if (key == KEY_ESCAPE || key == KEY_ENTER) {
            stop_inplace_edit(key == KEY_ENTER);
            return true;
        }
        return inner().on_key_down(key);
    }
    if (key == KEY_MENU)
        return true;
    if (!on_key(key, *this))
        return false;
    refresh_layout();
    return true;
}

bool ControlGrid::on_key_up(KeyCode key) {
    return editor_ ? inner().on_key_up(key) : false;
}

// The painter.

ControlGrid::Painter::Painter(Container* container, ControlGrid* grid)
    : Control(container, L"", SCOPE_NONE), grid_(grid) {}

GridModel& ControlGrid::Painter::model() const {
    // The grid's names clash with the control's pen operations: call them as the model's.
    return *grid_;
}

ControlGrid::Region ControlGrid::Painter::region_at(Point local) const {
    if (local.y < 0 || local.y >= size().y)
        return OUTSIDE;
    return local.y < grid_->header_height() ? HEADER : ITEMS;
}

int32_t ControlGrid::Painter::column_at(int32_t x, int32_t& offset) const {
    offset = 0;
    const int32_t columns = grid_->column_count();
    const std::vector<int32_t>& edges = grid_->edges_;
    // With edges_ out of step with the column count nothing is hit, until refresh_layout brings
    // them together.
    if (x < 0 || columns == 0 || edges.size() != static_cast<size_t>(columns) + 1)
        return -1;
    int64_t at = int64_t{grid_->scroll_x()} + x;
    for (int32_t c = 0; c < columns; ++c) {
        if (edges[c] <= at && at < edges[c + 1]) {
            offset = clamp32(at - edges[c]);
            return c;
        }
    }
    return -1;
}

int32_t ControlGrid::Painter::row_at(int32_t y, int32_t& offset) const {
    offset = 0;
    const int32_t rows = grid_->row_count();
    const int64_t ih = grid_->item_height(0), hh = grid_->header_height();
    // Rows without height are never hit.
    if (ih <= 0)
        return rows;
    const int64_t first = grid_->first_row();
    // With first row 5, a header of 30 and rows of 40, y 115 gives row 7 and offset 5. Over the
    // header the first row is taken, with a negative offset.
    int64_t row = y < hh ? first : first + (y - hh) / ih;
    // The row is capped at the last one in view, which matters when a drag leaves the lower edge.
    // The -1 keeps out a row that would start exactly at that edge: with first row 5, 160 below
    // the header is four rows of 40, 5 to 8.
    int64_t last_visible = first + (int64_t{size().y} - hh - 1) / ih;
    if (last_visible < 1)
        last_visible = 0;
    row = std::min(row, last_visible);
    // The row count itself stands for a place below the last row.
    if (row >= rows)
        return rows;
    offset = clamp32(y - (row - first) * ih - hh);
    return clamp32(row);
}

ControlGrid::Painter::Hit ControlGrid::Painter::hit(Point p) const {
    Point local{clamp32(int64_t{p.x} - position().x), clamp32(int64_t{p.y} - position().y)};
    // Column and row are filled in whatever the region is, so callers must test the region or cope
    // with -1 and the row count.
    Hit h{region_at(local), -1, -1, {}};
    h.column = column_at(local.x, h.offset.x);
    h.row = row_at(local.y, h.offset.y);
    return h;
}

void ControlGrid::Painter::cell_rect(int32_t column, int32_t row, Point& at, Point& extent) const {
    const int32_t columns = grid_->column_count();
    const int64_t width = size().x, height = size().y;
    const int64_t ih = grid_->item_height(0), hh = grid_->header_height();
    int64_t x = column < 0 ? 0
                : column >= columns || grid_->edges_.empty()
                    ? width
                    : int64_t{grid_->edges_[column]} - grid_->scroll_x();
    x = std::clamp<int64_t>(x, 0, std::max<int64_t>(width, 0));
    int64_t y = (int64_t{row} - grid_->first_row()) * ih + hh;
    y = std::clamp<int64_t>(y, hh, std::max(hh, height - hh));
    int64_t w = std::min<int64_t>(grid_->edge_width(column), width - x);
    at = {clamp32(int64_t{position().x} + x), clamp32(int64_t{position().y} + y)};
    extent = {clamp32(w), clamp32(ih)};
}

void ControlGrid::Painter::paint(Canvas& canvas) {
    const int32_t columns = grid_->column_count();
    const std::vector<int32_t>& edges = grid_->edges_;
    // column_x and edge_width rely on edges_ matching the columns, so a changed column count needs
    // refresh_layout before it is painted.
    if (edges.size() != static_cast<size_t>(columns) + 1)
        gluck(L"ControlGrid::Painter::paint", L"Number of items in grid " + grid_->id() +
                                                  L" had changed, but no refresh was called");
    canvas.push_clip(position(), size());
    const int64_t sx = grid_->scroll_x();
    const int32_t hh = grid_->header_height();
    auto column_x = [&](int32_t c) { return clamp32(int64_t{position().x} + edges[c] - sx); };
    for (int32_t c = 0; c < columns; ++c)
        grid_->draw_header_cell(c, canvas, {column_x(c), position().y}, {grid_->edge_width(c), hh});
    const int32_t rows = grid_->row_count();
    const int64_t ih = grid_->item_height(0);
    int64_t top = hh;
    // Drawing starts at the first row in view and stops once a row would begin at or below the
    // lower edge; the clip cuts a row that is only partly in view.
    for (int32_t row = grid_->first_row(); row < rows && top < size().y && ih > 0; ++row) {
        for (int32_t c = 0; c < columns; ++c) {
            grid_->draw_cell(c, row, canvas, {column_x(c), clamp32(position().y + top)},
                             {grid_->edge_width(c), clamp32(ih)}, model().is_selected(c, row),
                             model().is_hover(c, row));
        }
        top += ih;
    }
    canvas.pop_clip();
}

void ControlGrid::Painter::update_hover(Point p) {
    Hit h = hit(p);
    if (h.region == ITEMS)
        model().set_hover(h.column, h.row);
    else
        model().set_hover(-1, -1);
}

void ControlGrid::Painter::on_pointer_move(Point p) {
    update_hover(p);
    // pen_state_ is the region where the press began, so a drag from the items goes on outside
    // them, and the model may then get a column of -1 or the row count as its row.
    if (pen_state_ == ITEMS) {
        Hit h = hit(p);
        model().on_pen_drag(h.column, h.row, h.offset, p, *this);
    }
}

void ControlGrid::Painter::on_pointer_leave() {
    model().set_hover(-1, -1);
}

void ControlGrid::Painter::on_pen_down(Point p, uint32_t flags) {
    Hit h = hit(p);
    // A press within the lead width of the first column is handed over whole: pen_state_ isn't set
    // for it, so its release makes no item click.
    if (h.column == 0 && h.offset.x < grid_->lead_width(h.row)) {
        grid_->on_lead_click({h.column, h.row, h.offset, p, flags});
        return;
    }
    pen_state_ = h.region;
    if (h.region == ITEMS)
        model().on_pen_down(h.column, h.row, h.offset, p, *this);
}

void ControlGrid::Painter::on_pen_up(Point p, uint32_t flags) {
    Hit h = hit(p);
    int32_t state = pen_state_;
    pen_state_ = OUTSIDE;
    if (state == HEADER && h.region == HEADER) {
        grid_->raise_header_click({h.column, h.offset, p, flags});
    } else if (state == ITEMS) {
        // The model hears of each release that follows a press on the items, but a click needs the
        // release there too; it carries the cell of the release, not of the press.
        model().on_pen_up(h.column, h.row, h.offset, p, *this);
        if (h.region == ITEMS)
            grid_->raise_item_click({h.column, h.row, h.offset, p, flags});
    }
}

void ControlGrid::Painter::on_context_down(Point p, uint32_t) {
    Hit h = hit(p);
    if (h.column == 0 && h.offset.x < grid_->lead_width(h.row))
        return;
    if (h.region != ITEMS)
        return;
    // Set only for a press on the items outside the lead width; on_context_up does nothing without
    // it.
    context_pending_ = true;
    model().on_context_down(h.column, h.row, *this);
}

void ControlGrid::Painter::on_context_up(Point p, uint32_t flags) {
    if (!context_pending_)
        return;
    context_pending_ = false;
    Hit h = hit(p);
    model().on_context_up(h.column, h.row, *this);
    if (h.region == HEADER)
        grid_->raise_header_context({h.column, h.offset, p, flags});
    else if (h.region == ITEMS)
        grid_->raise_item_context({h.column, h.row, h.offset, p, flags});
}

void ControlGrid::Painter::on_scroll_step(Point p, int32_t steps) {
    // Positive steps move towards the top: two steps from row 10 ask for row 4.
    grid_->set_first_row(
        clamp32(int64_t{grid_->first_row()} - int64_t{kRowsPerScrollStep} * steps));
    // The rows have moved under a pointer that stands still, so the hovered cell is found anew.
    update_hover(p);
}
