#include "remote/views/quil_ccf_view.h"

#include "ccf/pandel.h"
#include "remote/dialogs/ccf_item_chooser_dlg.h"
#include "remote/views/command_ids.h"
#include "remote/views/quil_doc.h"

IMPLEMENT_DYNCREATE(CQuilccfView, CQuilView)

BEGIN_MESSAGE_MAP(CQuilccfView, CQuilView)
ON_WM_CREATE()
ON_WM_DESTROY()
END_MESSAGE_MAP()

namespace {

constexpr DWORD kButtonStyle = WS_CHILD | WS_VISIBLE | BS_OWNERDRAW;
constexpr UINT IDB_CCF_HOME = 157, IDB_CCF_HOME_PRESSED = 158;
constexpr UINT IDB_CCF_CHOOSER = 159;
constexpr UINT IDB_CCF_NEXT = 160, IDB_CCF_NEXT_PRESSED = 161;
constexpr UINT IDB_CCF_PRIOR = 162, IDB_CCF_PRIOR_PRESSED = 163;

// The CCF view the panel library reports to; only that view clears it.
CQuilccfView* g_liveView = nullptr;

CRect HostRect(BOOL landscape) {
    return landscape ? CRect(50, 0, 290, 240) : CRect(0, 50, 240, 290);
}

} // namespace

std::vector<CQuilView::Placement> CQuilccfView::Placements() {
    auto placements = CQuilView::Placements();
    placements.push_back({&m_homeButton, ID_CCF_HOME, {215, 25}, {25, 0}, kButtonStyle});
    placements.push_back({&m_chooserButton, ID_CCF_CHOOSER, {10, 25}, {25, 90}, kButtonStyle});
    placements.push_back({&m_priorButton, ID_CCF_PRIOR_PANEL, {160, 25}, {25, 60}, kButtonStyle});
    placements.push_back({&m_nextButton, ID_CCF_NEXT_PANEL, {180, 25}, {25, 40}, kButtonStyle});
    return placements;
}

void CQuilccfView::CreateOtherControls(BOOL landscape) {
    m_host.CreateEx(0, nullptr, nullptr, WS_CHILD | WS_VISIBLE, HostRect(landscape), this, 0);
}

void CQuilccfView::PlaceOtherControls(BOOL landscape) {
    if (!m_host.GetSafeHwnd())
        return;
    CRect rect = HostRect(landscape);
    m_host.MoveWindow(&rect, TRUE);
}

int CQuilccfView::OnCreate(LPCREATESTRUCT cs) {
    g_liveView = this;
    // The caption buttons turn their faces when created in landscape, so the faces come first.
    m_chooserButton.LoadBitmaps(IDB_CCF_CHOOSER);
    m_priorButton.LoadBitmaps(IDB_CCF_PRIOR, IDB_CCF_PRIOR_PRESSED);
    m_nextButton.LoadBitmaps(IDB_CCF_NEXT, IDB_CCF_NEXT_PRESSED);
    if (CQuilView::OnCreate(cs) == -1)
        return -1;
    m_homeButton.LoadBitmaps(IDB_CCF_HOME, IDB_CCF_HOME_PRESSED);
    m_homeButton.SizeToContent();
    // The file is opened once this view has replaced the previous device's, whose panel library
    // state goes first.
    PostMessage(WM_INITIALUPDATE);
    return 0;
}

void CQuilccfView::OnInitialUpdate() {
    CQuilView::OnInitialUpdate();
    CQuilDoc* doc = GetQuilDoc();
    if (m_loaded || !doc)
        return;
    m_loaded = true;
    CCFSetChangeDeviceCallback(&CQuilccfView::OnDeviceChanged);
    CCFInitUI(m_host.GetSafeHwnd(), doc->GetPath(), 0);
}

void CQuilccfView::OnDestroy() {
    CQuilView::OnDestroy();
    if (g_liveView == this) {
        CCFSetChangeDeviceCallback(nullptr);
        CCFDeinitUI();
        g_liveView = nullptr;
    }
    m_host.DestroyWindow();
}

void CQuilccfView::OnDeviceChanged(LPCWSTR name) {
    CQuilccfView* view = g_liveView;
    if (!view || !view->m_chooserButton.GetSafeHwnd())
        return;
    view->m_chooserButton.SetCaption(CString(name));
    view->m_chooserButton.Invalidate(TRUE);
    view->m_chooserButton.UpdateWindow();
}

BOOL CQuilccfView::OnCommand(WPARAM wp, LPARAM lp) {
    switch (LOWORD(wp)) {
    case ID_CCF_HOME:
        CCFShowHomeDeviceOrMacro();
        return TRUE;
    case ID_CCF_CHOOSER: {
        CCcfItemChooserDlg chooser(m_chooserButton.GetCaption());
        chooser.InitTemplate(nullptr);
        chooser.DoModal();
        return TRUE;
    }
    case ID_CCF_PRIOR_PANEL:
        CCFShowDevicePriorPanel();
        return TRUE;
    case ID_CCF_NEXT_PANEL:
        CCFShowDeviceNextPanel();
        return TRUE;
    case ID_HARDWARE_BUTTONS:
        return TRUE;
    default:
        return CQuilView::OnCommand(wp, lp);
    }
}
