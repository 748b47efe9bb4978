/*
 * Turns panel items into a tree of windows: each item gets a positioned window holding the screen
 * of its frame or button, and frames add their own items in the same way. One budget is passed
 * down the whole tree and limits both the windows and the bitmap bytes. The tree is built first;
 * positions and sizes are applied later, when each window is about to be created. Frames then
 * paint a background, their icon and, if they have a font code, their name.
 */
#include "ccf/ccf_element_screens.h"

#include "ccf/ccf_button_screen.h"

std::unique_ptr<CCFChildScreen> CCFChildScreen::Make(const CCFPanelItem* item,
                                                     CCFActionExecutor* executor,
                                                     CCFPanelBudget& budget) {
    // A null item returns before the budget is touched.
    if (!item || !budget.TakeItem())
        return nullptr;
    std::unique_ptr<CCFChildScreen> screen(new CCFChildScreen(item));
    // An item is a frame or a button but not both, so at most one of these two loops adds a
    // screen.
    for (auto frames = item->NewFrameIterator(); frames->IsValid(); frames->Next())
        screen->AddChild(CCFFrameScreen::Make(frames->Current(), executor, budget));
    for (auto buttons = item->NewButtonIterator(); buttons->IsValid(); buttons->Next())
        screen->AddChild(CCFButtonScreen::Make(buttons->Current(), executor, budget));
    return screen;
}

BOOL CCFChildScreen::PreCreateWindow(CREATESTRUCT& cs) {
    // Only the position is known here; the element's screen sets the size when it is created
    // inside this window.
    cs.x = item_->X();
    cs.y = item_->Y();
    return CCFWnd::PreCreateWindow(cs);
}

void AddCCFItemScreens(CCFWnd& parent, std::unique_ptr<CCFIterator<CCFPanelItem>> items,
                       CCFActionExecutor* executor, CCFPanelBudget& budget) {
    for (; items->IsValid(); items->Next()) {
        auto child = CCFChildScreen::Make(items->Current(), executor, budget);
        // The first item that yields no screen ends the list, and later siblings are not tried.
        if (!child)
            return;
        parent.AddChild(std::move(child));
    }
}

uint64_t CCFBitmapBytes(const CCFIcon* icon) {
    if (!icon)
        return 0;
    // One byte per pixel, with rows padded to a multiple of 4: 5 by 10 pixels take 8 * 10 = 80
    // bytes. The 64-bit width keeps the product from overflowing.
    return (uint64_t{icon->Width()} + 3) / 4 * 4 * icon->Height();
}

BOOL CCFElementScreen::PreCreateWindow(CREATESTRUCT& cs) {
    // The item's window is enlarged to the element's size first, because a child is clipped to its
    // parent. Its position is left alone.
    if (element_ && cs.hwndParent) {
        ::SetWindowPos(cs.hwndParent, nullptr, 0, 0, element_->Width(), element_->Height(),
                       SWP_NOMOVE | SWP_NOZORDER);
        SetCreateSize(cs, element_->Width(), element_->Height());
    }
    return CCFWnd::PreCreateWindow(cs);
}

void CCFElementScreen::DrawLabel(CDC& dc, const CCFString& text, COLORREF color) const {
    const COLORREF oldColor = dc.SetTextColor(color);
    const int oldMode = dc.SetBkMode(TRANSPARENT);
    CRect all(0, 0, element_->Width(), element_->Height());
    // A text that is not set is empty, never a null string.
    const std::wstring wide = text.ToWide();
    dc.DrawText(wide.c_str(), static_cast<int>(wide.size()), &all,
                DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    dc.SetBkMode(oldMode);
    dc.SetTextColor(oldColor);
}

void PaintCCFBitmap(CDC& dc, const CCFBitmap& bitmap, int width, int height) {
    CDC memory;
    memory.CreateCompatibleDC(&dc);
    // Without a bitmap handle nothing is selected, so there is nothing to restore below.
    HGDIOBJ old = bitmap.Handle() ? memory.SelectObject(bitmap.Handle()) : nullptr;
    dc.BitBlt(0, 0, width, height, &memory, 0, 0, SRCCOPY);
    if (old)
        memory.SelectObject(old);
}

BEGIN_MESSAGE_MAP(CCFFrameScreen, CCFElementScreen)
ON_WM_PAINT()
END_MESSAGE_MAP()

CCFFrameScreen::CCFFrameScreen(const CCFFrame* frame)
    : CCFElementScreen(frame), frame_(frame),
      bitmap_(CreateCCFBitmap(frame->Icon(), frame->Colors())) {}

std::unique_ptr<CCFFrameScreen>
CCFFrameScreen::Make(const CCFFrame* frame, CCFActionExecutor* executor, CCFPanelBudget& budget) {
    // Paid before the constructor runs, because that is where the icon is decoded into a bitmap.
    if (!frame || !budget.TakeBitmapBytes(CCFBitmapBytes(frame->Icon())))
        return nullptr;
    std::unique_ptr<CCFFrameScreen> screen(new CCFFrameScreen(frame));
    // Nested frames come back through Make with the same budget, so depth gives no extra
    // allowance.
    AddCCFItemScreens(*screen, frame->NewItemIterator(), executor, budget);
    return screen;
}

void CCFFrameScreen::OnPaint() {
    // Constructed before the early return, because it validates the window; otherwise WM_PAINT
    // would keep arriving.
    CPaintDC dc(this);
    if (!bitmap_)
        return;
    // Without a colour set, both the background and the name use index 0.
    const CCFColors* colors = frame_->Colors();
    CRect client;
    GetClientRect(&client);
    // The background goes first, since the icon and the name are drawn over it.
    dc.FillSolidRect(&client, bitmap_->ColorToRGB(colors ? colors->Index(1) : 0));
    PaintCCFBitmap(dc, *bitmap_, frame_->Width(), frame_->Height());
    // No font is chosen for frame names: the context's current one draws them.
    if (frame_->FontCode() != 0)
        DrawLabel(dc, frame_->Name(), bitmap_->ColorToRGB(colors ? colors->Index(0) : 0));
}
