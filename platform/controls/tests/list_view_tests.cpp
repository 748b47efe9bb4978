/*
 * Exercises list views in list, report and icon style by sending messages, tapping at positions
 * the view itself reports, and reading back item state, notifications and screen pixels. Item
 * rectangles come in client coordinates and are converted to screen points before pixels are read
 * or the stylus is moved. Painting and first-time scrolling happen while the driver runs until
 * idle, so that call must come before any check on what is shown. Recorded events accumulate until
 * cleared, and a handler set on the host can answer notifications in place of a real parent.
 */
#include "platform/controls/tests/control_fixture.h"
#include "platform/user/keys.h"

namespace handheld::controls::test {
namespace {

class ListViews : public ControlTest {
  protected:
    // A solid square image with a transparent corner pixel, in the given colour.
    HIMAGELIST images(int size, std::initializer_list<COLORREF> colors) {
        HIMAGELIST list = ImageList_Create(size, size, ILC_COLOR | ILC_MASK, 0, 1);
        for (COLORREF c : colors) {
            // The bitmap is made to match the screen, because a new memory context holds a
            // monochrome bitmap and a bitmap compatible with that would lose the colours.
            HDC screen = GetDC(nullptr);
            HBITMAP bmp = CreateCompatibleBitmap(screen, size, size);
            ReleaseDC(nullptr, screen);
            HDC mem = CreateCompatibleDC(nullptr);
            HGDIOBJ old = SelectObject(mem, bmp);
            RECT all{0, 0, size, size};
            HBRUSH b = CreateSolidBrush(c);
            FillRect(mem, &all, b);
            DeleteObject(b);
            // This colour is the mask key given to ImageList_AddMasked below, which makes just
            // this pixel transparent. An image asked for in the same colour would vanish entirely.
            SetPixel(mem, 0, 0, RGB(255, 0, 255));
            // The bitmap has to leave the device context before the image list can use it.
            SelectObject(mem, old);
            DeleteDC(mem);
            ImageList_AddMasked(list, bmp, RGB(255, 0, 255));
            // The image list keeps its own copy of the pixels, so the bitmap can go.
            DeleteObject(bmp);
        }
        // A view takes over the list it is given and destroys it with itself, unless it has
        // LVS_SHAREIMAGELISTS; then the caller must destroy it.
        return list;
    }
    int add(HWND lv, const wchar_t* text, int image, LPARAM param = 0) {
        LVITEMW item{};
        item.mask = LVIF_TEXT | LVIF_IMAGE | LVIF_PARAM;
        // An index past the end appends the item. In a sorted view the text decides the place
        // instead, so the returned index can differ from the order of the calls.
        item.iItem = 1000;
        item.pszText = const_cast<LPWSTR>(text);
        item.iImage = image;
        item.lParam = param;
        return static_cast<int>(
            SendMessageW(lv, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item)));
    }
    std::wstring text(HWND lv, int i, int sub = 0) {
        wchar_t buffer[64] = {};
        LVITEMW item{};
        item.iSubItem = sub;
        item.pszText = buffer;
        item.cchTextMax = 64;
        SendMessageW(lv, LVM_GETITEMTEXTW, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&item));
        return buffer;
    }
    UINT state(HWND lv, int i, UINT mask) {
        return static_cast<UINT>(SendMessageW(lv, LVM_GETITEMSTATE, static_cast<WPARAM>(i), mask));
    }
    RECT rect(HWND lv, int i, int part) {
        // LVM_GETITEMRECT reads the wanted part from the left member before it overwrites the
        // rectangle with the result.
        RECT r{part, 0, 0, 0};
        SendMessageW(lv, LVM_GETITEMRECT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&r));
        return r;
    }
};

