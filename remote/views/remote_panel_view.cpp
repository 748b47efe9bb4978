/*
 * Paints the remote's panel and keeps one view for each button of its kind. The device picture is
 * held upright or turned to match the screen, and a copy stretched to panel size is what gets
 * painted and handed to the views. Creation runs in a fixed order: picture loaded, turned for the
 * orientation in force, stretched, then views built by visiting the layout's buttons. The mode
 * decides the background, so a mode change is stored first, passed to the views and then painted
 * at once.
 */
#include "remote/views/remote_panel_view.h"

#include "platform/gdi/gdi.h"
#include "platform/shell/pictures.h"
#include "remote/views/bitmap_rotation.h"
#include "remote/views/view_settings.h"

namespace {

constexpr COLORREF kWhite = 0x00FFFFFF;
constexpr COLORREF kFunctionPanelGrey = 0x00C8C8C8;

} // namespace

// Any value other than kLandscape gets the portrait rectangle.
CRect PanelRectFor(ScreenOrientation orientation) {
    return orientation == kLandscape ? CRect(0, 0, kPanelLong, kPanelShort)
                                     : CRect(0, 0, kPanelShort, kPanelLong);
}

BEGIN_MESSAGE_MAP(CRemotePanelView, CWnd)
ON_WM_CREATE()
ON_WM_DESTROY()
ON_WM_PAINT()
ON_WM_LBUTTONDOWN()
ON_WM_LBUTTONUP()
ON_WM_MOUSEMOVE()
ON_WM_KEYDOWN()
ON_WM_ACTIVATE()
ON_COMMAND(ID_EDIT_ADDBUTTON, OnAddButton)
ON_COMMAND(ID_BUTTON_PROPERTIES, OnButtonProperties)
ON_COMMAND(ID_BUTTON_DELETE, OnButtonDelete)
END_MESSAGE_MAP()

CRemotePanelView::CRemotePanelView(CButtonLayout* layout, LONG kind)
    : m_layout(layout), m_kind(kind) {
    // Loaded upright, before any window exists; OnCreate turns it if the screen is landscape.
    LoadPicture();
    m_memoryDC.CreateCompatibleDC(nullptr);
    m_addMenu.LoadMenu(IDR_ADD_MENU);
    m_buttonMenu.LoadMenu(IDR_BUTTON_MENU);
}

// The panel owns its views and deletes them here; the button layout is only borrowed and is left
// alone.
CRemotePanelView::~CRemotePanelView() {
    if (m_hWnd)
        UnregisterHotKeys();
    for (POSITION pos = m_views.GetHeadPosition(); pos;)
        delete m_views.GetNext(pos);
    m_views.RemoveAll();
    m_addMenu.DestroyMenu();
    m_buttonMenu.DestroyMenu();
    m_memoryDC.DeleteDC();
    m_background.Release();
    m_picture.DeleteObject();
}

// Creation and layout.

void CRemotePanelView::LoadPicture() {
    // The old bitmap goes first, so a device without a picture path ends up with none instead of
    // keeping the previous one.
    m_picture.DeleteObject();
    const CString& path = CurrentDeviceEntry().m_picturePath;
    if (!path.IsEmpty())
        m_picture.Attach(SHLoadDIBitmap(path));
}

int CRemotePanelView::OnCreate(LPCREATESTRUCT cs) {
    if (Default() == -1)
        return -1;
    // Must come before the surface is made: on a landscape screen this turns the picture, and the
    // surface is stretched from the turned one.
    ApplyLayout();
    MakeBackgroundSurface();
    if (m_layout)
        m_layout->ForEachButton(this);
    // Made while the remote is active (a panel re-created by the toggle): its keys count now.
    CWnd* top = GetTopLevelParent();
    if (top && ::GetActiveWindow() == top->m_hWnd)
        RegisterHotKeys();
    return 0;
}

