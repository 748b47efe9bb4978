#include "remote/views/quil_remote_view.h"

#include "remote/app/quil_app.h"
#include "remote/app/trace_log.h"
#include "remote/dialogs/hardware_buttons_dlg.h"
#include "remote/model/button_iterator.h"
#include "remote/views/command_ids.h"
#include "remote/views/main_frame.h"
#include "remote/views/quil_doc.h"

IMPLEMENT_DYNAMIC(CQuilRemoteView, CQuilView)

BEGIN_MESSAGE_MAP(CQuilRemoteView, CQuilView)
ON_WM_CREATE()
END_MESSAGE_MAP()

namespace {

constexpr DWORD kButtonStyle = WS_CHILD | WS_VISIBLE | BS_OWNERDRAW;
constexpr UINT IDB_SOUND_ON = 139, IDB_SOUND_ON_PRESSED = 140;
constexpr UINT IDB_SOUND_OFF = 141, IDB_SOUND_OFF_PRESSED = 142;
constexpr UINT IDB_PANEL_FUNCTION = 144, IDB_PANEL_FUNCTION_PRESSED = 145;
constexpr UINT IDB_PANEL_MAIN = 146, IDB_PANEL_MAIN_PRESSED = 147;

CDeviceEntry* CurrentEntry() {
    CQuilApp* app = GetQuilApp();
    return app ? &app->GetCurrentDeviceEntry() : nullptr;
}

constexpr UINT kPanelHostId = static_cast<UINT>(-1);

// The panel host between the command bars.
CRect PanelHostRect(BOOL landscape) {
    return landscape ? CRect(25, 0, 295, 240) : CRect(0, 25, 240, 295);
}

} // namespace

CQuilRemoteView::CQuilRemoteView(CButtonLayout& layout) : m_layout(layout), m_panelHost(&layout) {}

void CQuilRemoteView::CreateOtherControls(BOOL landscape) {
    m_panelHost.Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN,
                       PanelHostRect(landscape), this, kPanelHostId);
}

void CQuilRemoteView::PlaceOtherControls(BOOL landscape) {
    if (!m_panelHost.GetSafeHwnd())
        return;
    CRect rect = PanelHostRect(landscape);
    m_panelHost.MoveWindow(&rect, TRUE);
}

std::vector<CQuilView::Placement> CQuilRemoteView::Placements() {
    auto placements = CQuilView::Placements();
    placements.push_back({&m_panelToggle, ID_PANEL_TOGGLE, {165, 295}, {295, 45}, kButtonStyle});
    placements.push_back({&m_soundToggle, ID_SOUND_TOGGLE, {190, 295}, {295, 23}, kButtonStyle});
    return placements;
}

int CQuilRemoteView::OnCreate(LPCREATESTRUCT cs) {
    if (CQuilView::OnCreate(cs) == -1)
        return -1;
    m_panelToggle.LoadBitmaps(IDB_PANEL_MAIN, IDB_PANEL_MAIN_PRESSED, 0, 0, IDB_PANEL_FUNCTION,
                              IDB_PANEL_FUNCTION_PRESSED, 0, 0);
    m_panelToggle.SizeToContent();
    m_soundToggle.LoadBitmaps(IDB_SOUND_ON, IDB_SOUND_ON_PRESSED, 0, 0, IDB_SOUND_OFF,
                              IDB_SOUND_OFF_PRESSED, 0, 0);
    m_soundToggle.SizeToContent();
    CDeviceEntry* entry = CurrentEntry();
    if (entry && !entry->m_soundsOn)
        m_soundToggle.SetState(FALSE);
    return 0;
}

void CQuilRemoteView::OnSettingsClosed() {
    m_panelHost.ReloadBackground();
    CDeviceEntry* entry = CurrentEntry();
    if (!entry)
        return;
    // Drawn at once either way: the screen under the sheet was drawn before the sheet closed.
    if (entry->m_soundsOn && m_soundToggle.GetSetShown())
        m_soundToggle.SetState(TRUE);
    else if (!entry->m_soundsOn && !m_soundToggle.GetSetShown())
        m_soundToggle.SetState(TRUE);
}

