// The grid: column widths, hit tests of the header and the items, clicks, scrolling, in-place
// edits and their ends, and the selection policies' tables of input to selection.
#include <functional>
#include <memory>

#include "toolkit/forms/form/form.h"
#include "toolkit/forms/tests/forms_harness.h"
#include "toolkit/forms/tests/probe.h"
#include "toolkit/forms/tests/test_grids.h"
#include "toolkit/forms/window/form_window.h"

namespace forms_test {
namespace {

// Drives grids on a small test form with simulated stylus and keys, and checks layout, hit tests,
// in-place edits and selection. The fixture loads one skin and opens its form, and each test makes
// the grid it needs. Controls are changed inside ui->run, while taps and key presses go through
// the driver. What the grid reports lands in a shared listener, so tests compare both its state
// and the recorded events. The policy tests mostly bypass the screen and call the grid's model
// directly, clearing the recorded changes before each input.
constexpr int kTop = 26;

// A grid 150 by 120 at (10, 10) whose vertical bar takes 20: the painter is 130 wide.
constexpr const char* grid_skin = R"(
skin Test
size 240 320
kind Part
kind Bar
  string KindMin Part
  string KindMax Part
  string KindSpace Part
  string KindTrack Part
  int MinButtonSize 10
  int MaxButtonSize 10
form Grids
  point Size 240 268
  int StartPosition 3
  control grid
    point Position 10 10
    point Size 150 120
    string KindScroll Bar
    string KindHScroll Bar
    int ScrollWidth 20
    int ItemHeight 20
  control flat
    point Position 10 10
    point Size 150 120
    string KindScroll Bar
    string KindHScroll Bar
    int ScrollWidth 20
    int ItemHeight 0
)";

// Each selection policy makes TestGrid a different type, hence one pointer per policy; a test
// fills the one it needs through make and the rest stay null.
class GridTest : public FormsTest {
  protected:
    // The skin has to be loaded first, because the form is opened from its Grids section.
    void SetUp() override {
        load_skin(grid_skin);
        form = open_form(L"Grids", &listener);
    }
    // Takes everything down in the reverse order of construction: editors sit in a grid's panel
    // container and grids sit on the form, so neither may outlive its parent. It runs inside
    // ui->run, as the construction did. Pointers a test never filled are null, and resetting them
    // does nothing.
    void TearDown() override {
        ui->run([&] {
            editors.clear();
            rows.reset();
            columns.reset();
            cells.reset();
            sets.reset();
            form.reset();
        });
    }
    // Builds the grid through ui->run and leaves it owned by the fixture pointer passed in; the
    // returned reference is valid until TearDown. The id picks the skin section: grid has rows 20
    // high, flat has a row height of 0.
    template <class G> G& make(std::unique_ptr<G>& grid, const wchar_t* id = L"grid") {
        ui->run([&] { grid = std::make_unique<G>(form.get(), id); });
        return *grid;
    }
    // Takes form coordinates like tap does and adds kTop to reach the screen row, so form y 15 is
    // read at screen y 41.
    COLORREF pixel(int x, int y) { return driver.screen().at(x, y + kTop); }
    void tap(int x, int y) {
        driver.tap(x, y + kTop);
        // The clock moves on by 2000 after the tap, so two taps in one test count as separate
        // clicks.
        driver.advance(2000); // no double taps
    }

