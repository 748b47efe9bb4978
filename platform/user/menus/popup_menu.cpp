// Popup menus on the screen: one window per open level, the stylus captured by the first so that
// a tap outside dismisses the menu, keys taken by the modal loop's filter.
#include <algorithm>
#include <cstdlib>

#include "platform/gdi/gdi.h"
#include "platform/kernel/last_error.h"
#include "platform/user/internal.h"
#include "platform/user/menus/menu_model.h"
#include "platform/user/menus/menu_placement.h"
#include "platform/user/window_manager.h"

namespace handheld::menus {
namespace {

using user::kMenuPopupClass;
constexpr int kItemHeight = 22;
constexpr int kSeparatorHeight = 7;
constexpr int kCheckColumn = 18;
constexpr int kArrowColumn = 16;
constexpr int kMinimumWidth = 60;
// The strips with the arrows of a level that scrolls.
constexpr int kScrollStrip = 12;
// How far the stylus may wander between going down and lifting and still count as a tap.
constexpr int kTapSlop = 4;

// One open menu window with the copy of the items it was opened with, so later changes to the menu
// do not show in it. item_rects has one rectangle for each item, separators included, and the two
// must stay the same length because hot and first index both.
struct Level {
    HMENU menu = nullptr;
    std::vector<Item> items;
    std::vector<RECT> item_rects; // client coordinates of the level unscrolled
    HWND window = nullptr;
    // Index of the row under the stylus or the keys, -1 for none. It may be a grayed item or a
    // separator; paint_level gives neither the highlight.
    int hot = -1;
    // A level cut shorter than its items scrolls them between an arrow strip at the top and one
    // at the bottom of its client area, one item a tap; `first` is the item at the top.
    bool scrolls = false;
    int first = 0;
    // Height inside the one-pixel border, after any cut to the screen; rows_bottom() is measured
    // from it.
    int client_height = 0;
};

// State of one popup from opening to dismissal, living on the stack of track_announced(). levels
// is the open chain: the first menu, then each submenu right after the level it was opened from,
// so closing from the back closes a submenu before its parent. The modal loop ends once done is
// set.
struct Tracker {
    HWND owner = nullptr;
    UINT flags = 0;
    HFONT font = nullptr;
    std::vector<Level> levels;
    bool done = false;
    bool cancel_on_up = false;
    // A press that opened a submenu: its lift chooses nothing, even where the new submenu now
    // lies under the stylus, unless the stylus was dragged away from where it went down.
    bool press_opened_submenu = false;
    // Once set it stays until the next press, so a stylus that wanders off and comes back still
    // counts as dragged.
    bool press_dragged = false;
    POINT press_point{};
    // Command id of the chosen item; 0 stands for a dismissal.
    UINT chosen = 0;
};

// The popup running on this thread, or null. popup_proc reaches the state through it, and a second
// popup on the same thread is refused while it is set. It points to a local of track_announced(),
// which must clear it before returning.
thread_local Tracker* current = nullptr;

bool notify(const Tracker& t) {
    return (t.flags & TPM_NONOTIFY) == 0;
}

// Everything before the first tab. Without a tab find() gives npos and substr() keeps the whole
// text. "Copy\tCtrl+C" splits into "Copy" here and "Ctrl+C" in accelerator_of().
std::wstring label_of(const std::wstring& text) {
    return text.substr(0, text.find(L'\t'));
}
std::wstring accelerator_of(const std::wstring& text) {
    size_t tab = text.find(L'\t');
    return tab == std::wstring::npos ? std::wstring() : text.substr(tab + 1);
}

SIZE measure(HDC dc, const std::wstring& text) {
    SIZE s{0, 0};
    RECT r{0, 0, 0, 0};
    if (!text.empty()) {
        DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &r,
                  DT_CALCRECT | DT_SINGLELINE | DT_LEFT);
        s.cx = r.right - r.left;
        s.cy = r.bottom - r.top;
    }
    return s;
}

// Lays out the level's items and returns the window size (with its 1-pixel border).
SIZE layout(Tracker& t, Level& level) {
    // The level has no window yet, so the text is measured on a screen DC. The old font goes back
    // in before the DC is released.
    HDC dc = GetDC(nullptr);
    HGDIOBJ old = SelectObject(dc, t.font);
    int label_width = 0, accel_width = 0;
    for (const Item& item : level.items) {
        if (item.separator())
            continue;
        label_width = std::max<int>(label_width, measure(dc, label_of(item.text)).cx);
        accel_width = std::max<int>(accel_width, measure(dc, accelerator_of(item.text)).cx);
    }
    SelectObject(dc, old);
    ReleaseDC(nullptr, dc);
    // Labels and accelerators each get a column as wide as their widest entry, with 12 pixels
    // between them. A widest label of 24 and a widest accelerator of 30 give 18 + 24 + (30 + 12) +
    // 16 = 100. Without accelerators the gap is dropped as well.
    int width = kCheckColumn + label_width + (accel_width ? accel_width + 12 : 0) + kArrowColumn;
    width = std::max(width, kMinimumWidth);
    int y = 0;
    level.item_rects.clear();
    for (const Item& item : level.items) {
        int h = item.separator() ? kSeparatorHeight : kItemHeight;
        level.item_rects.push_back(RECT{0, y, width, y + h});
        y += h;
    }
    // The 2 is the border on both sides. Two items around a separator take 22 + 7 + 22 = 51, so
    // the window is 53 high. An empty menu counts as 4 high and still gets a window of 6.
    return SIZE{width + 2, std::max(y, 4) + 2};
}

RECT screen_bounds() {
    return RECT{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
}

int rows_top(const Level& l) {
    return l.scrolls ? kScrollStrip : 0;
}
int rows_bottom(const Level& l) {
    return l.scrolls ? l.client_height - kScrollStrip : l.client_height;
}

// Where the item lies in the level's client area now, or nothing while it is scrolled out of
// sight (an item cut by a strip is not shown at all).
std::optional<RECT> shown_rect(const Level& l, size_t item) {
    RECT r = l.item_rects[item];
    if (!l.scrolls)
        return r;
    if (static_cast<int>(item) < l.first)
        return std::nullopt;
    // Shifts the rows so that the first one starts right below the upper strip. With rows of 22
    // and first at 2, item 3 moves from 66 by 12 - 44 = -32 to 34, one row below the strip. In a
    // client height of 100 the rows end at 88, so item 4 (56 to 78) is shown and item 5 (78 to
    // 100) is not.
    OffsetRect(&r, 0, rows_top(l) - l.item_rects[l.first].top);
    if (r.bottom > rows_bottom(l))
        return std::nullopt;
    return r;
}

bool can_scroll(const Level& l, int direction) {
    if (!l.scrolls || l.item_rects.empty())
        return false;
    if (direction < 0)
        return l.first > 0;
    // Downwards there is more as long as the last item is out of sight. The test on first stops
    // the scrolling at the last item even when the room is too small to show a whole row.
    size_t last = l.item_rects.size() - 1;
    return static_cast<size_t>(l.first) < last && !shown_rect(l, last);
}

// The item a step further, passing over separators: a scroll always brings an item to the top.
int step_first(const Level& l, int direction) {
    int n = static_cast<int>(l.items.size());
    int f = std::clamp(l.first + direction, 0, n - 1);
    // The ends stop the search, so a separator that is the very first or last item can still end
    // up at the top. With an item, a separator and an item, a step down from 0 passes 1 and lands
    // on 2.
    while (f > 0 && f < n - 1 && l.items[f].separator())
        f += direction;
    return f;
}

void scroll_level(Level& l, int direction) {
    if (!can_scroll(l, direction))
        return;
    l.first = step_first(l, direction);
    InvalidateRect(l.window, nullptr, FALSE);
}

// Scrolls the least that brings the item into sight.
void show_item(Level& l, int item) {
    if (!l.scrolls || item < 0)
        return;
    // Upwards the item itself becomes the top row. Downwards first advances a step at a time until
    // the whole row fits above the lower strip, or until can_scroll() says there is no further
    // step.
    if (item < l.first)
        l.first = item;
    while (!shown_rect(l, static_cast<size_t>(item)) && can_scroll(l, 1))
        l.first = step_first(l, 1);
    InvalidateRect(l.window, nullptr, FALSE);
}

void paint_check(HDC dc, const RECT& r, const Item& item, COLORREF color) {
    // Halving left plus the column width gives the column's middle because rows start at x 0: (0 +
    // 18) / 2 = 9.
    int cx = (r.left + kCheckColumn) / 2, cy = (r.top + r.bottom) / 2;
    HPEN pen = CreatePen(PS_SOLID, 2, color);
    HBRUSH brush = CreateSolidBrush(color);
    HGDIOBJ op = SelectObject(dc, pen);
    HGDIOBJ ob = SelectObject(dc, brush);
    if (item.type & MFT_RADIOCHECK) {
        // Ellipse leaves out the right and bottom edges, so -3 to +4 makes a dot 7 pixels wide
        // centred on cx, cy.
        Ellipse(dc, cx - 3, cy - 3, cx + 4, cy + 4);
    } else {
        POINT tick[3] = {{cx - 4, cy}, {cx - 1, cy + 3}, {cx + 4, cy - 3}};
        Polyline(dc, tick, 3);
    }
    // Both objects must be out of the DC before they are deleted, as GDI does not delete an object
    // that is still selected.
    SelectObject(dc, op);
    SelectObject(dc, ob);
    DeleteObject(pen);
    DeleteObject(brush);
}

void paint_triangle(HDC dc, const POINT (&points)[3], COLORREF color) {
    HBRUSH brush = CreateSolidBrush(color);
    HPEN pen = CreatePen(PS_SOLID, 1, color);
    HGDIOBJ ob = SelectObject(dc, brush);
    HGDIOBJ op = SelectObject(dc, pen);
    Polygon(dc, points, 3);
    SelectObject(dc, ob);
    SelectObject(dc, op);
    DeleteObject(brush);
    DeleteObject(pen);
}

// The arrow strips of a level that scrolls; an arrow with nothing more that way is grey.
void paint_scroll_strips(const Level& level, HDC dc, int width) {
    for (int direction : {-1, 1}) {
        int top = direction < 0 ? 0 : rows_bottom(level);
        int cx = width / 2, cy = top + kScrollStrip / 2;
        COLORREF color =
            GetSysColor(can_scroll(level, direction) ? COLOR_MENUTEXT : COLOR_GRAYTEXT);
        // The tip points the way the strip scrolls. In the upper strip cy is 0 + 12 / 2 = 6, so
        // the tip is at 4 and the base at 8; in the lower one the signs turn round.
        int tip = cy + 2 * direction, base = cy - 2 * direction;
        POINT arrow[3] = {{cx - 4, base}, {cx + 4, base}, {cx, tip}};
        paint_triangle(dc, arrow, color);
    }
}

void paint_level(Tracker& t, Level& level, HDC dc) {
    RECT client;
    GetClientRect(level.window, &client);
    FillRect(dc, &client, GetSysColorBrush(COLOR_MENU));
    HGDIOBJ old_font = SelectObject(dc, t.font);
    SetBkMode(dc, TRANSPARENT);
    for (size_t i = 0; i < level.items.size(); ++i) {
        const Item& item = level.items[i];
        std::optional<RECT> shown = shown_rect(level, i);
        if (!shown)
            continue;
        RECT r = *shown;
        if (item.separator()) {
            int mid = (r.top + r.bottom) / 2;
            RECT line{r.left + 2, mid, r.right - 2, mid + 1};
            FillRect(dc, &line, GetSysColorBrush(COLOR_BTNSHADOW));
            continue;
        }
        bool hot = static_cast<int>(i) == level.hot && item.enabled();
        if (hot)
            FillRect(dc, &r, GetSysColorBrush(COLOR_HIGHLIGHT));
        COLORREF color = GetSysColor(!item.enabled() ? COLOR_GRAYTEXT
                                     : hot           ? COLOR_HIGHLIGHTTEXT
                                                     : COLOR_MENUTEXT);
        SetTextColor(dc, color);
        if (item.state & MF_CHECKED)
            paint_check(dc, r, item, color);
        // Label and accelerator share this rectangle, one drawn from the left and one from the
        // right. layout() made it wide enough for the widest of both plus the gap, so they do not
        // meet.
        RECT text{r.left + kCheckColumn, r.top, r.right - kArrowColumn, r.bottom};
        std::wstring label = label_of(item.text), accel = accelerator_of(item.text);
        // The '&' stays in the label for DrawTextW to turn into an underline; the accelerator is
        // drawn with DT_NOPREFIX, which shows an '&' as it is.
        DrawTextW(dc, label.c_str(), static_cast<int>(label.size()), &text,
                  DT_LEFT | DT_VCENTER | DT_SINGLELINE);
        if (!accel.empty())
            DrawTextW(dc, accel.c_str(), static_cast<int>(accel.size()), &text,
                      DT_RIGHT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
        if (item.submenu) {
            int cy = (r.top + r.bottom) / 2, x = r.right - kArrowColumn + 5;
            POINT arrow[3] = {{x, cy - 4}, {x + 4, cy}, {x, cy + 4}};
            paint_triangle(dc, arrow, color);
        }
    }
    if (level.scrolls)
        paint_scroll_strips(level, dc, client.right);
    SelectObject(dc, old_font);
}

// Null for a window that is not in levels: one still being created, or one close_levels_after()
// has already dropped. Callers must expect that.
Level* level_of(HWND hwnd) {
    if (!current)
        return nullptr;
    for (Level& l : current->levels) {
        if (l.window == hwnd)
            return &l;
    }
    return nullptr;
}

// Level -1 means outside every level. A level with item -1 means inside it but on no item, and
// arrow then tells whether the point is on a scroll strip.
struct Hit {
    int level = -1;
    int item = -1;
    int arrow = 0; // -1, 1: on the strip that scrolls up or down
};

Hit hit_test(Tracker& t, POINT screen) {
    // Goes from the newest level back, because a submenu can lie over its parent and the one
    // opened last is the one to be hit.
    for (int i = static_cast<int>(t.levels.size()) - 1; i >= 0; --i) {
        Level& l = t.levels[i];
        POINT p = screen;
        ScreenToClient(l.window, &p);
        RECT client;
        GetClientRect(l.window, &client);
        if (!PtInRect(&client, p))
            continue;
        // The strips are tested before the rows and yield no item. In a scrolling level with a
        // client height of 100, y from 0 to 11 scrolls up and from 88 on scrolls down.
        if (l.scrolls && (p.y < rows_top(l) || p.y >= rows_bottom(l)))
            return Hit{i, -1, p.y < rows_top(l) ? -1 : 1};
        for (size_t k = 0; k < l.item_rects.size(); ++k) {
            std::optional<RECT> r = shown_rect(l, k);
            if (r && PtInRect(&*r, p))
                return Hit{i, static_cast<int>(k)};
        }
        return Hit{i, -1};
    }
    return {};
}

void set_hot(Level& l, int item) {
    if (l.hot == item)
        return;
    l.hot = item;
    InvalidateRect(l.window, nullptr, FALSE);
}

void close_levels_after(Tracker& t, size_t keep) {
    while (t.levels.size() > keep) {
        HWND w = t.levels.back().window;
        // The level leaves the list before its window is destroyed. Messages sent during
        // DestroyWindow then find no level, and losing the capture with the first window does not
        // set done, since levels is empty by then.
        t.levels.pop_back();
        if (w) {
            // Raised while the handle still names a window.
            user::raise_win_event(EVENT_SYSTEM_MENUPOPUPEND, w);
            DestroyWindow(w);
        }
    }
}

// Opens a level at the place `place` gives for its size (see menu_placement.h).
template <class Place> bool open_level(Tracker& t, HMENU menu, int position, Place place) {
    // The owner may fill or change the menu while it handles this message, so the items are copied
    // only afterwards. If the menu is gone by then, snapshot() gives nothing and no level opens.
    if (notify(t))
        SendMessageW(t.owner, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(menu),
                     MAKELPARAM(static_cast<WORD>(position), FALSE));
    auto snap = snapshot(menu);
    if (!snap)
        return false;
    Level level;
    level.menu = menu;
    level.items = std::move(snap->items);
    SIZE size = layout(t, level);
    RECT at = place(size);
    // The place may be lower than the size asked for. Six plain items ask for 6 * 22 + 2 = 134;
    // given only 100, the level scrolls, with a client height of 98 and its rows between 12 and
    // 86.
    level.client_height = at.bottom - at.top - 2;
    level.scrolls = at.bottom - at.top < size.cy;
    t.levels.push_back(std::move(level));
    HWND w = CreateWindowExW(WS_EX_TOPMOST | WS_EX_NOACTIVATE, kMenuPopupClass, L"",
                             WS_POPUP | WS_BORDER, at.left, at.top, at.right - at.left,
                             at.bottom - at.top, t.owner, nullptr, nullptr, nullptr);
    if (!w) {
        t.levels.pop_back();
        return false;
    }
    // The window is entered before it is shown, so that painting finds its level through
    // level_of().
    t.levels.back().window = w;
    SetWindowPos(w, HWND_TOPMOST, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW | SWP_NOACTIVATE);
    user::raise_win_event(EVENT_SYSTEM_MENUPOPUPSTART, w);
    return true;
}

void open_submenu(Tracker& t, size_t level_index, int item) {
    // Deeper levels close first, even if the item then opens nothing because it has no submenu, is
    // grayed or is scrolled out of sight. This keeps the chain in levels unbroken.
    close_levels_after(t, level_index + 1);
    Level& l = t.levels[level_index];
    const Item& it = l.items[item];
    std::optional<RECT> r = shown_rect(l, static_cast<size_t>(item));
    if (!it.submenu || !it.enabled() || !r)
        return;
    // shown_rect() gives client coordinates, while place_submenu() compares the item with the
    // screen, so both corners are converted.
    POINT tl{r->left, r->top}, br{r->right, r->bottom};
    ClientToScreen(l.window, &tl);
    ClientToScreen(l.window, &br);
    RECT beside{tl.x, tl.y, br.x, br.y};
    open_level(t, it.submenu, item,
               [&](SIZE size) { return place_submenu(beside, size, screen_bounds()); });
}

void choose(Tracker& t, const Item& item) {
    // These items leave the popup open and nothing chosen.
    if (item.separator() || item.submenu || !item.enabled())
        return;
    t.chosen = item.id;
    t.done = true;
}

bool away_from_press(const Tracker& t, POINT screen) {
    // Each axis counts on its own: 4 pixels across and 4 down is still a tap, 5 along either axis
    // is not.
    return std::abs(screen.x - t.press_point.x) > kTapSlop ||
           std::abs(screen.y - t.press_point.y) > kTapSlop;
}

void on_press(Tracker& t, POINT screen) {
    Hit hit = hit_test(t, screen);
    t.press_point = screen;
    t.press_opened_submenu = false;
    t.press_dragged = false;
    if (hit.level < 0) {
        t.cancel_on_up = true; // dismissed; the lift goes nowhere else
        return;
    }
    Level& l = t.levels[hit.level];
    if (hit.arrow) {
        // Scrolling moves the items from under their submenu: it closes, and nothing is hot.
        close_levels_after(t, static_cast<size_t>(hit.level) + 1);
        set_hot(l, -1);
        scroll_level(l, hit.arrow);
        return;
    }
    set_hot(l, hit.item);
    if (hit.item >= 0 && l.items[hit.item].submenu) {
        // The submenu is already open when the next level shows this very menu. Pressing its item
        // again then leaves it alone, and the lift is not treated as the end of an opening tap.
        bool open = t.levels.size() > static_cast<size_t>(hit.level + 1) &&
                    t.levels[hit.level + 1].menu == l.items[hit.item].submenu;
        if (!open) {
            open_submenu(t, static_cast<size_t>(hit.level), hit.item);
            t.press_opened_submenu = true;
        }
    } else {
        // A press on a plain item, a separator or an empty spot closes what was opened from this
        // level. Nothing is chosen until the stylus lifts.
        close_levels_after(t, static_cast<size_t>(hit.level) + 1);
    }
}

// A tap on an item with a submenu leaves the submenu open for the next tap; a press dragged
// onto an item chooses it where the stylus lifts.
void on_lift(Tracker& t, POINT screen) {
    if (t.cancel_on_up) {
        t.done = true;
        return;
    }
    bool opened_by_this_press =
        t.press_opened_submenu && !t.press_dragged && !away_from_press(t, screen);
    t.press_opened_submenu = false;
    if (opened_by_this_press)
        return;
    // Looks at what lies under the lift, not under the press. A lift on a scroll strip or outside
    // every level has no item and so chooses nothing.
    Hit hit = hit_test(t, screen);
    if (hit.level >= 0 && hit.item >= 0)
        choose(t, t.levels[hit.level].items[hit.item]);
}

void on_stylus(Tracker& t, UINT msg, POINT screen) {
    if (msg == WM_LBUTTONDOWN || msg == WM_LBUTTONDBLCLK) {
        on_press(t, screen);
    } else if (msg == WM_MOUSEMOVE) {
        if (away_from_press(t, screen))
            t.press_dragged = true;
        Hit hit = hit_test(t, screen);
        // Moving only changes the highlight; submenus open on a press or a key. Outside every
        // level the last hot item stays hot.
        if (hit.level >= 0)
            set_hot(t.levels[hit.level], hit.item);
    } else if (msg == WM_LBUTTONUP) {
        on_lift(t, screen);
    }
}

void step_hot(Level& l, int direction) {
    int n = static_cast<int>(l.items.size());
    for (int k = 1; k <= n; ++k) {
        // With nothing hot the walk starts just outside the list, so down begins at item 0 and up
        // at item n - 1. Adding n * 2 keeps the sum from going negative before the %. Of 5 items
        // with item 0 hot, up gives (0 - 1 + 10) % 5 = 4. Grayed items are not skipped, only
        // separators; a menu with nothing else keeps its hot value.
        int i = ((l.hot < 0 ? (direction > 0 ? -1 : 0) : l.hot) + direction * k + n * 2) % n;
        if (!l.items[i].separator()) {
            set_hot(l, i);
            show_item(l, i);
            return;
        }
    }
}

void on_key(Tracker& t, WPARAM vk) {
    // Keys act on the deepest open level. Opening or closing a level changes the vector this
    // reference points into, so it must not be used after such a call.
    Level& l = t.levels.back();
    switch (vk) {
    // Escape goes back one level and ends the popup at the first one, with chosen still 0. Left
    // also goes back one level but does nothing at the first.
    case VK_ESCAPE:
        if (t.levels.size() > 1)
            close_levels_after(t, t.levels.size() - 1);
        else
            t.done = true;
        break;
    case VK_LEFT:
        if (t.levels.size() > 1)
            close_levels_after(t, t.levels.size() - 1);
        break;
    case VK_UP:
        step_hot(l, -1);
        break;
    case VK_DOWN:
        step_hot(l, 1);
        break;
    case VK_RIGHT:
    case VK_RETURN:
        if (l.hot >= 0) {
            // Right and Return both open a submenu, but only Return chooses a plain item. A new
            // submenu starts with nothing hot, so the step after opening it lands on its first
            // item that is not a separator.
            if (l.items[l.hot].submenu) {
                open_submenu(t, t.levels.size() - 1, l.hot);
                if (t.levels.size() > 1)
                    step_hot(t.levels.back(), 1);
            } else if (vk == VK_RETURN) {
                choose(t, l.items[l.hot]);
            }
        }
        break;
    default:
        break;
    }
}

LRESULT popup_proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hwnd, &ps);
        if (Level* l = level_of(hwnd))
            paint_level(*current, *l, dc);
        EndPaint(hwnd, &ps);
        return 0;
    }
    case WM_ERASEBKGND:
        // Reports the background as erased, because paint_level() fills the whole client area
        // itself.
        return 1;
    case WM_MOUSEACTIVATE:
        return 3; // MA_NOACTIVATE
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_MOUSEMOVE:
    case WM_LBUTTONUP:
        if (current) {
            // Under capture the first level's window gets the messages wherever the stylus is, so
            // the point can be negative or belong to another level. In screen coordinates
            // hit_test() can try it against each level.
            POINT p{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)};
            ClientToScreen(hwnd, &p);
            on_stylus(*current, msg, p);
        }
        return 0;
    case WM_CAPTURECHANGED:
        // Only the first level's window takes the capture, so the message means nothing at the
        // others. lp is the window that gains it.
        if (current && !current->levels.empty() && hwnd == current->levels.front().window &&
            reinterpret_cast<HWND>(lp) != hwnd)
            current->done = true; // someone else took the stylus: the menu goes
        return 0;
    default:
        return DefWindowProcW(hwnd, msg, wp, lp);
    }
}