// The bars stay hidden only for the hint that opens over the remote: with hints off no window
// opens, and a dialog opened before the hint shows (its thread may start late) brings its own
// title and "ok" to the top bar. The request is made after the thread started and still in
// time: the frame hears that it left the front only in this thread's next message wait.
void CQuilRemoteView::AfterModeChange(LPCWSTR hintKey) {
    CQuilApp* app = GetQuilApp();
    if (!app)
        return;
    CMainFrame* frame = GetMainFrame();
    const DWORD hintThread = app->ShowHint(hintKey, frame);
    if (frame && hintThread)
        frame->KeepBarsHiddenFor(hintThread);
}

void CQuilRemoteView::SetNormalMode() {
    CQuilView::SetNormalMode();
    m_panelHost.SetNormalMode();
    AfterModeChange(L"35");
}

void CQuilRemoteView::SetLearningMode() {
    CQuilView::SetLearningMode();
    m_panelHost.SetLearningMode();
    AfterModeChange(L"40");
}

void CQuilRemoteView::SetDesignMode() {
    CQuilView::SetDesignMode();
    m_panelHost.SetDesignMode();
    AfterModeChange(L"25");
}

void CQuilRemoteView::OnActivateFrame(UINT state, CFrameWnd* frame) {
    CQuilView::OnActivateFrame(state, frame);
    // A tap that brings the remote back in front activates it as much as the shell does.
    ActivatePanel(LOWORD(state) != WA_INACTIVE);
}

void CQuilRemoteView::OnActivateView(BOOL activate, CView* activated, CView* deactivated) {
    CQuilView::OnActivateView(activate, activated, deactivated);
    // On a device switch the outgoing view is told first: its panel lets go of the keys that
    // the incoming device may bind as well.
    if (!activate)
        ActivatePanel(FALSE);
    else if (activated == this)
        ActivatePanel(IsFrameActive());
}

void CQuilRemoteView::ActivatePanel(BOOL active) {
    if (m_panelHost.GetSafeHwnd())
        m_panelHost.SendMessage(WM_ACTIVATE, MAKEWPARAM(active ? WA_ACTIVE : WA_INACTIVE, 0), 0);
}

BOOL CQuilRemoteView::IsFrameActive() const {
    CFrameWnd* frame = GetParentFrame();
    return frame && ::GetActiveWindow() == frame->m_hWnd;
}

BOOL CQuilRemoteView::OnCommand(WPARAM wp, LPARAM lp) {
    switch (LOWORD(wp)) {
    case ID_PANEL_TOGGLE:
        m_panelHost.CreatePanelView(m_panelToggle.GetSetShown() ? 1 : 0);
        CTraceLog::GetInstance().Write(L"button 'mode' was pressed");
        return TRUE;
    case ID_SETTINGS: {
        CButtonIterator buttons(&m_layout.GetButtons());
        RunSettings(&buttons);
        return TRUE;
    }
    case ID_SOUND_TOGGLE:
        if (CDeviceEntry* entry = CurrentEntry())
            entry->m_soundsOn = !m_soundToggle.GetSetShown();
        CTraceLog::GetInstance().Write(L"button 'sound' was pressed");
        return TRUE;
    case ID_HARDWARE_BUTTONS: {
        // The panel lets go of its keys while they are bound anew and takes the new ones after,
        // when the remote is still in front.
        ActivatePanel(FALSE);
        CHardwareButtonsDlg dialog(&m_layout);
        dialog.InitTemplate(nullptr);
        dialog.DoModal();
        ActivatePanel(IsFrameActive());
        // The bindings are saved with the device when it is left.
        if (CQuilDoc* doc = GetQuilDoc())
            doc->SetModifiedFlag(TRUE);
        return TRUE;
    }
    default:
        return CQuilView::OnCommand(wp, lp);
    }
}