    // Declared ahead of the form, which is given its address, so the listener is destroyed after
    // the form.
    Listener listener;
    std::unique_ptr<Form> form;
    std::unique_ptr<TestGrid<SelectionRow>> rows;
    std::unique_ptr<TestGrid<SelectionColumn>> columns;
    std::unique_ptr<TestGrid<SelectionCell>> cells;
    std::unique_ptr<TestGrid<SelectionRows>> sets;
    std::vector<std::unique_ptr<Probe>> editors;
};

// A negative width is a share of what the fixed widths leave over. For {-1, -1, -2, 30} the free
// width is 130 - 30 = 100 over four shares, so the columns are 25, 25, 50 and 30 wide. When fixed
// widths exceed the painter, as with 200, nothing is free and the shares become 0 instead of
// negative. The edges hold one more entry than the columns, so no columns still give {0}.
TEST_F(GridTest, ProportionalColumnsShareTheFreeWidthAndTheLastTakesTheRest) {
    auto& grid = make(rows);
    EXPECT_EQ(grid.painter().size(), (Point{130, 120}));
    struct Case {
        std::vector<int32_t> widths;
        std::vector<int32_t> edges;
    };
    for (const Case& c :
         {Case{{-1, -1, -2, 30}, {0, 25, 50, 100, 130}}, Case{{-1, -1, 200}, {0, 0, 0, 200}},
          Case{{-3}, {0, 130}}, Case{{40, -1, -1}, {0, 40, 85, 130}}, Case{{}, {0}}}) {
        // New widths take effect through refresh_layout, so both are done in one ui->run before
        // the edges are read.
        ui->run([&] {
            grid.widths = c.widths;
            grid.refresh_layout();
        });
        EXPECT_EQ(grid.column_edges(), c.edges) << c.widths.size();
    }
}

// Taps are in form coordinates and the grid starts at (10, 10), so (70, 50) is (60, 40) inside it:
// column 2 starts at 50, and (40 - 20) / 20 gives row 1 once the header is taken off.
TEST_F(GridTest, TapsFindHeaderAndCellsAndPressAndReleaseMustShareTheRegion) {
    auto& grid = make(rows);
    // Header 20 high, rows 20 high from y = 30 on screen-relative form coordinates.
    tap(20, 15);
    EXPECT_EQ(listener.header_clicks, std::vector<int32_t>{0});
    tap(70, 50);
    ASSERT_EQ(listener.item_clicks.size(), 1u);
    EXPECT_EQ(listener.item_clicks[0].column, 2);
    EXPECT_EQ(listener.item_clicks[0].row, 1);
    EXPECT_EQ(grid.selected_row(), 1);
    // Press in the header, release on the items: nothing.
    driver.stylus_down(20, 15 + kTop);
    // The pen goes from the header, at local y 5, to the items, at local y 50. The click counts
    // checked next must be the same as before the stroke.
    driver.stylus_move(20, 60 + kTop);
    driver.stylus_up(20, 60 + kTop);
    driver.advance(2000);
    EXPECT_EQ(listener.header_clicks.size(), 1u);
    EXPECT_EQ(listener.item_clicks.size(), 1u);
    // Below the last row: the release still clicks, with the row count as row; the row policy
    // keeps its selection.
    ui->run([&] {
        // With three rows, the tap at form y 110 is local y 100, which by height alone would be
        // row 4. The reported row is held at the row count, 3, so a listener must expect an index
        // one past the last row.
        grid.row_total = 3;
        grid.refresh_layout();
    });
    tap(20, 110);
    ASSERT_EQ(listener.item_clicks.size(), 2u);
    EXPECT_EQ(listener.item_clicks[1].row, 3);
    EXPECT_EQ(grid.selected_row(), 1);
    // Screen: the header grey, the selected row red, the others white.
    EXPECT_EQ(pixel(20, 15), RGB(128, 128, 128));
    EXPECT_EQ(pixel(20, 50), RGB(255, 0, 0));
    EXPECT_EQ(pixel(20, 70), RGB(255, 255, 255));
}

// Asks the painter directly in its own coordinates, with 0, 0 at its corner. Region and column are
// judged separately: x 130 is just past the last column and gives column -1 with offset 0, yet the
// region is still ITEMS. The row stays within the visible ones: y 120 is below them, so it counts
// for row 4 and its offset is 120 - 20 - 80 = 20.
TEST_F(GridTest, HitTestsOfThePainter) {
    auto& grid = make(rows);
    struct Case {
        Point local;
        ControlGrid::Region region;
        int32_t column, row;
        Point offset;
    };
    // Offsets are measured from the top of the row the point counts for (the header counts for
    // the first row, so its offsets are negative).
    for (Case c : {Case{{0, 0}, ControlGrid::HEADER, 0, 0, {0, -20}},
                   Case{{60, 45}, ControlGrid::ITEMS, 2, 1, {10, 5}},
                   Case{{129, 119}, ControlGrid::ITEMS, 3, 4, {29, 19}},
                   Case{{130, 50}, ControlGrid::ITEMS, -1, 1, {0, 10}},
                   Case{{-1, 50}, ControlGrid::ITEMS, -1, 1, {0, 10}},
                   Case{{10, 120}, ControlGrid::OUTSIDE, 0, 4, {10, 20}},
                   Case{{10, -1}, ControlGrid::OUTSIDE, 0, 0, {10, -21}}}) {
        int32_t ox = 0, oy = 0;
        const auto& p = grid.painter();
        EXPECT_EQ(p.region_at(c.local), c.region) << c.local.x << "," << c.local.y;
        EXPECT_EQ(p.column_at(c.local.x, ox), c.column) << c.local.x;
        EXPECT_EQ(p.row_at(c.local.y, oy), c.row) << c.local.y;
        EXPECT_EQ((Point{ox, oy}), c.offset) << c.local.x << "," << c.local.y;
    }
    // Scrolled down by 5 rows; three scroll steps up from the top stay at row 0.
    ui->run([&] { grid.set_first_row(5); });
    int32_t oy = 0;
    // Local y 25 is in the first visible row, and that row is now row 5, so the result includes
    // the scroll position.
    EXPECT_EQ(grid.painter().row_at(25, oy), 5);
    // One scroll step moves three rows, from 5 to 2. Three steps would then go 9 rows up, past the
    // top, and the first row is held at 0.
    ui->run([&] { grid.painter().on_scroll_step({20, 50}, 1); });
    EXPECT_EQ(grid.first_row(), 2);
    ui->run([&] { grid.painter().on_scroll_step({20, 50}, 3); });
    EXPECT_EQ(grid.first_row(), 0);
    // Ten rows with five visible put the last page at 10 - 5 = 5, and a larger first row is
    // brought back to it.
    ui->run([&] { grid.set_first_row(100); });
    EXPECT_EQ(grid.first_row(), 5) << "the last page";
}

// With a row height of 0 there is nothing to divide by, so row_at answers with the row count, 10.
// That is not a valid row, so the tap leaves the selection at -1.
TEST_F(GridTest, AGridWithoutRowHeightHitsNoRow) {
    auto& grid = make(rows, L"flat");
    int32_t oy = 0;
    EXPECT_EQ(grid.painter().row_at(50, oy), 10);
    tap(20, 50);
    EXPECT_EQ(grid.selected_row(), -1);
}

// One editor serves all the edits, so each start has to move and show it again. Escape ends an
// edit without commit; Enter, a tap elsewhere and the start of another edit end it with commit.
TEST_F(GridTest, InPlaceEditsEndByEscapeEnterATapElsewhereAndANewEdit) {
    auto& grid = make(rows);
    Probe* editor = nullptr;
    auto start = [&](int32_t column, int32_t row) {
        ui->run([&] {
            if (!editor) {
                // The editor is made on the first call only, inside the grid's panel container,
                // the parent start_inplace_edit demands.
                editors.push_back(
                    std::make_unique<Probe>(grid.get_panel_container(), L"editor", SCOPE_NONE));
                editor = editors.back().get();
            }
            grid.start_inplace_edit(editor, column, row);
        });
    };
    start(1, 1);
    // Cell (1, 1) starts at column edge 25 and below the header and one row, so its form position
    // is (10 + 25, 10 + 20 + 20) and its size is that of the cell.
    EXPECT_EQ(editor->position(), (Point{35, 50}));
    EXPECT_EQ(editor->size(), (Point{25, 20}));
    EXPECT_TRUE(editor->is_visible());
    EXPECT_TRUE(editor->is_focused());
    driver.press_key(VK_ESCAPE);
    EXPECT_FALSE(editor->own_visible());
    start(2, 2);
    driver.press_key(VK_RETURN);
    start(3, 3);
    // The tap ends the edit and also selects the row it hits, row 1, which the later check of the
    // selection relies on.
    tap(20, 50);
    start(0, 0);
    start(0, 1);
    // Five edits were started but only four have ended; the last, on (0, 1), is still open for the
    // key and disabling checks below.
    ASSERT_EQ(listener.edit_ends.size(), 4u);
    struct End {
        int32_t column, row;
        bool commit;
    };
    const End expected[] = {{1, 1, false}, {2, 2, true}, {3, 3, true}, {0, 0, true}};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(listener.edit_ends[i].column, expected[i].column) << i;
        EXPECT_EQ(listener.edit_ends[i].row, expected[i].row) << i;
        EXPECT_EQ(listener.edit_ends[i].commit, expected[i].commit) << i;
    }
    // Keys other than Escape and Enter reach the editor; disabling ends without commit.
    driver.press_key(VK_DOWN);
    EXPECT_EQ(grid.selected_row(), 1) << "the selection does not move while editing";
    ui->run([&] { grid.set_enabled(false); });
    ASSERT_EQ(listener.edit_ends.size(), 5u);
    EXPECT_FALSE(listener.edit_ends[4].commit);
    // An edit on a row below the visible page scrolls it into view.
    ui->run([&] { grid.set_enabled(true); });
    start(0, 8);
    // Five rows fit, so row 8 becomes the lowest visible row when the first is 8 - 4 = 4. The
    // editor then sits at y 10 + 20 + 4 * 20 = 110.
    EXPECT_EQ(grid.first_row(), 4);
    EXPECT_EQ(editor->position(), (Point{10, 110}));
}