void register_popup_class() {
    // The initializer of a local static runs once in the process, even when two threads open their
    // first popup together.
    static bool registered = [] {
        WNDCLASSW wc{};
        wc.lpfnWndProc = popup_proc;
        wc.lpszClassName = kMenuPopupClass;
        RegisterClassW(&wc);
        return true;
    }();
    (void)registered;
}

struct Choice {
    std::wstring text;
    UINT id;
    bool enabled;
};

void list_choices(HMENU menu, const std::wstring& prefix, std::vector<Choice>& out, int depth) {
    auto snap = snapshot(menu);
    // The depth limit ends the walk through a menu that contains itself.
    if (!snap || depth > 16)
        return;
    for (const Item& item : snap->items) {
        if (item.separator())
            continue;
        // A popup item is no entry of its own and only lends its text to those below: "Open"
        // inside "File" is listed as "File > Open".
        if (item.submenu)
            list_choices(item.submenu, prefix + item.text + L" > ", out, depth + 1);
        else
            out.push_back(Choice{prefix + item.text, item.id, item.enabled()});
    }
}

// A responder's answer, or nothing when the user is to tap.
std::optional<UINT> scripted_choice(HMENU menu, HWND owner) {
    std::vector<Choice> choices;
    list_choices(menu, L"", choices, 0);
    responders::Prompt prompt;
    prompt.kind = L"popup_menu";
    prompt.window = owner;
    // The answer is an index into the prompt's list, so both lists must keep the same order and
    // length.
    for (const Choice& c : choices)
        prompt.choices.push_back(c.text);
    auto answer = responders::ask(prompt);
    if (!answer)
        return std::nullopt;
    // 0 is an answer, the dismissal. It differs from the empty result above, which makes the
    // caller show the menu.
    if (*answer < 0 || static_cast<size_t>(*answer) >= choices.size() || !choices[*answer].enabled)
        return 0u;
    return choices[*answer].id;
}

