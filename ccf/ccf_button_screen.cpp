#include "ccf/ccf_button_screen.h"

#include "ccf/ccf_action_runner.h"
#include "ccf/ccf_font_table.h"

BEGIN_MESSAGE_MAP(CCFButtonScreen, CCFElementScreen)
ON_WM_PAINT()
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONUP()
END_MESSAGE_MAP()

CCFButtonScreen::CCFButtonScreen(const CCFButton* button, CCFActionExecutor* executor)
    : CCFElementScreen(button), button_(button), executor_(executor) {
    for (int s = 0; s < CCFButton::kStateCount; ++s)
        bitmaps_[static_cast<size_t>(s)] = CreateCCFBitmap(button->Icon(s), button->Colors(s));
}

std::unique_ptr<CCFButtonScreen> CCFButtonScreen::Make(const CCFButton* button,
                                                       CCFActionExecutor* executor,
                                                       CCFPanelBudget& budget) {
    if (!button)
        return nullptr;
    uint64_t bytes = 0;
    for (int s = 0; s < CCFButton::kStateCount; ++s)
        bytes += CCFBitmapBytes(button->Icon(s));
    if (!budget.TakeBitmapBytes(bytes))
        return nullptr;
    return std::unique_ptr<CCFButtonScreen>(new CCFButtonScreen(button, executor));
}

void CCFButtonScreen::OnPaint() {
    CPaintDC dc(this);
    const CCFBitmap* bitmap = Bitmap(state_);
    if (!bitmap)
        return;
    // The fill stays that of state 0 whatever the state; without a state-0 bitmap there is none.
    if (const CCFBitmap* fill = Bitmap(0)) {
        const CCFColors* colors = button_->Colors(0);
        CRect client;
        GetClientRect(&client);
        dc.FillSolidRect(&client, fill->ColorToRGB(colors ? colors->Index(1) : 0));
    }
    PaintCCFBitmap(dc, *bitmap, button_->Width(), button_->Height());
    const CCFColors* colors = button_->Colors(state_);
    if (button_->FontCode() == 0 || !colors)
        return;
    // Codes above 6 have no font of their own: the context's current one draws them.
    HFONT font = TheCCFFontTable().GetFont(button_->FontCode());
    HGDIOBJ oldFont = font ? dc.SelectObject(font) : nullptr;
    DrawLabel(dc, button_->Label(), bitmap->ColorToRGB(colors->Index(0)));
    if (oldFont)
        dc.SelectObject(oldFont);
}

void CCFButtonScreen::ShowState(int state) {
    state_ = state;
    Invalidate(TRUE);
    UpdateWindow();
}

void CCFButtonScreen::OnLButtonDown(UINT, CPoint) {
    ShowState(kPressed);
    SetCapture();
    // A jump or a device alias among the actions replaces the whole window tree, this window
    // and its object included: nothing of `this` is used once they run.
    const CCFButton* button = button_;
    CCFActionExecutor* executor = executor_;
    RunCCFButtonActions(button, executor);
}

void CCFButtonScreen::OnLButtonUp(UINT flags, CPoint point) {
    ::ReleaseCapture();
    ShowState(kReleased);
    CCFElementScreen::OnLButtonUp(flags, point);
}