// The selection policies: each case starts from a state, gives one input with modifiers held,
// and expects the selection, whether a key was handled and how many changes were reported.
enum class Input { DOWN, DRAG, CONTEXT, KEY, INSERT, REMOVE };

// Both default to released, so {} in the tables means no modifier and {false, true} means ctrl
// alone.
struct Modifiers {
    bool shift = false;
    bool ctrl = false;
};

class PolicyTest : public GridTest {
  protected:
    // Passes one input straight to the grid's model, with empty points where a pen position would
    // be. For INSERT and REMOVE the column and row arguments carry the row after which the change
    // happens and the number of rows. Modifiers are held with the driver around the call, so the
    // policy finds them down while it runs. handled is set to false here and changes only for KEY.
    template <class G>
    void give(G& grid, Input input, int32_t column, int32_t row, KeyCode key, Modifiers mods,
              bool& handled) {
        if (mods.shift)
            driver.hold_key(VK_SHIFT);
        if (mods.ctrl)
            driver.hold_key(VK_CONTROL);
        // Setting up a case can itself report changes, so they are dropped here and the counts
        // cover this input alone.
        listener.selection_changes.clear();
        ui->run([&] {
            GridModel& m = grid.model();
            Control& painter = grid.painter();
            handled = false;
            switch (input) {
            case Input::DOWN:
                m.on_pen_down(column, row, {}, {}, painter);
                break;
            case Input::DRAG:
                m.on_pen_drag(column, row, {}, {}, painter);
                break;
            case Input::CONTEXT:
                m.on_context_down(column, row, painter);
                break;
            case Input::KEY:
                handled = m.on_key(key, grid);
                break;
            case Input::INSERT:
                m.on_rows_inserted(column, row);
                break;
            case Input::REMOVE:
                m.on_rows_removed(column, row);
                break;
            }
        });
        if (mods.shift)
            driver.release_key(VK_SHIFT);
        if (mods.ctrl)
            driver.release_key(VK_CONTROL);
    }
};

