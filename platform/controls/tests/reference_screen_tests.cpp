// A dialog with every kind of control, drawn headless and compared pixel for pixel with the
// picture kept in reference/controls_dialog.png (ZIRK_UPDATE_REFERENCES=1 rewrites it).
#include <filesystem>

#include "platform/controls/tests/control_fixture.h"
#include "platform/testing/reference_image.h"
#include "platform/user/dialogs/dialogs.h"

namespace handheld::controls::test {
namespace {

// The owner-drawn button as a program would paint it: a framed play symbol, inverted while
// pressed.
void draw_owner_button(const DRAWITEMSTRUCT& d) {
    bool pressed = d.itemState & ODS_SELECTED;
    HBRUSH face = CreateSolidBrush(pressed ? RGB(0, 0, 0) : RGB(255, 255, 255));
    // The DC's own brush and pen are kept so they can go back in before the deletes below, since a
    // GDI object must not be deleted while it is selected.
    HGDIOBJ old_brush = SelectObject(d.hDC, face);
    HGDIOBJ old_pen = SelectObject(d.hDC, GetStockObject(BLACK_PEN));
    const RECT& r = d.rcItem;
    Rectangle(d.hDC, r.left, r.top, r.right, r.bottom);
    HBRUSH mark = CreateSolidBrush(RGB(230, 120, 0));
    // This swaps out face, which needs no saving: old_brush already holds the brush the DC came
    // with. For a button of 32 by 20 pixels the centre is (16, 10), so the disc spans x 9 to 23
    // and y 3 to 17.
    SelectObject(d.hDC, mark);
    int cx = (r.left + r.right) / 2;
    int cy = (r.top + r.bottom) / 2;
    Ellipse(d.hDC, cx - 7, cy - 7, cx + 7, cy + 7);
    SelectObject(d.hDC, old_pen);
    SelectObject(d.hDC, old_brush);
    DeleteObject(mark);
    DeleteObject(face);
}

// The dialog procedure of the program's dialogs: the template is empty, the dialog takes the
// whole screen and the controls are created in code.
INT_PTR CALLBACK full_screen_proc(HWND dialog, UINT msg, WPARAM, LPARAM lp) {
    switch (msg) {
    case WM_INITDIALOG:
        // The template gives the dialog no size, so it gets its 240 by 320 pixels here, before
        // CreateDialogIndirectParamW returns and before a control is placed in it.
        MoveWindow(dialog, 0, 0, 240, 320, FALSE);
        return TRUE;
    // An owner-drawn button sends this to its parent, so without this case the button would stay
    // unpainted. TRUE reports the message as handled.
    case WM_DRAWITEM:
        draw_owner_button(*reinterpret_cast<DRAWITEMSTRUCT*>(lp));
        return TRUE;
    default:
        return FALSE;
    }
}

// Puts a real dialog in the inherited `dialog` handle, so the controls of the test live under
// full_screen_proc instead of the fixture's host window.
class ReferenceScreen : public ControlTest {
  protected:
    ReferenceScreen() {
        // The fixture's plain host window gives way to a real dialog from an in-memory template.
        DestroyWindow(dialog);
        // The zeros after the header read as no menu, the standard dialog class and an empty
        // title, and the zero item count means that no control is read from the template.
        template_.resize(64, 0);
        reinterpret_cast<DLGTEMPLATE*>(template_.data())->style = WS_POPUP | WS_VISIBLE;
        // A modeless dialog: the call returns once WM_INITDIALOG has been handled. A failure
        // leaves null in `dialog`, which the test asserts on, as a constructor cannot use ASSERT.
        dialog = CreateDialogIndirectParamW(nullptr,
                                            reinterpret_cast<const DLGTEMPLATE*>(template_.data()),
                                            nullptr, full_screen_proc, 0);
        driver.run_until_idle();
    }

