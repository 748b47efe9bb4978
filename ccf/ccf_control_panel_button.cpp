/*
 * Draws a two-state tab whose window rectangle and bitmap both follow one selected flag. A click
 * turns the flag on and then sends the tab's id to the parent as a command. A click never turns it
 * off; that takes a SetSelected(false) call.
 */
#include "ccf/ccf_control_panel_button.h"

BEGIN_MESSAGE_MAP(CCFControlPanelButton, CWnd)
ON_WM_PAINT()
ON_WM_LBUTTONDOWN()
END_MESSAGE_MAP()

BOOL CCFControlPanelButton::Create(const RECT& normal, const RECT& selected, CWnd* parent, int id) {
    // Stored before the window is made, because StateRect() picks the creation rectangle from
    // them.
    id_ = id;
    normalRect_ = normal;
    selectedRect_ = selected;
    return CWnd::Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, StateRect(), parent,
                        static_cast<UINT>(id));
}

bool CCFControlPanelButton::LoadBitmaps(int normalId, int selectedId) {
    return normalBitmap_.LoadBitmap(static_cast<UINT>(normalId)) &&
           selectedBitmap_.LoadBitmap(static_cast<UINT>(selectedId));
}

void CCFControlPanelButton::SetSelected(bool selected) {
    if (selected == selected_)
        return;
    selected_ = selected;
    const CRect& r = StateRect();
    MoveWindow(r.left, r.top, r.Width(), r.Height(), TRUE);
    // Paints at once, so a click shows the new state before the parent handles the command.
    UpdateWindow();
}

void CCFControlPanelButton::SetText(const CString& text) {
    text_ = text;
    Invalidate(TRUE);
    UpdateWindow();
}

void CCFControlPanelButton::OnPaint() {
    CPaintDC dc(this);
    CDC memory;
    memory.CreateCompatibleDC(&dc);
    CBitmap& bitmap = selected_ ? selectedBitmap_ : normalBitmap_;
    // With no bitmap loaded, old stays null and nothing is put back later.
    CBitmap* old = bitmap.GetSafeHandle() ? memory.SelectObject(&bitmap) : nullptr;
    dc.BitBlt(0, 0, StateRect().Width(), StateRect().Height(), &memory, 0, 0, SRCCOPY);
    // The member bitmap outlives this DC, so it is selected out before the DC is destroyed.
    if (old)
        memory.SelectObject(old);
    if (!selected_)
        return;
    CRect client;
    GetClientRect(&client);
    const COLORREF oldColor = dc.SetTextColor(RGB(255, 255, 255));
    const int oldMode = dc.SetBkMode(TRANSPARENT);
    dc.DrawText(text_, &client, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    dc.SetBkMode(oldMode);
    dc.SetTextColor(oldColor);
}

void CCFControlPanelButton::OnLButtonDown(UINT flags, CPoint point) {
    // A click on the selected tab skips this but still notifies the parent.
    if (!selected_)
        SetSelected(true);
    // The parent may replace what is shown, but never this selector: it stays valid.
    GetParent()->SendMessage(WM_COMMAND, static_cast<WPARAM>(id_), 0);
    CWnd::OnLButtonDown(flags, point);
}