// Clicks outside the rows and moves that stop at an edge leave the selection alone, and a key that
// moves nothing counts as unhandled. Insertions and removals shift the index without reporting a
// change: removing two rows after row 2 takes rows 3 and 4, so selection 4 becomes -1 and 6
// becomes 4.
TEST_F(PolicyTest, OneRow) {
    auto& grid = make(rows);
    struct Case {
        int32_t rows, from;
        Input input;
        int32_t a, b; // column and row, or after and count
        KeyCode key;
        int32_t selected;
        bool handled;
        size_t changes;
    };
    const Case cases[] = {
        {10, -1, Input::DOWN, 0, 3, KEY_NONE, 3, false, 1},
        {10, 3, Input::DOWN, 2, 3, KEY_NONE, 3, false, 0},
        {10, 3, Input::DOWN, 0, 10, KEY_NONE, 3, false, 0},
        {10, -1, Input::DRAG, -1, 5, KEY_NONE, 5, false, 1},
        {10, 1, Input::CONTEXT, 0, 2, KEY_NONE, 2, false, 1},
        {10, 2, Input::REMOVE, 2, 2, KEY_NONE, 2, false, 0},
        {10, 4, Input::REMOVE, 2, 2, KEY_NONE, -1, false, 0},
        {10, 6, Input::REMOVE, 2, 2, KEY_NONE, 4, false, 0},
        {10, 4, Input::INSERT, 3, 2, KEY_NONE, 6, false, 0},
        {10, 3, Input::INSERT, 3, 2, KEY_NONE, 3, false, 0},
        {10, -1, Input::KEY, 0, 0, KEY_DOWN, 0, true, 1},
        {10, 9, Input::KEY, 0, 0, KEY_DOWN, 9, false, 0},
        {10, 0, Input::KEY, 0, 0, KEY_UP, 0, false, 0},
        {10, -1, Input::KEY, 0, 0, KEY_UP, 0, true, 1},
        {10, 5, Input::KEY, 0, 0, KEY_UP, 4, true, 1},
        {10, 5, Input::KEY, 0, 0, KEY_PAGE_DOWN, 6, true, 1},
        {10, 5, Input::KEY, 0, 0, KEY_HOME, 0, true, 1},
        {10, 5, Input::KEY, 0, 0, KEY_END, 9, true, 1},
        {10, 5, Input::KEY, 0, 0, KEY_LEFT, 5, false, 0},
        {0, -1, Input::KEY, 0, 0, KEY_DOWN, -1, false, 0},
    };
    for (const Case& c : cases) {
        ui->run([&] {
            // The row count is set and laid out before the selection, as the last case works on an
            // empty grid.
            grid.row_total = c.rows;
            grid.refresh_layout();
            grid.select(c.from);
        });
        bool handled = false;
        give(grid, c.input, c.a, c.b, c.key, {}, handled);
        SCOPED_TRACE(testing::Message() << "from " << c.from << " input " << int(c.input) << " "
                                        << c.a << "," << c.b << " key " << int(c.key));
        EXPECT_EQ(grid.selected_row(), c.selected);
        EXPECT_EQ(handled, c.handled);
        EXPECT_EQ(listener.selection_changes.size(), c.changes);
    }
}