std::wstring without_ampersands(const std::wstring& text) {
    std::wstring out;
    for (size_t i = 0; i < text.size(); ++i) {
        // Drops an '&' and copies the character after it unseen, so a doubled one leaves a single
        // '&': "Save && E&xit" becomes "Save & Exit". An '&' at the very end is kept.
        if (text[i] == L'&' && i + 1 < text.size())
            ++i;
        out.push_back(text[i]);
    }
    return out;
}

} // namespace

responders::Responder choose(const std::wstring& text) {
    return [text](const responders::Prompt& prompt) -> std::optional<int> {
        // An entry matches by its whole path or by its own label, without '&' and without
        // the accelerator after a tab.
        auto plain = [](const std::wstring& t) { return without_ampersands(label_of(t)); };
        std::wstring wanted = plain(text);
        for (size_t i = 0; i < prompt.choices.size(); ++i) {
            const std::wstring& c = prompt.choices[i];
            // The last " > " separates the item's own label from the popups above it. In "More >
            // Three" it is found at 4, and the label starts at 4 + 3 = 7.
            size_t cut = c.rfind(L" > ");
            std::wstring own = cut == std::wstring::npos ? c : c.substr(cut + 3);
            if (without_ampersands(c) == without_ampersands(text) || plain(own) == wanted)
                return static_cast<int>(i);
        }
        // No match dismisses the popup; an empty result would not be an answer.
        return -1;
    };
}