// The device list of the program: a sorted list with check boxes and small icons.
TEST_F(ListViews, CheckBoxesAndIconsAnswerTaps) {
    HWND lv =
        make(WC_LISTVIEW, L"", WS_BORDER | LVS_LIST | LVS_SORTASCENDING, {0, 26, 240, 233}, 1000);
    SendMessageW(lv, LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_CHECKBOXES, LVS_EX_CHECKBOXES);
    SendMessageW(lv, LVM_SETIMAGELIST, LVSIL_SMALL,
                 reinterpret_cast<LPARAM>(images(22, {RGB(255, 0, 0), RGB(0, 160, 0)})));
    add(lv, L"TV", 0);
    add(lv, L"Amplifier", 1);
    // Amplifier was added second but sorts first, so TV, with the red image 0, is item 1 from here
    // on.
    EXPECT_EQ(text(lv, 0), L"Amplifier");
    // The check mark is held as a state image: 1 is unchecked and 2 is checked.
    EXPECT_EQ(state(lv, 0, LVIS_STATEIMAGEMASK), INDEXTOSTATEIMAGEMASK(1)) << "starts unchecked";
    driver.run_until_idle();
    // The icon of the second item shows in its colour, its transparent corner does not.
    RECT icon = rect(lv, 1, LVIR_ICON);
    POINT inside = at(lv, icon.left + 5, icon.top + 5);
    POINT corner = at(lv, icon.left, icon.top);
    auto shot = driver.screen();
    EXPECT_EQ(shot.at(inside.x, inside.y), RGB(255, 0, 0));
    EXPECT_EQ(shot.at(corner.x, corner.y), GetSysColor(COLOR_WINDOW));

    host.events.clear();
    RECT row = rect(lv, 1, LVIR_BOUNDS);
    // An x of 6 falls in the check box at the left of the row, whereas the later tap at 100 falls
    // on the label.
    tap(lv, 6, (row.top + row.bottom) / 2); // on the check box
    EXPECT_EQ(state(lv, 1, LVIS_STATEIMAGEMASK), INDEXTOSTATEIMAGEMASK(2));
    EXPECT_TRUE(state(lv, 1, LVIS_SELECTED));
    int changed = 0;
    for (auto& e : host.of(WM_NOTIFY))
        changed += e.code == LVN_ITEMCHANGED;
    EXPECT_GE(changed, 2) << "selection, then the check mark";
    tap(lv, 100, (row.top + row.bottom) / 2); // on the label: selects, keeps the check
    EXPECT_EQ(state(lv, 1, LVIS_STATEIMAGEMASK), INDEXTOSTATEIMAGEMASK(2));
    // Both taps count as clicks, the one on the check box included, since the events were cleared
    // before the first.
    EXPECT_EQ(host.count(WM_NOTIFY, NM_CLICK), 2);
    // Keys move the selection; space toggles the check box of the focused item.
    driver.press_key(VK_UP);
    EXPECT_TRUE(state(lv, 0, LVIS_SELECTED));
    EXPECT_FALSE(state(lv, 1, LVIS_SELECTED));
    driver.press_key(VK_SPACE);
    EXPECT_EQ(state(lv, 0, LVIS_STATEIMAGEMASK), INDEXTOSTATEIMAGEMASK(2));
    // Starting at -1 includes item 0 in the search, so a result of 0 means that the first item is
    // selected.
    EXPECT_EQ(SendMessageW(lv, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED), 0);
}