// Only the column matters here, so a press on row 10 still selects column 1. In contrast to the
// row policy, left and right are handled even at an edge where nothing moves. Each reported change
// carries the column selected before it.
TEST_F(PolicyTest, OneColumn) {
    auto& grid = make(columns);
    struct Case {
        int32_t from;
        Input input;
        int32_t column, row;
        KeyCode key;
        int32_t selected;
        bool handled;
        std::vector<int32_t> changes; // the previous column each change carries
    };
    const Case cases[] = {
        {-1, Input::DOWN, 1, 10, KEY_NONE, 1, false, {-1}},
        {1, Input::DOWN, -1, 2, KEY_NONE, 1, false, {}},
        {1, Input::DRAG, 2, 0, KEY_NONE, 2, false, {1}},
        {1, Input::CONTEXT, 3, 0, KEY_NONE, 3, false, {1}},
        {-1, Input::KEY, 0, 0, KEY_RIGHT, 0, true, {-1}},
        {3, Input::KEY, 0, 0, KEY_RIGHT, 3, true, {}},
        {2, Input::KEY, 0, 0, KEY_LEFT, 1, true, {2}},
        {0, Input::KEY, 0, 0, KEY_LEFT, 0, true, {}},
        {2, Input::KEY, 0, 0, KEY_HOME, 0, true, {2}},
        {0, Input::KEY, 0, 0, KEY_END, 3, true, {0}},
        {0, Input::KEY, 0, 0, KEY_DOWN, 0, false, {}},
    };
    for (const Case& c : cases) {
        ui->run([&] { grid.select(c.from); });
        bool handled = false;
        give(grid, c.input, c.column, c.row, c.key, {}, handled);
        SCOPED_TRACE(testing::Message()
                     << "from " << c.from << " input " << int(c.input) << " key " << int(c.key));
        EXPECT_EQ(grid.selected_column(), c.selected);
        EXPECT_EQ(handled, c.handled);
        EXPECT_EQ(listener.selection_changes, c.changes);
    }
}