void CRemotePanelView::OnDestroy() {
    UnregisterHotKeys();
    CWnd::OnDestroy();
}

// Null buttons and those of the other panel's kind are passed over, so both panels can visit the
// same layout.
void CRemotePanelView::AddButtonView(CButtonModel* button) {
    if (!button || button->GetKind() != m_kind)
        return;
    auto* view = new CButtonView(this, button, m_mode == RemoteDesign);
    view->ApplyLayout();
    m_views.AddTail(view);
    // A button added while the hot keys are held needs its key registered now. The key code
    // doubles as the hot key's id.
    if (m_hotKeysHeld && button->GetHardwareKey())
        ::RegisterHotKey(m_hWnd, button->GetHardwareKey(), MOD_WIN, button->GetHardwareKey());
}

// Turns the stored picture in place, so calls add up: a 480 by 540 picture becomes 540 by 480, and
// the opposite turn brings it back. The stretched surface is stale until MakeBackgroundSurface
// runs.
void CRemotePanelView::TurnPicture(int direction) {
    if (direction == kTurnClockwise)
        RotateBitmap90(&m_picture, kTurnClockwise);
    else
        RotateBitmap90Depth(&m_picture, 24, kTurnCounterClockwise);
}

// The picture is kept stretched to the panel, as it is painted, so that the buttons blend with
// the pixels that are really under them.
void CRemotePanelView::MakeBackgroundSurface() {
    // Released before the checks, so that a missing picture leaves an empty surface, which
    // PaintBackground takes as a sign to show the colour alone.
    m_background.Release();
    BITMAP described{};
    if (!m_picture.m_hObject || !m_picture.GetBitmap(&described))
        return;
    const CRect panel = PanelRectFor(GetScreenOrientation());
    if (!m_background.Create(nullptr, panel.Width(), panel.Height()))
        return;
    HDC source = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(source, m_picture.m_hObject);
    SetStretchBltMode(m_background.GetDC(), COLORONCOLOR);
    StretchBlt(m_background.GetDC(), 0, 0, panel.Width(), panel.Height(), source, 0, 0,
               described.bmWidth, described.bmHeight, SRCCOPY);
    // The picture must leave the DC before anything else deletes it or selects it elsewhere; a
    // bitmap can be in one DC at a time.
    SelectObject(source, old);
    DeleteDC(source);
}

// The picture is already upright as loaded.
void CRemotePanelView::CreatePortrait() {}

void CRemotePanelView::CreateLandscape() {
    TurnPicture(kTurnCounterClockwise);
}

// Undoes the counter-clockwise turn made for landscape, so it must run only when the picture is
// turned.
void CRemotePanelView::LayoutPortrait() {
    TurnPicture(kTurnClockwise);
    MakeBackgroundSurface();
}

void CRemotePanelView::LayoutLandscape() {
    TurnPicture(kTurnCounterClockwise);
    MakeBackgroundSurface();
}

// A freshly loaded picture is upright again whatever was done to the old one, so the landscape
// turn is repeated before stretching.
void CRemotePanelView::ReloadBackground() {
    LoadPicture();
    CClientDC screen(nullptr);
    if (screen.GetDeviceCaps(HORZRES) > screen.GetDeviceCaps(VERTRES))
        TurnPicture(kTurnCounterClockwise);
    MakeBackgroundSurface();
    for (POSITION pos = m_views.GetHeadPosition(); pos;)
        m_views.GetNext(pos)->ReloadLabel();
}

// Modes.

void CRemotePanelView::SetMode(RemoteMode mode, void (CButtonView::*apply)()) {
    // Set before the redraw, which paints immediately and picks the background by mode. Without a
    // window the redraw does nothing, but the mode is kept and views added later are told whether
    // it is design mode.
    m_mode = mode;
    for (POSITION pos = m_views.GetHeadPosition(); pos;)
        (m_views.GetNext(pos)->*apply)();
    RedrawPanel();
}

