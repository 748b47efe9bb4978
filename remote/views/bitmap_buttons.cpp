/*
 * Supplies the base class's four bitmap slots with faces and leaves the drawing of them to its
 * DrawItem. The toggle button owns eight bitmaps and lends four handles at a time to the slots,
 * changing sets when a drawing shows that a press has ended. The caption button turns the bitmaps
 * in the slots themselves when the screen turns, then writes its text over the drawn face.
 */
#include "remote/views/bitmap_buttons.h"

#include "platform/controls/notifications.h"
#include "remote/views/bitmap_rotation.h"
#include "remote/views/gdi_guards.h"

namespace {

// The other tap-and-hold notification the shell asks a control's parent about.
constexpr UINT kHoldNotification = static_cast<UINT>(-50);

} // namespace

BEGIN_MESSAGE_MAP(CPlainBitmapButton, CBitmapButton)
ON_NOTIFY_REFLECT_EX(NM_RECOGNIZEGESTURE, OnGesture)
ON_NOTIFY_REFLECT_EX(kHoldNotification, OnGesture)
END_MESSAGE_MAP()

BOOL CPlainBitmapButton::OnGesture(NMHDR*, LRESULT* result) {
    // A held stylus is a press, never a context menu.
    *result = 1;
    // TRUE ends the handling here, so the parent does not get the notification as well.
    return TRUE;
}

// Toggle button.

CToggleBitmapButton::~CToggleBitmapButton() {
    // Runs before the members and the base are destroyed; otherwise the slots and m_faces would
    // both delete the same handles.
    ReleaseSlots();
}

// Clears the handles without deleting the bitmaps, which belong to m_faces.
void CToggleBitmapButton::ReleaseSlots() {
    m_bitmap.m_hObject = nullptr;
    m_bitmapSel.m_hObject = nullptr;
    m_bitmapFocus.m_hObject = nullptr;
    m_bitmapDisabled.m_hObject = nullptr;
}

// Set B starts at index 4, so its focused face is m_faces[6]. Overwriting the slot handles leaks
// nothing, because the slots own none of them.
void CToggleBitmapButton::ShowSet(int set) {
    const int first = set ? 4 : 0;
    m_bitmap.m_hObject = m_faces[first].m_hObject;
    m_bitmapSel.m_hObject = m_faces[first + 1].m_hObject;
    m_bitmapFocus.m_hObject = m_faces[first + 2].m_hObject;
    m_bitmapDisabled.m_hObject = m_faces[first + 3].m_hObject;
    m_setShown = set ? TRUE : FALSE;
}

BOOL CToggleBitmapButton::LoadSet(const LPCTSTR names[8]) {
    // The slots must let go first, as the loop deletes the bitmaps whose handles they hold.
    ReleaseSlots();
    BOOL all = TRUE;
    for (int i = 0; i < 8; ++i) {
        m_faces[i].DeleteObject();
        // A null name leaves its face empty and does not count as a failure.
        if (names[i] && !m_faces[i].LoadBitmap(names[i]))
            all = FALSE;
    }
    ShowSet(0);
    // Eight null names fail nothing in the loop, so the normal face of set A is checked
    // separately.
    return all && m_bitmap.m_hObject != nullptr;
}

BOOL CToggleBitmapButton::LoadBitmaps(UINT a1, UINT a2, UINT a3, UINT a4, UINT b1, UINT b2, UINT b3,
                                      UINT b4) {
    const UINT ids[8] = {a1, a2, a3, a4, b1, b2, b3, b4};
    LPCTSTR names[8] = {};
    for (int i = 0; i < 8; ++i)
        names[i] = ids[i] ? MAKEINTRESOURCEW(ids[i]) : nullptr;
    return LoadSet(names);
}

BOOL CToggleBitmapButton::LoadBitmaps(LPCTSTR a1, LPCTSTR a2, LPCTSTR a3, LPCTSTR a4, LPCTSTR b1,
                                      LPCTSTR b2, LPCTSTR b3, LPCTSTR b4) {
    const LPCTSTR names[8] = {a1, a2, a3, a4, b1, b2, b3, b4};
    return LoadSet(names);
}

void CToggleBitmapButton::SetState(BOOL redraw) {
    ShowSet(m_setShown ? 0 : 1);
    if (redraw && m_hWnd) {
        Invalidate();
        UpdateWindow();
    }
}