TEST_F(ListViews, TapAndHoldGivesTheGestureAndNoClick) {
    HWND lv =
        make(WC_LISTVIEW, L"", WS_BORDER | LVS_REPORT | LVS_SINGLESEL, {0, 0, 240, 200}, 1000);
    LVCOLUMNW column{LVCF_TEXT | LVCF_WIDTH, 0, 120, const_cast<LPWSTR>(L"Name"), 0, 0, 0, 0};
    SendMessageW(lv, LVM_INSERTCOLUMNW, 0, reinterpret_cast<LPARAM>(&column));
    // An image index of -1 gives the row no picture; this view has no image list.
    add(lv, L"TV", -1);
    add(lv, L"Player", -1);
    driver.run_until_idle();
    RECT row = rect(lv, 1, LVIR_LABEL);
    POINT p = at(lv, row.left + 5, (row.top + row.bottom) / 2);
    host.events.clear();
    driver.stylus_down(p.x, p.y);
    // The parent is asked at once, when the stylus goes down; the menu notification follows only
    // after the hold time has passed.
    EXPECT_EQ(host.count(WM_NOTIFY, NM_RECOGNIZEGESTURE), 1);
    EXPECT_EQ(host.count(WM_NOTIFY, GN_CONTEXTMENU), 0);
    driver.advance(kHoldGestureMs);
    EXPECT_EQ(host.count(WM_NOTIFY, GN_CONTEXTMENU), 1);
    driver.stylus_up(p.x, p.y);
    EXPECT_EQ(host.count(WM_NOTIFY, NM_CLICK), 0) << "the hold ends the press";
    EXPECT_EQ(SendMessageW(lv, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED), 1)
        << "the held item is the selected one";
    // A parent that declines the gesture keeps it from happening; the press is a tap.
    host.on_notify = [](NMHDR* n) -> std::optional<LRESULT> {
        // Answering 1 declines the gesture. Other notifications get an empty optional, so this
        // handler gives them no answer of its own.
        return n->code == NM_RECOGNIZEGESTURE ? std::optional<LRESULT>(1) : std::nullopt;
    };
    driver.stylus_down(p.x, p.y);
    driver.advance(kHoldGestureMs * 2);
    driver.stylus_up(p.x, p.y);
    // The count is still the one from the first press, as the events were not cleared in between.
    // The click is the first one, because the earlier hold produced none.
    EXPECT_EQ(host.count(WM_NOTIFY, GN_CONTEXTMENU), 1);
    EXPECT_EQ(host.count(WM_NOTIFY, NM_CLICK), 1);
    // A quick tap never waits for the hold.
    host.on_notify = nullptr;
    driver.tap(p.x, p.y);
    // Time runs on with the stylus up, which would expose a hold timer that outlived its press.
    driver.advance(kHoldGestureMs * 2);
    EXPECT_EQ(host.count(WM_NOTIFY, GN_CONTEXTMENU), 1);
}

