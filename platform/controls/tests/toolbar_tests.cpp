/*
 * Drives menu bars, command bars and image lists through their public messages and calls, and
 * checks return values, state and drawn pixels. The menu bar test taps the screen and reads what
 * reached the parent from the fixture's `host` record, which adds up over the whole test, so its
 * expected counts depend on the order of the taps. The command bar and image list tests rest on
 * one rule: adding a strip returns the index of its first new image. The image list tests need no
 * window and use plain TEST, drawing into memory bitmaps where they draw at all.
 */
#include "platform/controls/tests/control_fixture.h"
#include "platform/user/menus/menus.h"
#include "platform/user/resources/icons.h"

namespace handheld::controls::test {
namespace {

class Toolbars : public ControlTest {};

TEST_F(Toolbars, MenuBarButtonsCommandAndChangeState) {
    std::vector<TBBUTTON> buttons(3);
    buttons[0] = TBBUTTON{-1,
                          100,
                          TBSTATE_ENABLED,
                          TBSTYLE_BUTTON | TBSTYLE_AUTOSIZE,
                          {},
                          0,
                          reinterpret_cast<INT_PTR>(L"Edit")};
    buttons[1] = TBBUTTON{-1,
                          101,
                          TBSTATE_ENABLED,
                          TBSTYLE_CHECK | TBSTYLE_AUTOSIZE,
                          {},
                          0,
                          reinterpret_cast<INT_PTR>(L"Sound")};
    buttons[2] = TBBUTTON{-1,
                          102,
                          TBSTATE_ENABLED,
                          TBSTYLE_DROPDOWN | BTNS_WHOLEDROPDOWN | TBSTYLE_AUTOSIZE,
                          {},
                          0,
                          reinterpret_cast<INT_PTR>(L"Menu")};
    HWND bar = create_menu_bar(dialog, 0xE800, buttons);
    ASSERT_NE(bar, nullptr);
    RECT r;
    GetWindowRect(bar, &r);
    EXPECT_EQ(r.bottom, 320) << "along the bottom of the screen";
    EXPECT_EQ(r.bottom - r.top, kMenuBarHeight);
    EXPECT_EQ(SendMessageW(bar, TB_BUTTONCOUNT, 0, 0), 3);
    driver.run_until_idle();
    // TB_GETITEMRECT takes a position in the bar, while the state messages below take a command
    // id: "Sound" is position 1 but id 101. The rectangle is asked for at each use because the
    // buttons size themselves to their text.
    auto centre = [&](int index) {
        RECT b{};
        SendMessageW(bar, TB_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&b));
        return at(bar, (b.left + b.right) / 2, (b.top + b.bottom) / 2);
    };
    POINT edit = centre(0);
    driver.tap(edit.x, edit.y);
    // ASSERT, because the next line indexes the first entry.
    ASSERT_EQ(host.of(WM_COMMAND).size(), 1u);
    EXPECT_EQ(host.of(WM_COMMAND)[0].id, 100);
    POINT sound = centre(1);
    driver.tap(sound.x, sound.y);
    EXPECT_TRUE(SendMessageW(bar, TB_ISBUTTONCHECKED, 101, 0)) << "a check button stays down";
    SendMessageW(bar, TB_ENABLEBUTTON, 100, FALSE);
    EXPECT_EQ(SendMessageW(bar, TB_GETSTATE, 100, 0) & TBSTATE_ENABLED, 0);
    driver.tap(edit.x, edit.y);
    // The two are the first tap on "Edit" and the tap on "Sound". Had the disabled button answered
    // the last tap, there would be three.
    EXPECT_EQ(host.count(WM_COMMAND, 0), 2) << "a disabled button is not a command";
    // A drop-down asks its parent first; a parent that handles it keeps the default away.
    host.on_notify = [](NMHDR* n) -> std::optional<LRESULT> {
        // An empty optional leaves the other notifications unanswered by this handler.
        return n->code == TBN_DROPDOWN ? std::optional<LRESULT>(TBDDRET_NODEFAULT) : std::nullopt;
    };
    POINT menu = centre(2);
    driver.tap(menu.x, menu.y);
    EXPECT_EQ(host.count(WM_NOTIFY, TBN_DROPDOWN), 1);
    TBBUTTONINFOW info{};
    // The size must be filled in before the call, and dwMask names the fields to be returned. The
    // result is the button's position, so id 102 gives 2.
    info.cbSize = sizeof info;
    info.dwMask = TBIF_TEXT | TBIF_STATE | TBIF_STYLE;
    wchar_t text[16] = {};
    info.pszText = text;
    info.cchText = 16;
    EXPECT_EQ(SendMessageW(bar, TB_GETBUTTONINFOW, 102, reinterpret_cast<LPARAM>(&info)), 2);
    EXPECT_EQ(std::wstring(text), L"Menu");
    EXPECT_TRUE(info.fsStyle & TBSTYLE_DROPDOWN);
    // The way the toolkit empties a bar: delete button 0 as many times as there are buttons.
    for (LRESULT n = SendMessageW(bar, TB_BUTTONCOUNT, 0, 0); n > 0; --n)
        SendMessageW(bar, TB_DELETEBUTTON, 0, 0);
    EXPECT_EQ(SendMessageW(bar, TB_BUTTONCOUNT, 0, 0), 0);
    // Deleting from an empty bar must report failure.
    EXPECT_FALSE(SendMessageW(bar, TB_DELETEBUTTON, 0, 0));
}

TEST_F(Toolbars, CommandBarBitmapsGiveImageIndexes) {
    HWND bar = CommandBar_Create(nullptr, dialog, 0xE801);
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(CommandBar_Height(bar), 26);
    HDC screen = GetDC(nullptr);
    HBITMAP strip = CreateCompatibleBitmap(screen, 48, 16);
    ReleaseDC(nullptr, screen);
    // The image size is set before the strips are added, since it decides how a strip is cut: 48
    // pixels make three images of 16.
    SendMessageW(bar, TB_SETBITMAPSIZE, 0, MAKELPARAM(16, 16));
    TBADDBITMAP add{nullptr, reinterpret_cast<UINT_PTR>(strip)};
    // With a null instance the second field is a bitmap handle, not a resource id. Adding the
    // strip twice fills indexes 0 to 2 and then 3 to 5, so image 4 of the button below is the
    // middle one of the second strip.
    EXPECT_EQ(SendMessageW(bar, TB_ADDBITMAP, 3, reinterpret_cast<LPARAM>(&add)), 0);
    EXPECT_EQ(SendMessageW(bar, TB_ADDBITMAP, 3, reinterpret_cast<LPARAM>(&add)), 3);
    DeleteObject(strip);
    TBBUTTON b{4, 200, TBSTATE_ENABLED, TBSTYLE_BUTTON, {}, 0, -1};
    EXPECT_TRUE(CommandBar_InsertButton(bar, 0, &b));
    TBBUTTON out{};
    SendMessageW(bar, TB_GETBUTTON, 0, reinterpret_cast<LPARAM>(&out));
    EXPECT_EQ(out.iBitmap, 4);
    EXPECT_EQ(out.idCommand, 200);
    // Either a nonzero result or a hidden bar satisfies this line; the next one insists on the bar
    // being hidden.
    EXPECT_TRUE(CommandBar_Show(bar, FALSE) || !CommandBar_IsVisible(bar));
    EXPECT_FALSE(CommandBar_IsVisible(bar));
    CommandBar_Destroy(bar);
    EXPECT_FALSE(IsWindow(bar));
}

TEST(ImageLists, AddRemoveAndBadHandles) {
    // There is room for two images at first, growing by one, so the six added below also make the
    // list grow.
    HIMAGELIST list = ImageList_Create(16, 16, ILC_COLOR24 | ILC_MASK, 2, 1);
    ASSERT_NE(list, nullptr);
    int cx = 0, cy = 0;
    EXPECT_TRUE(ImageList_GetIconSize(list, &cx, &cy));
    EXPECT_EQ(cx, 16);
    HDC screen = GetDC(nullptr);
    HBITMAP strip = CreateCompatibleBitmap(screen, 48, 16); // three images side by side
    ReleaseDC(nullptr, screen);
    EXPECT_EQ(ImageList_Add(list, strip, nullptr), 0);
    EXPECT_EQ(ImageList_AddMasked(list, strip, RGB(0, 0, 0)), 3);
    EXPECT_EQ(ImageList_GetImageCount(list), 6);
    // Later images move down to close the gap, which leaves indexes 0 to 4 and puts 9 out of
    // range. An index of -1 removes all of them.
    EXPECT_TRUE(ImageList_Remove(list, 1));
    EXPECT_EQ(ImageList_GetImageCount(list), 5);
    EXPECT_FALSE(ImageList_Remove(list, 9));
    EXPECT_TRUE(ImageList_Remove(list, -1));
    EXPECT_EQ(ImageList_GetImageCount(list), 0);
    EXPECT_EQ(ImageList_Add(list, nullptr, nullptr), -1);
    DeleteObject(strip);
    EXPECT_TRUE(ImageList_Destroy(list));
    // The handle is stale from here on: both calls must recognise that and answer with failure and
    // zero.
    EXPECT_FALSE(ImageList_Destroy(list)) << "a destroyed list is no longer a list";
    EXPECT_EQ(ImageList_GetImageCount(list), 0);
    EXPECT_EQ(ImageList_Create(0, 16, ILC_MASK, 1, 1), nullptr);
}

// An icon made from a colour and a mask keeps its holes when it goes through an image list.
TEST(ImageLists, IconsKeepTheirMaskWhenDrawn) {
    BITMAPINFO info{};
    // The negative height puts the top row first, and 32 bits a pixel make the bitmap 64 plain
    // values.
    info.bmiHeader =
        BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), 8, -8, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    HBITMAP color = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    // DIB pixels are 0x00RRGGBB, while COLORREF has red in the lowest byte. That is why 0x000000FF
    // in the target below is compared with RGB(0, 0, 255).
    std::fill_n(static_cast<uint32_t*>(bits), 64, 0x0000FF00u); // green
    HBITMAP mask = CreateBitmap(8, 8, 1, 1, nullptr);
    HDC mdc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(mdc, mask);
    // CreateBitmap without bits leaves the contents undefined, so the whole mask is written first.
    // Black marks opaque pixels and white marks holes.
    PatBlt(mdc, 0, 0, 8, 8, BLACKNESS);
    PatBlt(mdc, 0, 0, 4, 8, WHITENESS); // the left half lets the screen through
    SelectObject(mdc, old);
    DeleteDC(mdc);
    // The icon gets copies of both bitmaps, so mask and color still belong to the test and are
    // deleted at its end.
    ICONINFO ii{TRUE, 0, 0, mask, color};
    HICON icon = CreateIconIndirect(&ii);
    ASSERT_NE(icon, nullptr);
    HIMAGELIST list = ImageList_Create(8, 8, ILC_COLOR32 | ILC_MASK, 1, 1);
    EXPECT_EQ(ImageList_AddIcon(list, icon), 0);
    BITMAPINFO target_info = info;
    void* target_bits = nullptr;
    HBITMAP target =
        CreateDIBSection(nullptr, &target_info, DIB_RGB_COLORS, &target_bits, nullptr, 0);
    std::fill_n(static_cast<uint32_t*>(target_bits), 64, 0x000000FFu); // blue
    HDC dc = CreateCompatibleDC(nullptr);
    old = SelectObject(dc, target);
    EXPECT_TRUE(ImageList_Draw(list, 0, dc, 0, 0, ILD_TRANSPARENT));
    // The hole covers x 0 to 3 and the green part x 4 to 7, so x 1 and x 6 test one pixel of each.
    EXPECT_EQ(GetPixel(dc, 1, 4), RGB(0, 0, 255)) << "the hole shows what was there";
    EXPECT_EQ(GetPixel(dc, 6, 4), RGB(0, 255, 0));
    // The list holds only image 0, so index 1 must be refused.
    EXPECT_FALSE(ImageList_Draw(list, 1, dc, 0, 0, ILD_NORMAL));
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(target);
    ImageList_Destroy(list);
    DestroyIcon(icon);
    DeleteObject(color);
    DeleteObject(mask);
}

} // namespace
} // namespace handheld::controls::test
