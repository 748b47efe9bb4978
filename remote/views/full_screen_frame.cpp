#include "remote/views/full_screen_frame.h"

#include "platform/gdi/gdi.h"
#include "platform/shell/full_screen.h"

IMPLEMENT_DYNAMIC(CFullScreenFrame, CFrameWnd)

BEGIN_MESSAGE_MAP(CFullScreenFrame, CFrameWnd)
ON_WM_ACTIVATE()
END_MESSAGE_MAP()

namespace {

constexpr WPARAM kOrientationSetting = 0x3002;

} // namespace

void CFullScreenFrame::CFullScreenSwitch::Enter() {
    HDC screen = CreateCompatibleDC(nullptr);
    int width = GetDeviceCaps(screen, HORZRES);
    int height = GetDeviceCaps(screen, VERTRES);
    DeleteDC(screen);
    m_frame->SetWindowPos(nullptr, 0, 0, width, height, SWP_NOZORDER);
    SHFullScreen(m_frame->m_hWnd, SHFS_HIDETASKBAR | SHFS_HIDESIPBUTTON | SHFS_HIDESTARTICON);
}

void CFullScreenFrame::CFullScreenSwitch::Leave() {
    SHFullScreen(m_frame->m_hWnd, SHFS_SHOWTASKBAR | SHFS_SHOWSIPBUTTON | SHFS_SHOWSTARTICON);
}

void CFullScreenFrame::OnActivate(UINT state, CWnd* other, BOOL minimized) {
    CFrameWnd::OnActivate(state, other, minimized);
    if (state == WA_ACTIVE || state == WA_CLICKACTIVE) {
        m_switch.Enter();
        m_fullScreen = 1;
    } else if (state == WA_INACTIVE && m_fullScreen == 1) {
        m_switch.Leave();
    }
}

BOOL CFullScreenFrame::PreCreateWindow(CREATESTRUCT& cs) {
    if (!CFrameWnd::PreCreateWindow(cs))
        return FALSE;
    cs.style &= ~(WS_CAPTION | WS_THICKFRAME | WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX);
    return TRUE;
}

BOOL CFullScreenFrame::PreTranslateMessage(MSG* msg) {
    if (msg->message == WM_SETTINGCHANGE && msg->wParam == kOrientationSetting &&
        ::GetForegroundWindow() == m_hWnd)
        m_switch.Enter();
    return CFrameWnd::PreTranslateMessage(msg);
}