void CToggleBitmapButton::DrawItem(LPDRAWITEMSTRUCT dis) {
    if (dis) {
        const BOOL pressed = (dis->itemState & ODS_SELECTED) ? TRUE : FALSE;
        // The swap comes at the first drawing after a press has ended, and before the base draws,
        // so this same drawing shows the new set. Passing TRUE would start another repaint from
        // inside this one.
        if (!pressed && m_wasPressed)
            SetState(FALSE);
        m_wasPressed = pressed;
    }
    CPlainBitmapButton::DrawItem(dis);
}

// Caption button.

BEGIN_MESSAGE_MAP(CRotatedCaptionButton, CPlainBitmapButton)
ON_WM_CREATE()
END_MESSAGE_MAP()

int CRotatedCaptionButton::OnCreate(LPCREATESTRUCT cs) {
    // The control finishes its own creation before the layout is applied, and its result is still
    // the one returned.
    const int result = static_cast<int>(Default());
    ApplyLayout();
    return result;
}

// All four faces turn together so that every button state matches. The size follows them: a 60 by
// 20 face makes the button 20 by 60.
void CRotatedCaptionButton::Rotate(int direction) {
    RotateBitmap90(&m_bitmap, direction);
    RotateBitmap90(&m_bitmapSel, direction);
    RotateBitmap90(&m_bitmapFocus, direction);
    RotateBitmap90(&m_bitmapDisabled, direction);
    SizeToContent();
}

// Turns add up, so this is right only after a counter-clockwise turn; a second call in a row would
// leave the faces a quarter turn off.
void CRotatedCaptionButton::LayoutPortrait() {
    Rotate(kTurnClockwise);
}

void CRotatedCaptionButton::LayoutLandscape() {
    Rotate(kTurnCounterClockwise);
}

// The faces are drawn for portrait, so a button created in portrait only needs its size.
void CRotatedCaptionButton::CreatePortrait() {
    SizeToContent();
}

void CRotatedCaptionButton::CreateLandscape() {
    Rotate(kTurnCounterClockwise);
}

void CRotatedCaptionButton::DrawItem(LPDRAWITEMSTRUCT dis) {
    CPlainBitmapButton::DrawItem(dis);
    if (!dis)
        return;
    CDC* dc = CDC::FromHandle(dis->hDC);
    if (!dc || m_caption.IsEmpty())
        return;
    if (GetScreenOrientation() == kPortrait) {
        CBkModeSelection mode(dc, TRANSPARENT);
        RECT item = dis->rcItem;
        dc->DrawText(m_caption, &item, DT_CENTER | DT_VCENTER);
        return;
    }
    DrawLandscapeCaption(dc, dis->rcItem);
}

// The caption turns with the faces: the button area is turned clockwise into a buffer, the
// caption written upright there, and the buffer turned back, so the face is unchanged and the
// caption reads from bottom to top.
void CRotatedCaptionButton::DrawLandscapeCaption(CDC* dc, const RECT& item) {
    // The item rectangle of an owner-drawn button starts at 0, 0, so its right and bottom are the
    // width and height.
    const int width = item.right;
    const int height = item.bottom;
    if (width <= 0 || height <= 0)
        return;
    CBitmap buffer;
    // The sides are swapped: a button 20 wide and 80 high gets a buffer 80 wide and 20 high. It is
    // made from dc because a new memory DC would yield a monochrome bitmap.
    if (!buffer.CreateCompatibleBitmap(dc, height, width))
        return;
    CDC memory;
    if (!memory.CreateCompatibleDC(dc))
        return;
    CGdiObjectSelection bufferSelection(&memory, &buffer);
    RotatedBltClockwise(&memory, 0, 0, height, width, dc, 0, 0, SRCCOPY);
    {
        // A new memory DC starts with default settings, so the font and text colour are taken over
        // from dc.
        CGdiObjectSelection font(&memory, dc->GetCurrentFont());
        CTextColorSelection color(&memory, dc->GetTextColor());
        CBkModeSelection mode(&memory, TRANSPARENT);
        RECT turned{0, 0, height, width};
        memory.DrawText(m_caption, &turned, DT_CENTER | DT_VCENTER);
    }
    RotatedBlt(dc, 0, 0, width, height, &memory, 0, 0, SRCCOPY);
}