void CRemotePanelView::SetNormalMode() {
    SetMode(RemoteNormal, &CButtonView::Reset);
}

void CRemotePanelView::SetLearningMode() {
    SetMode(RemoteLearning, &CButtonView::Learn);
}

void CRemotePanelView::SetDesignMode() {
    SetMode(RemoteDesign, &CButtonView::Design);
}

// Counts in the order the views were added; an index past the end gives null.
CButtonView* CRemotePanelView::GetView(int index) const {
    POSITION pos = m_views.FindIndex(index);
    return pos ? m_views.GetAt(pos) : nullptr;
}

// Compares addresses only and does not touch the view itself.
bool CRemotePanelView::OwnsView(const CButtonView* view) const {
    if (!view)
        return false;
    for (POSITION pos = m_views.GetHeadPosition(); pos;)
        if (m_views.GetNext(pos) == view)
            return true;
    return false;
}

// Drawing.

// The picture lies under the buttons on the main panel in normal mode only, as it is painted.
const CDibSurface* CRemotePanelView::BackgroundForViews() const {
    // The pointer is to the panel's own surface, which may be empty when the picture is missing;
    // null means the views have no picture under them.
    if (m_kind == kMainPanel && m_mode == RemoteNormal && CurrentDeviceEntry().m_pictureOn)
        return &m_background;
    return nullptr;
}

void CRemotePanelView::PaintBackground(CDC& dc, const CRect& client) {
    // Mode is tested before kind, so the function panel is white too while learning or designing.
    if (m_mode != RemoteNormal) {
        dc.FillSolidRect(&client, kWhite);
        return;
    }
    if (m_kind == kFunctionPanel) {
        dc.FillSolidRect(&client, kFunctionPanelGrey);
        return;
    }
    const CDeviceEntry& device = CurrentDeviceEntry();
    // Where the picture is missing or ends, the device's colour shows.
    dc.FillSolidRect(&client, device.m_backgroundColor);
    // Copied without scaling, as the surface already has the panel's size.
    if (device.m_pictureOn && !m_background.IsEmpty())
        BitBlt(dc.m_hDC, 0, 0, m_background.GetWidth(), m_background.GetHeight(),
               m_background.GetDC(), 0, 0, SRCCOPY);
}

void CRemotePanelView::OnPaint() {
    // Constructed before anything can fail: it validates the update region, so an early return
    // does not bring the same paint message back endlessly.
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    CBitmap buffer;
    // Made compatible with the window's DC, since a fresh memory DC holds a monochrome bitmap and
    // would yield a monochrome buffer. Everything is drawn here and copied in one go, which avoids
    // flicker.
    if (!buffer.CreateCompatibleBitmap(&dc, client.Width(), client.Height()))
        return;
    HGDIOBJ old = m_memoryDC.SelectObject(buffer.m_hObject);
    PaintBackground(m_memoryDC, client);
    const CDibSurface* background = BackgroundForViews();
    // Views are drawn in list order, so a later one covers an earlier one where they overlap.
    for (POSITION pos = m_views.GetHeadPosition(); pos;)
        m_views.GetNext(pos)->Draw(&m_memoryDC, background);
    dc.BitBlt(0, 0, client.Width(), client.Height(), &m_memoryDC, 0, 0, SRCCOPY);
    // The buffer is deleted on return and must not still be selected in the DC, which lives on for
    // the next paint.
    m_memoryDC.SelectObject(old);
}

// Draws one view straight to the window, without the buffer and without repainting the panel's
// background around it.
void CRemotePanelView::DrawView(CButtonView* view) {
    CClientDC dc(this);
    view->Draw(&dc, BackgroundForViews());
}

void CRemotePanelView::RedrawPanel() {
    if (!m_hWnd)
        return;
    Invalidate();
    // Sends the paint message now instead of leaving it queued, so the panel is current when the
    // caller goes on.
    UpdateWindow();
}
