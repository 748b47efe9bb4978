#include "remote/views/full_screen_frame.h"

#include <algorithm>

#include "platform/gdi/gdi.h"
#include "platform/shell/full_screen.h"

IMPLEMENT_DYNAMIC(CFullScreenFrame, CFrameWnd)

BEGIN_MESSAGE_MAP(CFullScreenFrame, CFrameWnd)
ON_WM_ACTIVATE()
ON_WM_SETTINGCHANGE()
END_MESSAGE_MAP()

namespace {

constexpr WPARAM kOrientationSetting = 0x3002;

} // namespace

void CFullScreenFrame::CFullScreenSwitch::Fit() {
    HDC screen = CreateCompatibleDC(nullptr);
    int width = GetDeviceCaps(screen, HORZRES);
    int height = GetDeviceCaps(screen, VERTRES);
    DeleteDC(screen);
    m_frame->SetWindowPos(nullptr, 0, 0, width, height, SWP_NOZORDER);
}

void CFullScreenFrame::CFullScreenSwitch::Enter() {
    Fit();
    SHFullScreen(m_frame->m_hWnd, SHFS_HIDETASKBAR | SHFS_HIDESIPBUTTON | SHFS_HIDESTARTICON);
}

void CFullScreenFrame::CFullScreenSwitch::Leave() {
    SHFullScreen(m_frame->m_hWnd, SHFS_SHOWTASKBAR | SHFS_SHOWSIPBUTTON | SHFS_SHOWSTARTICON);
}

void CFullScreenFrame::KeepBarsHiddenFor(DWORD windowThread) {
    std::lock_guard guard(m_barsKeptLock);
    if (std::find(m_barsKeptFor.begin(), m_barsKeptFor.end(), windowThread) == m_barsKeptFor.end())
        m_barsKeptFor.push_back(windowThread);
}

// Back in front, the window this thread was about to open has come and gone: its request is
// spent. A hint's thread that is still starting keeps its request: its window comes over the
// frame later.
void CFullScreenFrame::OnActivate(UINT state, CWnd* other, BOOL minimized) {
    CFrameWnd::OnActivate(state, other, minimized);
    if (state == WA_ACTIVE || state == WA_CLICKACTIVE) {
        m_switch.Enter();
        std::lock_guard guard(m_barsKeptLock);
        std::erase(m_barsKeptFor, ::GetCurrentThreadId());
    } else if (state == WA_INACTIVE && !TakeRequestFor(other)) {
        m_switch.Leave();
    }
}

// A window nobody asked for spends every request: the program's windows that were on their way
// come over that window, not over the frame.
BOOL CFullScreenFrame::TakeRequestFor(CWnd* other) {
    HWND window = other ? other->GetSafeHwnd() : nullptr;
    const DWORD thread = window ? ::GetWindowThreadProcessId(window, nullptr) : 0;
    std::lock_guard guard(m_barsKeptLock);
    if (thread && std::erase(m_barsKeptFor, thread) != 0)
        return TRUE;
    m_barsKeptFor.clear();
    return FALSE;
}

BOOL CFullScreenFrame::PreCreateWindow(CREATESTRUCT& cs) {
    if (!CFrameWnd::PreCreateWindow(cs))
        return FALSE;
    cs.style &= ~(WS_CAPTION | WS_THICKFRAME | WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX);
    return TRUE;
}

// The turn is posted to every top-level window, and the frame takes it in its window procedure,
// whichever loop runs. The frame is the screen: it takes the turned screen's size also while a
// dialog of the program lies over it (the remote shows around the dialog and is right when the
// dialog closes), but it hides the shell's bars again only when it is in front itself.
void CFullScreenFrame::OnSettingChange(UINT flags, LPCTSTR section) {
    CFrameWnd::OnSettingChange(flags, section);
    if (flags != kOrientationSetting)
        return;
    if (::GetForegroundWindow() == m_hWnd)
        m_switch.Enter();
    else
        m_switch.Fit();
}