TEST_F(ListViews, TextAndImageCallbacksSortingAndOneClickActivation) {
    // The shared style leaves the image list with the test, which still uses it after the view is
    // destroyed.
    HWND lv = make(WC_LISTVIEW, L"", WS_BORDER | LVS_REPORT | LVS_SHAREIMAGELISTS, {0, 0, 240, 200},
                   50004);
    HIMAGELIST list = images(16, {RGB(0, 0, 255)});
    SendMessageW(lv, LVM_SETIMAGELIST, LVSIL_SMALL, reinterpret_cast<LPARAM>(list));
    SendMessageW(lv, LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_ONECLICKACTIVATE,
                 LVS_EX_ONECLICKACTIVATE);
    for (int c = 0; c < 2; ++c) {
        LVCOLUMNW column{LVCF_TEXT | LVCF_WIDTH | LVCF_FMT,
                         c ? LVCFMT_RIGHT : LVCFMT_LEFT,
                         100,
                         const_cast<LPWSTR>(c ? L"Size" : L"Name"),
                         0,
                         0,
                         0,
                         0};
        SendMessageW(lv, LVM_INSERTCOLUMNW, static_cast<WPARAM>(c),
                     reinterpret_cast<LPARAM>(&column));
    }
    const wchar_t* names[] = {L"b.qdv", L"a.qdv", L"c.qdv"};
    for (LPARAM i = 0; i < 3; ++i) {
        LVITEMW item{};
        item.mask = LVIF_TEXT | LVIF_IMAGE | LVIF_PARAM;
        item.iItem = static_cast<int>(i);
        // The view stores neither text nor image for these items and asks its parent with
        // LVN_GETDISPINFOW whenever it needs them.
        item.pszText = LPSTR_TEXTCALLBACKW;
        item.iImage = I_IMAGECALLBACK;
        // The parameter records the index into the names. It stays with the item when sorting
        // moves it, which the row number would not.
        item.lParam = i;
        SendMessageW(lv, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
    }
    int asked = 0;
    // The handler refers to local variables of this test, so it must not be called after the test
    // body ends.
    host.on_notify = [&](NMHDR* n) -> std::optional<LRESULT> {
        if (n->code != LVN_GETDISPINFOW)
            return std::nullopt;
        ++asked;
        auto* d = reinterpret_cast<NMLVDISPINFOW*>(n);
        // Only the parts named in the mask are filled in. Column 0 gets the name belonging to the
        // item's parameter and column 1 a fixed size.
        if (d->item.mask & LVIF_TEXT)
            wcsncpy(d->item.pszText, d->item.iSubItem ? L"1 K" : names[d->item.lParam],
                    d->item.cchTextMax);
        if (d->item.mask & LVIF_IMAGE)
            d->item.iImage = 0;
        return 0;
    };
    EXPECT_EQ(text(lv, 1), L"a.qdv");
    EXPECT_EQ(text(lv, 1, 1), L"1 K");
    // The comparison receives the item parameters, not row numbers. It must be a plain function
    // pointer and so cannot capture, which is why it repeats the names in the same order. The
    // parameters end up as 1, 0, 2.
    SendMessageW(lv, LVM_SORTITEMS, 0,
                 reinterpret_cast<LPARAM>(+[](LPARAM a, LPARAM b, LPARAM) -> int {
                     const wchar_t* n[] = {L"b", L"a", L"c"};
                     return wcscmp(n[a], n[b]);
                 }));
    EXPECT_EQ(text(lv, 0), L"a.qdv");
    EXPECT_EQ(text(lv, 2), L"c.qdv");
    driver.run_until_idle();
    EXPECT_GT(asked, 6) << "painting asks for every text and image";
    RECT icon = rect(lv, 0, LVIR_ICON);
    POINT px = at(lv, icon.left + 8, icon.top + 8);
    EXPECT_EQ(driver.screen().at(px.x, px.y), RGB(0, 0, 255)) << "the image given on demand";
    host.events.clear();
    RECT row = rect(lv, 2, LVIR_LABEL);
    tap(lv, row.left + 4, (row.top + row.bottom) / 2);
    auto codes = host.codes(WM_NOTIFY);
    // The search for the activation begins at the click, so it passes only if the activation comes
    // after it.
    auto click = std::find(codes.begin(), codes.end(), NM_CLICK);
    ASSERT_NE(click, codes.end());
    EXPECT_NE(std::find(click, codes.end(), LVN_ITEMACTIVATE), codes.end()) << "one tap activates";
    DestroyWindow(lv);
    EXPECT_EQ(ImageList_GetImageCount(list), 1) << "a shared image list outlives the view";
    ImageList_Destroy(list);
}

TEST_F(ListViews, IconViewPlacesItemsInRowsAndDeletesAnnounce) {
    HWND lv = make(WC_LISTVIEW, L"", WS_BORDER | LVS_ICON | LVS_SINGLESEL | LVS_AUTOARRANGE,
                   {0, 26, 240, 241}, 1000);
    SendMessageW(lv, LVM_SETIMAGELIST, LVSIL_NORMAL,
                 reinterpret_cast<LPARAM>(images(32, {RGB(0, 0, 0)})));
    SendMessageW(lv, LVM_SETICONSPACING, 0, MAKELPARAM(50, 50));
    for (int i = 0; i < 6; ++i)
        add(lv, L"", 0, i);
    // The borders take 2 of the 240 pixels. 238 / 50 gives four cells, and 238 / 4 gives a step of
    // 59 in whole pixels, so item 3 starts 177 to the right of item 0. Rows keep the 50-pixel
    // spacing, which puts item 4 one row down.
    RECT first = rect(lv, 0, LVIR_BOUNDS), fourth = rect(lv, 3, LVIR_BOUNDS);
    EXPECT_EQ(first.top, fourth.top) << "four 50-pixel cells fit in a row of 238";
    EXPECT_EQ(fourth.left - first.left, 3 * 59) << "the row's room is shared by its cells";
    EXPECT_EQ(rect(lv, 4, LVIR_BOUNDS).top, first.top + 50);
    driver.run_until_idle();
    RECT icon = rect(lv, 2, LVIR_ICON);
    tap(lv, icon.left + 10, icon.top + 10);
    EXPECT_EQ(SendMessageW(lv, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED), 2);
    host.events.clear();
    SendMessageW(lv, LVM_DELETEITEM, 2, 0);
    EXPECT_EQ(host.count(WM_NOTIFY, LVN_DELETEITEM), 1);
    // The selected item was the one deleted, and the selection does not move to the item that
    // takes its index.
    EXPECT_EQ(SendMessageW(lv, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED), -1);
    SendMessageW(lv, LVM_DELETEALLITEMS, 0, 0);
    // Deleting everything announces each of the five remaining items, which with the single
    // deletion before makes six.
    EXPECT_EQ(host.count(WM_NOTIFY, LVN_DELETEITEM), 6);
    EXPECT_EQ(SendMessageW(lv, LVM_GETITEMCOUNT, 0, 0), 0);
}

// A list opened on a chosen item shows that item the first time it is drawn, in the icon view
// of a grid of labels and in a report; one its program scrolled keeps its place.
TEST_F(ListViews, AListOpensOnItsChosenItem) {
    struct Case {
        const char* name;
        DWORD style;
        int items;
        int chosen;
        UINT state;   // what the program set on the chosen item
        int scrolled; // an item the program brought into view first, or -1
        bool shows_chosen;
    } cases[] = {
        {"icon grid, selected and focused", LVS_ICON | LVS_AUTOARRANGE | LVS_SINGLESEL, 60, 57,
         LVIS_SELECTED | LVIS_FOCUSED, -1, true},
        {"report, selected", LVS_REPORT | LVS_SINGLESEL, 40, 33, LVIS_SELECTED, -1, true},
        {"report, focused", LVS_REPORT, 40, 25, LVIS_FOCUSED, -1, true},
        {"report scrolled by its program", LVS_REPORT | LVS_SINGLESEL, 40, 33, LVIS_SELECTED, 20,
         false},
    };
    // Every case gets a new view, because the scroll to the chosen item belongs to the first
    // drawing and a view already drawn would not show it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HWND lv = make(WC_LISTVIEW, L"", WS_BORDER | c.style, {0, 26, 240, 241}, 1000);
        if (c.style & LVS_REPORT) {
            // A report needs a column for its rows to appear. The mask names the width alone, so
            // the column has no title.
            LVCOLUMNW column{};
            column.mask = LVCF_WIDTH;
            column.cx = 150;
            SendMessageW(lv, LVM_INSERTCOLUMNW, 0, reinterpret_cast<LPARAM>(&column));
        } else {
            // The view of the previous case destroyed its image list along with itself, so each
            // icon view needs a new one.
            SendMessageW(lv, LVM_SETIMAGELIST, LVSIL_NORMAL,
                         reinterpret_cast<LPARAM>(images(32, {RGB(0, 0, 200)})));
            // With four cells in a row, item 57 lies in the fifteenth row, about 700 pixels down a
            // view 213 pixels high, so it cannot be seen without scrolling.
            SendMessageW(lv, LVM_SETICONSPACING, 0, MAKELPARAM(50, 50));
        }
        for (int i = 0; i < c.items; ++i)
            add(lv, (c.style & LVS_REPORT) ? L"Row" : L"", 0);
        // This has to come before the first drawing, since the case tests that a position set by
        // the program outweighs the chosen item.
        if (c.scrolled >= 0)
            SendMessageW(lv, LVM_ENSUREVISIBLE, static_cast<WPARAM>(c.scrolled), FALSE);
        LVITEMW item{};
        item.state = c.state;
        // Only the bits named in the mask are changed, so the same value serves as both state and
        // mask.
        item.stateMask = c.state;
        SendMessageW(lv, LVM_SETITEMSTATE, static_cast<WPARAM>(c.chosen),
                     reinterpret_cast<LPARAM>(&item));
        driver.run_until_idle();
        RECT client{};
        GetClientRect(lv, &client);
        RECT shown = rect(lv, c.chosen, LVIR_BOUNDS);
        // An item scrolled out above has a negative top and one below ends past the client area. A
        // row that is cut off counts as out of view.
        bool in_view = shown.top >= 0 && shown.bottom <= client.bottom;
        EXPECT_EQ(in_view, c.shows_chosen);
        if (c.scrolled >= 0) {
            RECT kept = rect(lv, c.scrolled, LVIR_BOUNDS);
            EXPECT_TRUE(kept.top >= 0 && kept.bottom <= client.bottom) << "kept in view";
        }
        // Once drawn, a new choice by the program leaves the view where it is.
        int top = static_cast<int>(SendMessageW(lv, LVM_GETTOPINDEX, 0, 0));
        // Item 0 is given the same state as the chosen item. In the reports it lies above the
        // visible rows, so following it would change the top index.
        SendMessageW(lv, LVM_SETITEMSTATE, 0, reinterpret_cast<LPARAM>(&item));
        driver.run_until_idle();
        EXPECT_EQ(SendMessageW(lv, LVM_GETTOPINDEX, 0, 0), top);
        DestroyWindow(lv);
    }
}

} // namespace
} // namespace handheld::controls::test
