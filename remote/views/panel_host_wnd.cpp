/*
 * Hosts one panel as a child window and fits it to the screen's orientation. The Create methods
 * choose the shared rectangle first and then build the panel in it, while the Layout methods move
 * the panel there is. Mode changes, background reloads and presses by name go on to the panel and
 * do nothing while there is none.
 */
#include "remote/views/panel_host_wnd.h"

namespace {

// The panel's current place, shared by all hosts as the orientation is.
CRect g_currentPanelRect = PanelRectFor(kPortrait);

constexpr UINT kPanelId = static_cast<UINT>(-1);

} // namespace

BEGIN_MESSAGE_MAP(CPanelHostWnd, CWnd)
ON_WM_CREATE()
ON_WM_ACTIVATE()
END_MESSAGE_MAP()

CPanelHostWnd::CPanelHostWnd(CButtonLayout* layout) : m_layout(layout) {}

CPanelHostWnd::~CPanelHostWnd() {
    // The window is destroyed while its panel object still exists; the unique_ptr deletes the
    // object only after this body.
    if (m_panel && m_panel->m_hWnd)
        m_panel->DestroyWindow();
}

int CPanelHostWnd::OnCreate(LPCREATESTRUCT cs) {
    if (Default() == -1)
        return -1;
    ApplyLayout();
    return 0;
}

void CPanelHostWnd::OnActivate(UINT state, CWnd* other, BOOL minimized) {
    Default();
    if (m_panel && m_panel->m_hWnd)
        m_panel->SendMessage(WM_ACTIVATE, MAKEWPARAM(state, minimized),
                             reinterpret_cast<LPARAM>(other ? other->m_hWnd : nullptr));
}

// The Create methods pass false for `movePanel`: CreatePanelView, which they call next, replaces
// the old panel anyway, and the new one starts in the rectangle set here.
void CPanelHostWnd::UseRect(ScreenOrientation orientation, bool movePanel) {
    g_currentPanelRect = PanelRectFor(orientation);
    if (movePanel && m_panel && m_panel->m_hWnd) {
        // The move paints nothing; the whole turned panel is drawn once at the next paint, the
        // strip the turn uncovered included (whichever window the turn lays out first).
        m_panel->MoveWindow(&g_currentPanelRect, FALSE);
        m_panel->Invalidate(FALSE);
    }
}

void CPanelHostWnd::CreatePortrait() {
    UseRect(kPortrait, false);
    CreatePanelView(kMainPanel);
}

void CPanelHostWnd::CreateLandscape() {
    UseRect(kLandscape, false);
    CreatePanelView(kMainPanel);
}

void CPanelHostWnd::LayoutPortrait() {
    UseRect(kPortrait, true);
}

void CPanelHostWnd::LayoutLandscape() {
    UseRect(kLandscape, true);
}

void CPanelHostWnd::CreatePanelView(LONG kind) {
    bool design = false;
    if (m_panel) {
        // The mode has to be read before the old panel is deleted; it is set again once the new
        // panel has been created.
        design = m_panel->GetMode() == RemoteDesign;
        if (m_panel->m_hWnd)
            m_panel->DestroyWindow();
        m_panel.reset();
    }
    m_panel = std::make_unique<CRemotePanelView>(m_layout, kind);
    m_panel->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, g_currentPanelRect, this, kPanelId);
    if (design)
        m_panel->SetDesignMode();
}

void CPanelHostWnd::PressByName(const CString& name) {
    if (m_panel)
        m_panel->PressByName(name);
}

void CPanelHostWnd::ReloadBackground() {
    if (m_panel)
        m_panel->ReloadBackground();
}

void CPanelHostWnd::SetNormalMode() {
    if (m_panel)
        m_panel->SetNormalMode();
}

void CPanelHostWnd::SetLearningMode() {
    if (m_panel)
        m_panel->SetLearningMode();
}

void CPanelHostWnd::SetDesignMode() {
    if (m_panel)
        m_panel->SetDesignMode();
}