// A press or drag needs both a valid column and a valid row, otherwise the cell is kept. Keys
// change one coordinate and leave the other, even if it is -1: down from {-1, -1} gives {-1, 0}.
// Home and End move along the row, so {2, 4} goes to {0, 4}.
TEST_F(PolicyTest, OneCell) {
    auto& grid = make(cells);
    struct Case {
        CellIndex from;
        Input input;
        int32_t column, row;
        KeyCode key;
        CellIndex selected;
        bool handled;
        size_t changes;
    };
    const Case cases[] = {
        {{-1, -1}, Input::DOWN, 1, 2, KEY_NONE, {1, 2}, false, 1},
        {{1, 2}, Input::DOWN, 1, 10, KEY_NONE, {1, 2}, false, 0},
        {{1, 2}, Input::DRAG, -1, 3, KEY_NONE, {1, 2}, false, 0},
        {{1, 2}, Input::CONTEXT, 2, 3, KEY_NONE, {2, 3}, false, 1},
        {{-1, 0}, Input::KEY, 0, 0, KEY_DOWN, {-1, 1}, true, 1},
        {{-1, -1}, Input::KEY, 0, 0, KEY_DOWN, {-1, 0}, true, 1},
        {{-1, -1}, Input::KEY, 0, 0, KEY_RIGHT, {0, -1}, true, 1},
        {{3, 2}, Input::KEY, 0, 0, KEY_RIGHT, {3, 2}, true, 0},
        {{1, 9}, Input::KEY, 0, 0, KEY_DOWN, {1, 9}, true, 0},
        {{1, 0}, Input::KEY, 0, 0, KEY_UP, {1, 0}, true, 0},
        {{2, 4}, Input::KEY, 0, 0, KEY_HOME, {0, 4}, true, 1},
        {{0, 4}, Input::KEY, 0, 0, KEY_END, {3, 4}, true, 1},
        {{0, 4}, Input::KEY, 0, 0, KEY_PAGE_UP, {0, 4}, false, 0},
    };
    for (const Case& c : cases) {
        ui->run([&] { grid.select(c.from); });
        bool handled = false;
        give(grid, c.input, c.column, c.row, c.key, {}, handled);
        SCOPED_TRACE(testing::Message() << "from " << c.from.column << "," << c.from.row
                                        << " input " << int(c.input) << " key " << int(c.key));
        EXPECT_EQ(grid.selected_cell(), c.selected);
        EXPECT_EQ(handled, c.handled);
        EXPECT_EQ(listener.selection_changes.size(), c.changes);
    }
}