responders::Responder dismiss() {
    return [](const responders::Prompt&) -> std::optional<int> { return -1; };
}

} // namespace handheld::menus

using namespace handheld::menus;

BOOL TrackPopupMenuEx(HMENU menu, UINT flags, int x, int y, HWND owner, LPTPMPARAMS) {
    return handheld::menus::track_announced(menu, flags, x, y, owner, 0);
}

BOOL handheld::menus::track_announced(HMENU menu, UINT flags, int x, int y, HWND owner,
                                      WORD announced) {
    if (!IsMenu(menu))
        return FALSE;
    if (!IsWindow(owner)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    if (current) {
        SetLastError(ERROR_POPUP_ALREADY_ACTIVE);
        return FALSE;
    }
    register_popup_class();
    Tracker tracker;
    tracker.owner = owner;
    tracker.flags = flags;
    if (notify(tracker))
        SendMessageW(owner, WM_ENTERMENULOOP, TRUE, 0);

    std::optional<UINT> scripted;
    bool shown = false;
    {
        // The program fills the popup on WM_INITMENUPOPUP before anyone reads it.
        if (notify(tracker))
            SendMessageW(owner, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(menu),
                         MAKELPARAM(announced, FALSE));
        // Asked before any window exists. With an answer the font, the windows, the capture and
        // the loop are all skipped, and only the messages to the owner and the result remain.
        scripted = scripted_choice(menu, owner);
    }
    if (scripted) {
        tracker.chosen = *scripted;
    } else {
        LOGFONTW lf{};
        lf.lfHeight = -12;
        lf.lfWeight = 400;
        wcscpy(lf.lfFaceName, L"Tahoma");
        tracker.font = CreateFontIndirectW(&lf);
        current = &tracker;
        // The first level was announced above; open it without a second WM_INITMENUPOPUP.
        UINT level_flags = tracker.flags;
        tracker.flags |= TPM_NONOTIFY;
        shown = open_level(tracker, menu, 0, [&](SIZE size) {
            return place_popup(POINT{x, y}, flags, size, screen_bounds());
        });
        // Restored at once, so that submenus opened later are announced to the owner again.
        tracker.flags = level_flags;
        if (shown) {
            HWND root = tracker.levels.front().window;
            SetCapture(root);
            // The loop also ends when the first level's window or the owner is destroyed. done may
            // then still be false, and the result below becomes 0.
            handheld::user::run_modal_loop(
                [&] { return tracker.done || !IsWindow(root) || !IsWindow(owner); },
                [&](MSG& msg) {
                    if (msg.message >= WM_KEYFIRST && msg.message <= WM_KEYLAST) {
                        // Key-ups and characters get the same return value as key-downs, but only
                        // key-downs act on the menu.
                        if (msg.message == WM_KEYDOWN && !tracker.levels.empty())
                            on_key(tracker, msg.wParam);
                        return true;
                    }
                    return false;
                });
            // Released only while it is still this popup's, so a window that has taken the capture
            // meanwhile keeps it.
            if (GetCapture() == root)
                ReleaseCapture();
        }
        // The order matters: the level windows paint with the font and reach the tracker through
        // current, so they go first and the font is deleted last.
        close_levels_after(tracker, 0);
        current = nullptr;
        DeleteObject(tracker.font);
        if (!tracker.done)
            tracker.chosen = 0;
    }
    // The owner's own handlers may have destroyed it while the popup was up, so it is checked
    // again here and before the post below.
    if (notify(tracker) && IsWindow(owner))
        SendMessageW(owner, WM_EXITMENULOOP, TRUE, 0);
    // FALSE is for a popup that could not be opened. One that was shown and dismissed returns TRUE
    // below, or 0 with TPM_RETURNCMD.
    if (!scripted && !shown)
        return FALSE;
    if (flags & TPM_RETURNCMD)
        return static_cast<BOOL>(tracker.chosen);
    // A dismissal posts nothing. The command travels in the low word of wParam, so only the low 16
    // bits of the id reach the owner.
    if (tracker.chosen && IsWindow(owner))
        PostMessageW(owner, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(tracker.chosen), 0), 0);
    return TRUE;
}

BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int, HWND owner, const RECT*) {
    return TrackPopupMenuEx(menu, flags, x, y, owner, nullptr);
}

BOOL EndMenu() {
    if (!current)
        return FALSE;
    current->done = true;
    // Turns a choice already made, but not yet returned by the loop, into a dismissal.
    current->chosen = 0;
    PostMessageW(current->owner, WM_NULL, 0, 0); // wakes the loop
    return TRUE;
}
