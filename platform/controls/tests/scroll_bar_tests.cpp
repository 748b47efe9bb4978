// The bar the list box, the list view and the tree view show while their rows overflow, and what
// the stylus does on it: the three lists are driven through one table, by taps and drags only.
#include <cstring>
#include <functional>
#include <ostream>
#include <string>

#include "platform/controls/tests/control_fixture.h"

namespace handheld::controls::test {
namespace {

constexpr int kStrip = 13; // the bar's width, its arrows' height

struct ListKind {
    const char* name;
    const wchar_t* cls;
    DWORD style;
    DWORD no_scroll; // the style that keeps the bar away (for the list box: leaving out the bar)
    std::function<void(HWND, const std::wstring&)> add;
    std::function<void(HWND)> remove_last;
    std::function<int(HWND)> top;      // index of the first row shown
    std::function<int(HWND)> selected; // index of the selected item, -1 without one
    std::function<RECT(HWND, int)> item_rect;
};

void PrintTo(const ListKind& kind, std::ostream* out) {
    *out << kind.name;
}

void add_string(HWND list, const std::wstring& text) {
    SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
}

void add_item(HWND lv, const std::wstring& text) {
    LVITEMW item{};
    item.mask = LVIF_TEXT;
    item.iItem = 1 << 20;
    item.pszText = const_cast<LPWSTR>(text.c_str());
    SendMessageW(lv, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
}

void add_node(HWND tv, const std::wstring& text) {
    TVINSERTSTRUCTW in{};
    in.hParent = TVI_ROOT;
    in.hInsertAfter = TVI_LAST;
    in.item.mask = TVIF_TEXT;
    in.item.pszText = const_cast<LPWSTR>(text.c_str());
    SendMessageW(tv, TVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&in));
}

HTREEITEM tree_next(HWND tv, HTREEITEM item, WPARAM how) {
    return reinterpret_cast<HTREEITEM>(
        SendMessageW(tv, TVM_GETNEXTITEM, how, reinterpret_cast<LPARAM>(item)));
}

// The root items' position of an item, -1 for none.
int tree_index(HWND tv, HTREEITEM wanted) {
    int i = 0;
    for (HTREEITEM h = tree_next(tv, nullptr, TVGN_ROOT); h; h = tree_next(tv, h, TVGN_NEXT), ++i)
        if (h == wanted)
            return i;
    return -1;
}

HTREEITEM tree_item(HWND tv, int index) {
    HTREEITEM h = tree_next(tv, nullptr, TVGN_ROOT);
    for (int i = 0; h && i < index; ++i)
        h = tree_next(tv, h, TVGN_NEXT);
    return h;
}

HTREEITEM tree_last(HWND tv) {
    HTREEITEM last = nullptr;
    for (HTREEITEM h = tree_next(tv, nullptr, TVGN_ROOT); h; h = tree_next(tv, h, TVGN_NEXT))
        last = h;
    return last;
}

const ListKind kKinds[] = {
    {"list box", WC_LISTBOX, WS_BORDER | WS_VSCROLL | LBS_NOTIFY, WS_VSCROLL, add_string,
     [](HWND l) {
         SendMessageW(l, LB_DELETESTRING,
                      static_cast<WPARAM>(SendMessageW(l, LB_GETCOUNT, 0, 0) - 1), 0);
     },
     [](HWND l) { return static_cast<int>(SendMessageW(l, LB_GETTOPINDEX, 0, 0)); },
     [](HWND l) { return static_cast<int>(SendMessageW(l, LB_GETCURSEL, 0, 0)); },
     [](HWND l, int i) {
         RECT r{};
         SendMessageW(l, LB_GETITEMRECT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&r));
         return r;
     }},
    {"list view", WC_LISTVIEW, WS_BORDER | LVS_REPORT | LVS_NOCOLUMNHEADER | LVS_SINGLESEL,
     LVS_NOSCROLL, add_item,
     [](HWND l) {
         SendMessageW(l, LVM_DELETEITEM,
                      static_cast<WPARAM>(SendMessageW(l, LVM_GETITEMCOUNT, 0, 0) - 1), 0);
     },
     [](HWND l) { return static_cast<int>(SendMessageW(l, LVM_GETTOPINDEX, 0, 0)); },
     [](HWND l) {
         return static_cast<int>(
             SendMessageW(l, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
     },
     [](HWND l, int i) {
         RECT r{};
         r.left = LVIR_LABEL;
         SendMessageW(l, LVM_GETITEMRECT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&r));
         return r;
     }},
    {"tree view", WC_TREEVIEW, WS_BORDER | TVS_HASLINES, TVS_NOSCROLL, add_node,
     [](HWND t) { SendMessageW(t, TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(tree_last(t))); },
     [](HWND t) { return tree_index(t, tree_next(t, nullptr, TVGN_FIRSTVISIBLE)); },
     [](HWND t) { return tree_index(t, tree_next(t, nullptr, TVGN_CARET)); },
     [](HWND t, int i) {
         RECT r{};
         HTREEITEM item = tree_item(t, i);
         std::memcpy(&r, &item, sizeof item); // the item comes in the rectangle
         SendMessageW(t, TVM_GETITEMRECT, TRUE, reinterpret_cast<LPARAM>(&r));
         return r;
     }},
};

class AutomaticScrollBar : public ControlTest, public ::testing::WithParamInterface<ListKind> {
  protected:
    const ListKind& kind() const { return GetParam(); }
    HWND make_list(DWORD extra_style = 0) {
        HWND list = make(kind().cls, L"", kind().style | extra_style, {20, 20, 220, 120}, 1000);
        if (kind().cls == std::wstring(WC_LISTVIEW)) {
            LVCOLUMNW column{};
            column.mask = LVCF_WIDTH;
            column.cx = 150;
            SendMessageW(list, LVM_INSERTCOLUMNW, 0, reinterpret_cast<LPARAM>(&column));
        }
        return list;
    }
    void fill(HWND list, int from, int to) {
        for (int i = from; i < to; ++i)
            kind().add(list, L"Item " + std::to_wstring(i));
        driver.run_until_idle();
    }
    static bool bar_shown(HWND list) { return (GetWindowLongW(list, GWL_STYLE) & WS_VSCROLL) != 0; }
    static int client_width(HWND list) {
        RECT rc{};
        GetClientRect(list, &rc);
        return rc.right;
    }
    // A screen point on the bar, `y` pixels below the top of the list's inside.
    static POINT on_bar(HWND list, int y) {
        RECT wr{};
        GetWindowRect(list, &wr);
        return POINT{wr.right - 1 - kStrip / 2, wr.top + 1 + y};
    }
    static int inside_height(HWND list) {
        RECT wr{};
        GetWindowRect(list, &wr);
        return wr.bottom - wr.top - 2;
    }
    void tap(POINT p) {
        driver.tap(p.x, p.y);
        driver.run_until_idle();
    }
};

TEST_P(AutomaticScrollBar, ComesWhenRowsOverflowAndGoesWhenTheyFit) {
    HWND list = make_list();
    int full_width = client_width(list);
    EXPECT_FALSE(bar_shown(list)) << "an empty list has no bar";
    fill(list, 0, 3);
    EXPECT_FALSE(bar_shown(list)) << "three rows fit";
    EXPECT_EQ(client_width(list), full_width);
    fill(list, 3, 20);
    ASSERT_TRUE(bar_shown(list)) << "twenty rows overflow";
    EXPECT_EQ(client_width(list), full_width - kStrip) << "the bar takes its strip";
    auto shot = driver.screen();
    POINT arrow = on_bar(list, 2);
    EXPECT_EQ(shot.at(arrow.x, arrow.y), GetSysColor(COLOR_BTNFACE)) << "the up arrow is drawn";
    for (int i = 0; i < 17; ++i)
        kind().remove_last(list);
    driver.run_until_idle();
    EXPECT_FALSE(bar_shown(list)) << "three rows fit again";
    EXPECT_EQ(client_width(list), full_width);
    shot = driver.screen();
    EXPECT_EQ(shot.at(arrow.x, arrow.y), GetSysColor(COLOR_WINDOW))
        << "the list's own background where the bar was";
}

TEST_P(AutomaticScrollBar, ArrowsTrackAndThumbScrollAndTheLastRowIsReached) {
    HWND list = make_list();
    fill(list, 0, 30);
    ASSERT_TRUE(bar_shown(list));
    ASSERT_EQ(kind().top(list), 0);
    int height = inside_height(list);
    tap(on_bar(list, height - 3)); // down arrow
    EXPECT_EQ(kind().top(list), 1) << "the down arrow scrolls one row";
    tap(on_bar(list, height - 3));
    EXPECT_EQ(kind().top(list), 2);
    tap(on_bar(list, 3)); // up arrow
    EXPECT_EQ(kind().top(list), 1) << "the up arrow scrolls back one row";
    tap(on_bar(list, height - kStrip - 2)); // the track below the thumb
    int paged = kind().top(list);
    EXPECT_GT(paged, 3) << "the track below the thumb scrolls a page";
    tap(on_bar(list, kStrip + 1)); // the track above the thumb
    EXPECT_EQ(kind().top(list), 1) << "the track above it scrolls a page back";
    EXPECT_EQ(kind().selected(list), -1) << "the bar leaves the selection alone";

    // The thumb lies at the top of the track: dragged to the bottom it shows the last rows.
    driver.drag(on_bar(list, kStrip + 2), on_bar(list, height + 40));
    driver.run_until_idle();
    int top = kind().top(list);
    EXPECT_GT(top, 20);
    // The last item lies whole on the last row: a tap there selects it.
    RECT rc{};
    GetClientRect(list, &rc);
    RECT last = kind().item_rect(list, 29);
    EXPECT_GE(last.top, 0);
    EXPECT_LE(last.bottom, rc.bottom);
    ControlTest::tap(list, last.left + 4, (last.top + last.bottom) / 2);
    driver.run_until_idle();
    EXPECT_EQ(kind().selected(list), 29);
}

// However many rows there are, the thumb is as long as the arrows (the system's least thumb), a
// raised face on a lighter, checkered track; a press anywhere on it takes it, none pages.
TEST_P(AutomaticScrollBar, ThumbIsARaisedFaceOfTheLeastLengthOnALighterTrack) {
    HWND list = make_list();
    fill(list, 0, 120);
    ASSERT_TRUE(bar_shown(list));
    EXPECT_EQ(GetSystemMetrics(SM_CYVTHUMB), kStrip);
    auto shot = driver.screen();
    // The thumb at the top of the track, from y = kStrip to kStrip + kStrip - 1 of the inside.
    POINT face = on_bar(list, kStrip + kStrip / 2);
    POINT top_edge = on_bar(list, kStrip + 1), bottom_edge = on_bar(list, 2 * kStrip - 2);
    EXPECT_EQ(shot.at(face.x, face.y), GetSysColor(COLOR_BTNFACE)) << "the thumb's face";
    EXPECT_EQ(shot.at(top_edge.x, top_edge.y), GetSysColor(COLOR_BTNHIGHLIGHT)) << "lit above";
    EXPECT_EQ(shot.at(bottom_edge.x, bottom_edge.y), GetSysColor(COLOR_BTNSHADOW))
        << "shaded below";
    POINT frame = on_bar(list, 2 * kStrip - 1);
    EXPECT_EQ(shot.at(frame.x, frame.y), GetSysColor(COLOR_WINDOWFRAME)) << "its lower end";
    // The track below it: white and grey in turn, lighter than the face.
    POINT track = on_bar(list, 3 * kStrip);
    COLORREF a = shot.at(track.x, track.y), b = shot.at(track.x + 1, track.y);
    EXPECT_NE(a, b);
    EXPECT_TRUE(a == GetSysColor(COLOR_BTNHIGHLIGHT) || b == GetSysColor(COLOR_BTNHIGHLIGHT));
    EXPECT_EQ(shot.at(track.x, track.y + 1), b) << "a checkerboard";

    // A press low on the thumb takes it: it pages nothing, and a drag moves the rows.
    POINT low = on_bar(list, 2 * kStrip - 2);
    tap(low);
    EXPECT_EQ(kind().top(list), 0) << "a press on the thumb does not page";
    driver.drag(low, POINT{low.x, low.y + 30});
    driver.run_until_idle();
    EXPECT_GT(kind().top(list), 0) << "the thumb was taken";
    // Just below the thumb the track pages.
    int top = kind().top(list);
    RECT wr{};
    GetWindowRect(list, &wr);
    shot = driver.screen();
    int y = kStrip;
    while (y < inside_height(list) &&
           shot.at(face.x, wr.top + 1 + y) != GetSysColor(COLOR_BTNSHADOW))
        ++y; // the thumb's shaded lower edge
    tap(on_bar(list, y + 2 + 1));
    EXPECT_GT(kind().top(list), top) << "a press just below the thumb pages";
}

TEST_P(AutomaticScrollBar, NoScrollStyleKeepsTheBarAway) {
    DWORD style = kind().no_scroll == WS_VSCROLL ? kind().style & ~WS_VSCROLL
                                                 : kind().style | kind().no_scroll;
    HWND list = make(kind().cls, L"", style, {20, 20, 220, 120}, 1000);
    fill(list, 0, 30);
    EXPECT_FALSE(bar_shown(list));
    RECT wr{};
    GetWindowRect(list, &wr);
    EXPECT_EQ(client_width(list), wr.right - wr.left - 2) << "the whole width shows the rows";
}

INSTANTIATE_TEST_SUITE_P(Lists, AutomaticScrollBar, ::testing::ValuesIn(kKinds),
                         [](const ::testing::TestParamInfo<ListKind>& info) {
                             std::string n = info.param.name;
                             for (char& c : n)
                                 if (c == ' ')
                                     c = '_';
                             return n;
                         });

class ListBoxScrollBar : public ControlTest {};

// A list box that asks for its bar even when the items fit shows it greyed: taps on it change
// nothing.
TEST_F(ListBoxScrollBar, DisableNoScrollShowsTheBarWhileItemsFit) {
    HWND list = make(WC_LISTBOX, L"", WS_BORDER | WS_VSCROLL | LBS_DISABLENOSCROLL | LBS_NOTIFY,
                     {20, 20, 220, 120}, 1000);
    add_string(list, L"One");
    add_string(list, L"Two");
    driver.run_until_idle();
    EXPECT_TRUE(GetWindowLongW(list, GWL_STYLE) & WS_VSCROLL);
    RECT wr{};
    GetWindowRect(list, &wr);
    auto shot = driver.screen();
    POINT arrow{wr.right - 1 - kStrip / 2, wr.top + 1 + kStrip / 2};
    // The arrow itself is grey; the box around it is drawn as for an active bar.
    EXPECT_EQ(shot.at(wr.right - 1 - kStrip + 2, wr.top + 3), GetSysColor(COLOR_BTNFACE));
    driver.tap(arrow.x, wr.bottom - 4);
    driver.run_until_idle();
    EXPECT_EQ(SendMessageW(list, LB_GETTOPINDEX, 0, 0), 0);
    EXPECT_EQ(SendMessageW(list, LB_GETCURSEL, 0, 0), LB_ERR) << "a tap on the bar picks nothing";
}

// The list a combo box drops: as tall as the height the combo box was made with leaves below
// its field, at least a few rows (or all its items when fewer); its bar only when they overflow.
struct DropCase {
    const char* name;
    int made_height;
    int items;
    int rows; // expected rows; 0: those the made height leaves
    bool bar;
};

void PrintTo(const DropCase& c, std::ostream* out) {
    *out << c.name;
}

class ComboDropDown : public ControlTest, public ::testing::WithParamInterface<DropCase> {};

TEST_P(ComboDropDown, SizedFromTheMadeHeightWithABarOnlyForOverflow) {
    const DropCase& c = GetParam();
    HWND combo = make(WC_COMBOBOX, L"", WS_BORDER | WS_VSCROLL | CBS_DROPDOWNLIST,
                      {20, 20, 200, 20 + c.made_height}, 1000);
    for (int i = 0; i < c.items; ++i)
        SendMessageW(combo, CB_ADDSTRING, 0,
                     reinterpret_cast<LPARAM>((L"Name " + std::to_wstring(100 + i)).c_str()));
    driver.run_until_idle();
    RECT field{};
    GetWindowRect(combo, &field);
    tap(combo, 20, 5);
    ASSERT_TRUE(SendMessageW(combo, CB_GETDROPPEDSTATE, 0, 0));
    HWND list = nullptr;
    for (const auto& child : user::child_windows(dialog))
        if (child.class_name == L"ComboLBox" && child.visible)
            list = child.hwnd;
    ASSERT_TRUE(list);
    int row = static_cast<int>(SendMessageW(combo, CB_GETITEMHEIGHT, 0, 0));
    int rows = c.rows ? c.rows : (c.made_height - (field.bottom - field.top) - 2) / row;
    RECT client{};
    GetClientRect(list, &client);
    EXPECT_EQ(client.bottom, rows * row);
    EXPECT_EQ((GetWindowLongW(list, GWL_STYLE) & WS_VSCROLL) != 0, c.bar);
    if (!c.bar)
        return;
    RECT wr{};
    GetWindowRect(list, &wr);
    driver.tap(wr.right - 1 - kStrip / 2, wr.bottom - 1 - kStrip / 2);
    driver.run_until_idle();
    EXPECT_EQ(SendMessageW(combo, CB_GETTOPINDEX, 0, 0), 1) << "the down arrow scrolls a row";
    EXPECT_TRUE(SendMessageW(combo, CB_GETDROPPEDSTATE, 0, 0)) << "and leaves the list open";
}

const DropCase kDropCases[] = {
    {"one_item_in_a_tall_combo", 100, 1, 0, false},
    {"three_items_in_a_low_combo", 20, 3, 3, false},
    {"many_items_in_a_low_combo", 20, 12, 4, true},
    {"many_items_in_a_tall_combo", 100, 20, 0, true},
};

INSTANTIATE_TEST_SUITE_P(Combos, ComboDropDown, ::testing::ValuesIn(kDropCases),
                         [](const ::testing::TestParamInfo<DropCase>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
} // namespace handheld::controls::test