    std::vector<DWORD> template_; // DWORD-aligned, as the handheld's allocation is
    // Makes three outlined discs, red, green and blue at indexes 0 to 2, each on a magenta ground
    // that turns transparent when the image is added. The caller gets the handle of the list.
    HIMAGELIST icons(int size) {
        HIMAGELIST list = ImageList_Create(size, size, ILC_COLOR | ILC_MASK, 3, 1);
        for (COLORREF c : {RGB(200, 0, 0), RGB(0, 140, 0), RGB(0, 0, 200)}) {
            HDC screen = GetDC(nullptr);
            // The bitmap is made from the screen DC because a fresh memory DC holds a monochrome
            // bitmap, and a bitmap compatible with that would lose the colours.
            HBITMAP bmp = CreateCompatibleBitmap(screen, size, size);
            ReleaseDC(nullptr, screen);
            HDC mem = CreateCompatibleDC(nullptr);
            HGDIOBJ old = SelectObject(mem, bmp);
            RECT all{0, 0, size, size};
            HBRUSH key = CreateSolidBrush(RGB(255, 0, 255));
            FillRect(mem, &all, key);
            DeleteObject(key);
            HBRUSH b = CreateSolidBrush(c);
            HGDIOBJ old_brush = SelectObject(mem, b);
            HGDIOBJ old_pen = SelectObject(mem, GetStockObject(BLACK_PEN));
            // Right and bottom are exclusive: at size 12 the disc covers pixels 1 to 10, which
            // leaves a magenta margin of one pixel on each side.
            Ellipse(mem, 1, 1, size - 1, size - 1);
            SelectObject(mem, old_pen);
            SelectObject(mem, old_brush);
            DeleteObject(b);
            // The bitmap has to leave this DC before the image list reads it, as a bitmap can be
            // selected into only one DC at a time. The list keeps its own copy, so bmp is deleted
            // after the call.
            SelectObject(mem, old);
            DeleteDC(mem);
            ImageList_AddMasked(list, bmp, RGB(255, 0, 255));
            DeleteObject(bmp);
        }
        return list;
    }
};

// Fills the dialog first, then taps three controls and takes one picture, which serves both the
// comparison and the single colour checks after it.
TEST_F(ReferenceScreen, DialogWithEveryControlKind) {
    ASSERT_NE(dialog, nullptr);
    make(WC_STATIC, L"Button properties", SS_LEFT, {5, 3, 235, 19}, -1);
    make(WC_STATIC, L"Name", SS_LEFT, {5, 26, 70, 42}, -1);
    HWND edit = make(WC_EDIT, L"Volume up", WS_BORDER | ES_AUTOHSCROLL, {72, 23, 235, 43}, 1000);
    make(WC_BUTTON, L"IR code", BS_GROUPBOX, {5, 46, 235, 110}, -1);
    // WS_GROUP starts the radio group and the next button lacks it, so the two exclude each other.
    HWND learn = make(WC_BUTTON, L"Learn", BS_AUTORADIOBUTTON | WS_GROUP, {12, 62, 110, 78}, 1003);
    make(WC_BUTTON, L"From file", BS_AUTORADIOBUTTON, {12, 84, 110, 100}, 1005);
    HWND macros = make(WC_BUTTON, L"Macros", BS_AUTOCHECKBOX, {115, 62, 230, 78}, 1004);
    make(WC_BUTTON, L"Read cmd", BS_DEFPUSHBUTTON, {115, 82, 190, 102}, 1006);
    make(WC_BUTTON, L"", BS_OWNERDRAW, {196, 82, 228, 102}, 1008);
    // The height of 100 includes the dropped list. Closed, the combo box takes up only its field,
    // which is why the track bar can start at y 138 inside this rectangle.
    HWND combo =
        make(WC_COMBOBOX, L"", WS_BORDER | CBS_DROPDOWNLIST | WS_VSCROLL, {5, 115, 110, 215}, 1009);
    for (const wchar_t* s : {L"0", L"90", L"180", L"270"})
        SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
    SendMessageW(combo, CB_SETCURSEL, 1, 0);
    HWND progress = make(PROGRESS_CLASSW, L"", WS_BORDER, {118, 117, 170, 133}, 1010);
    make(WC_BUTTON, L"Clear", BS_PUSHBUTTON, {176, 114, 235, 135}, 1015);
    // On the default range of 0 to 100 this fills 60 percent of the 50 pixels inside the border,
    // about 30. The colour checks at x 4 and x 46 fall on either side of that edge.
    SendMessageW(progress, PBM_SETPOS, 60, 0);
    HWND track = make(TRACKBAR_CLASSW, L"", TBS_AUTOTICKS, {5, 138, 235, 168}, 1011);
    SendMessageW(track, TBM_SETTICFREQ, 10, 0);
    // Here the position travels in lParam and wParam is the redraw flag, unlike PBM_SETPOS above.
    SendMessageW(track, TBM_SETPOS, TRUE, 40);
    HWND list = make(WC_LISTBOX, L"", WS_BORDER | WS_VSCROLL | LBS_NOTIFY, {5, 172, 80, 232}, 1012);
    for (const wchar_t* s : {L"<Magic word>", L"Power", L"Volume up", L"Volume down", L"Mute"})
        SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
    SendMessageW(list, LB_SETCURSEL, 1, 0);
    HWND tree = make(WC_TREEVIEW, L"", WS_BORDER | TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT,
                     {160, 172, 235, 232}, 1013);
    make(WC_EDIT, L"Sends the code\r\nthree times", WS_BORDER | ES_MULTILINE | ES_AUTOVSCROLL,
         {84, 172, 156, 232}, 1016);
    // One structure serves all four insertions; between them only the parent, the text and, for
    // the last, the mask and child count change.
    TVINSERTSTRUCTW in{};
    in.hParent = TVI_ROOT;
    in.hInsertAfter = TVI_LAST;
    in.item.mask = TVIF_TEXT;
    in.item.pszText = const_cast<LPWSTR>(L"Home");
    auto root = reinterpret_cast<HTREEITEM>(
        SendMessageW(tree, TVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&in)));
    in.hParent = root;
    for (const wchar_t* s : {L"TV", L"CD"}) {
        in.item.pszText = const_cast<LPWSTR>(s);
        SendMessageW(tree, TVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&in));
    }
    in.hParent = TVI_ROOT;
    in.item.pszText = const_cast<LPWSTR>(L"Storage");
    // cChildren is read only with its mask bit. It gives "Storage" an expand button although no
    // child is ever inserted under it.
    in.item.mask = TVIF_TEXT | TVIF_CHILDREN;
    in.item.cChildren = 1;
    SendMessageW(tree, TVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&in));
    // Expanding comes after the insertions because an item without children has nothing to open.
    SendMessageW(tree, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(root));
    HWND view =
        make(WC_LISTVIEW, L"", WS_BORDER | LVS_REPORT | LVS_SINGLESEL, {5, 236, 235, 292}, 1014);
    SendMessageW(view, LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_CHECKBOXES, LVS_EX_CHECKBOXES);
    SendMessageW(view, LVM_SETIMAGELIST, LVSIL_SMALL, reinterpret_cast<LPARAM>(icons(12)));
    // The widths 150 and 78 add up to 228, exactly the 230 pixels of the control less its two
    // border lines, so the columns fit without scrolling sideways.
    for (int c = 0; c < 2; ++c) {
        LVCOLUMNW column{LVCF_TEXT | LVCF_WIDTH,
                         0,
                         c ? 78 : 150,
                         const_cast<LPWSTR>(c ? L"Kind" : L"Device"),
                         0,
                         0,
                         0,
                         0};
        SendMessageW(view, LVM_INSERTCOLUMNW, static_cast<WPARAM>(c),
                     reinterpret_cast<LPARAM>(&column));
    }
    const wchar_t* devices[][2] = {{L"Amplifier", L"Receiver"}, {L"DVD", L"Player"}};
    for (int i = 0; i < 2; ++i) {
        LVITEMW item{};
        item.mask = LVIF_TEXT | LVIF_IMAGE;
        item.iItem = i;
        item.iImage = i;
        item.pszText = const_cast<LPWSTR>(devices[i][0]);
        SendMessageW(view, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
        // The row must exist before its second column can be set. The same item is reused with the
        // mask cut to text, so the image stays with the first column.
        item.mask = LVIF_TEXT;
        item.iSubItem = 1;
        item.pszText = const_cast<LPWSTR>(devices[i][1]);
        SendMessageW(view, LVM_SETITEMW, 0, reinterpret_cast<LPARAM>(&item));
    }
    // With check boxes on, state image 1 is the empty box and 2 the ticked one, so the state holds
    // 2 << 12 = 0x2000 plus the selection bit. Row 0, "Amplifier", ends up ticked and selected.
    LVITEMW checked{};
    checked.stateMask = LVIS_STATEIMAGEMASK | LVIS_SELECTED;
    checked.state = INDEXTOSTATEIMAGEMASK(2) | LVIS_SELECTED;
    SendMessageW(view, LVM_SETITEMSTATE, 0, reinterpret_cast<LPARAM>(&checked));
    std::vector<TBBUTTON> bar_buttons = {
        TBBUTTON{-1, 1, TBSTATE_ENABLED, TBSTYLE_AUTOSIZE, {}, 0, reinterpret_cast<INT_PTR>(L"Ok")},
        TBBUTTON{
            -1, 2, TBSTATE_ENABLED, TBSTYLE_AUTOSIZE, {}, 0, reinterpret_cast<INT_PTR>(L"Cancel")},
        TBBUTTON{-1,
                 3,
                 TBSTATE_ENABLED,
                 TBSTYLE_DROPDOWN | TBSTYLE_AUTOSIZE,
                 {},
                 0,
                 reinterpret_cast<INT_PTR>(L"Menu")},
    };
    create_menu_bar(dialog, 0xE800, bar_buttons);

    driver.run_until_idle();
    // Taps set these states, so the stylus path is exercised too. The edit field comes last
    // because the focus must end there for the picture and the final check.
    tap(learn, 3, 3);
    tap(macros, 3, 3);
    tap(edit, 150, 8);
    auto shot = driver.screen();
    EXPECT_EQ(testing::compare_with_reference(
                  shot, std::filesystem::path(ZIRK_REFERENCE_DIR) / "controls_dialog.png",
                  std::filesystem::path(ZIRK_BINARY_DIR) / "screenshots"),
              "");

    // Turns a point of a control into a screen point and reads it from the picture already taken,
    // not from the live screen.
    auto colour_at = [&](HWND h, int x, int y) {
        POINT p = at(h, x, y);
        return shot.at(p.x, p.y);
    };
    EXPECT_EQ(colour_at(edit, 2, 2), GetSysColor(COLOR_WINDOW)) << "a white field";
    EXPECT_EQ(colour_at(progress, 4, 8), GetSysColor(COLOR_HIGHLIGHT)) << "the filled part";
    EXPECT_EQ(colour_at(progress, 46, 8), GetSysColor(COLOR_WINDOW)) << "the empty part";
    // One row height plus 2 lands in the second row, index 1, which LB_SETCURSEL chose: with rows
    // of 13 pixels, y would be 15.
    EXPECT_EQ(colour_at(list, 4, static_cast<int>(SendMessageW(list, LB_GETITEMHEIGHT, 0, 0)) + 2),
              GetSysColor(COLOR_HIGHLIGHT))
        << "the selected item";
    EXPECT_EQ(SendMessageW(learn, BM_GETCHECK, 0, 0), BST_CHECKED);
    EXPECT_EQ(SendMessageW(macros, BM_GETCHECK, 0, 0), BST_CHECKED);
    EXPECT_EQ(GetFocus(), edit);
}

} // namespace
} // namespace handheld::controls::test