// Steps of a case build on one another, and the drag steps hold no modifier: the press decides
// whether the drag adds or removes. Ctrl-pressing selected row 2 removes it, so dragging to 5
// removes rows 2 to 5 and leaves {1, 6}. In the last case, inserting two rows after 3 moves 5 and
// 8 to 7 and 10; removing five after 2 then drops 3 and 7 and moves 10 to 5.
TEST_F(PolicyTest, ASetOfRows) {
    auto& grid = make(sets);
    using Rows = std::set<int32_t>;
    struct Step {
        Input input;
        int32_t a, b;
        Modifiers mods;
        Rows after;
        size_t changes;
    };
    struct Case {
        const char* name;
        Rows from;
        std::vector<Step> steps;
    };
    const Case cases[] = {
        {"plain drag keeps the row under the pen",
         {},
         {{Input::DOWN, 0, 2, {}, {2}, 1},
          {Input::DRAG, 0, 4, {}, {4}, 1},
          {Input::DRAG, 0, 4, {}, {4}, 0}}},
        {"ctrl-drag from a selected row deselects every row crossed",
         {1, 2, 3, 4, 6},
         {{Input::DOWN, 0, 2, {false, true}, {1, 3, 4, 6}, 1}, {Input::DRAG, 0, 5, {}, {1, 6}, 1}}},
        {"ctrl-drag from an unselected row selects the range",
         {0},
         {{Input::DOWN, 0, 3, {false, true}, {0, 3}, 1}, {Input::DRAG, 0, 5, {}, {0, 3, 4, 5}, 1}}},
        {"shift-tap extends from the last tap",
         {},
         {{Input::DOWN, 0, 2, {}, {2}, 1},
          {Input::DOWN, 0, 5, {true, false}, {2, 3, 4, 5}, 1},
          {Input::DOWN, 0, 0, {true, false}, {0, 1, 2, 3, 4, 5}, 1}}},
        {"a plain tap below the last row empties the set",
         {1, 2},
         {{Input::DOWN, 0, 10, {}, {}, 1}}},
        {"a ctrl-tap below the last row adds the last row",
         {1},
         {{Input::DOWN, 0, 10, {false, true}, {1, 9}, 1}}},
        {"tap-and-hold on an unselected row selects it alone, with ctrl adds it",
         {1},
         {{Input::CONTEXT, 0, 3, {}, {3}, 2},
          {Input::CONTEXT, 0, 5, {false, true}, {3, 5}, 1},
          {Input::CONTEXT, 0, 3, {}, {3, 5}, 0},
          {Input::CONTEXT, 0, 10, {}, {3, 5}, 0}}},
        {"rows follow insertion and removal",
         {1, 3, 5, 8},
         {{Input::INSERT, 3, 2, {}, {1, 3, 7, 10}, 0}, {Input::REMOVE, 2, 5, {}, {1, 5}, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ui->run([&] { grid.assign(c.from); });
        for (size_t i = 0; i < c.steps.size(); ++i) {
            const Step& s = c.steps[i];
            bool handled = false;
            give(grid, s.input, s.a, s.b, KEY_NONE, s.mods, handled);
            EXPECT_EQ(grid.rows(), s.after) << "step " << i;
            EXPECT_EQ(listener.selection_changes.size(), s.changes) << "step " << i;
        }
    }
    bool handled = true;
    give(grid, Input::KEY, 0, 0, KEY_DOWN, {}, handled);
    EXPECT_FALSE(handled) << "keys are not handled";
}

// A call reports at most one change however many rows it touches, and none if the set stays the
// same. Range ends may lie outside the grid or come in reverse: 6 to 2 switched off removes 3 from
// {1, 3, 7} and leaves 1 and 7.
TEST_F(PolicyTest, RowSetSetters) {
    auto& grid = make(sets);
    using Rows = std::set<int32_t>;
    struct Case {
        const char* name;
        std::function<void(TestGrid<SelectionRows>&)> call;
        Rows from, after;
        size_t changes;
    };
    const Case cases[] = {
        {"clear", [](auto& g) { g.clear(); }, {1}, {}, 1},
        {"clear empty", [](auto& g) { g.clear(); }, {}, {}, 0},
        {"set on", [](auto& g) { g.set_selected(4, true); }, {1}, {1, 4}, 1},
        {"set outside", [](auto& g) { g.set_selected(10, true); }, {1}, {1}, 0},
        {"set off", [](auto& g) { g.set_selected(1, false); }, {1, 2}, {2}, 1},
        {"only same", [](auto& g) { g.select_only(2); }, {2}, {2}, 0},
        {"only", [](auto& g) { g.select_only(2); }, {2, 3}, {2}, 1},
        {"range clamped",
         [](auto& g) { g.select_range(-3, 40); },
         {},
         Rows{0, 1, 2, 3, 4, 5, 6, 7, 8, 9},
         1},
        {"range state off", [](auto& g) { g.set_range_state(6, 2, false); }, {1, 3, 7}, {1, 7}, 1},
        {"assign same",
         [](auto& g) {
             g.assign({1, 2});
         },
         {1, 2},
         {1, 2},
         0},
    };
    for (const Case& c : cases) {
        ui->run([&] { grid.assign(c.from); });
        // The assign that prepares the case may report a change of its own, so the list is emptied
        // between it and the call under test.
        listener.selection_changes.clear();
        ui->run([&] { c.call(grid); });
        EXPECT_EQ(grid.rows(), c.after) << c.name;
        EXPECT_EQ(listener.selection_changes.size(), c.changes) << c.name;
    }
}

} // namespace
} // namespace forms_test
