#include "remote/views/hint_dlg.h"

#include "remote/app/language_table.h"
#include "remote/app/quil_app.h"
#include "remote/views/hint_hold.h"

BEGIN_MESSAGE_MAP(CHintText, CEdit)
ON_WM_SETFOCUS()
END_MESSAGE_MAP()

void CHintText::OnSetFocus(CWnd* /*previous*/) {
    // A tap on the text or its scroll bar lands here: the hint window keeps the focus.
    if (CWnd* hint = GetParent())
        hint->SetFocus();
}

namespace {

// Posted to the hint by itself: its owner has come in front over it as it opened.
constexpr UINT kTakeFrontBack = WM_APP + 1;

} // namespace

BEGIN_MESSAGE_MAP(CHintDlg, CBaseDialog)
ON_WM_PAINT()
ON_WM_CTLCOLOR()
ON_WM_SHOWWINDOW()
ON_WM_ACTIVATE()
ON_MESSAGE(kTakeFrontBack, OnTakeFrontBack)
END_MESSAGE_MAP()

namespace {

constexpr COLORREF kHintColour = 0x0096FFFF;
constexpr UINT IDB_HINT_CLOSE = 170;
constexpr UINT kEditColour = 1;
constexpr UINT kStaticColour = 6;

CBrush& HintBrush() {
    static CBrush* brush = [] {
        auto* made = new CBrush;
        made->CreateSolidBrush(kHintColour);
        return made;
    }();
    return *brush;
}

} // namespace

CHintDlg::CHintDlg(const CString& text, HWND owner) : m_owner(owner), m_text(text) {}

BOOL CHintDlg::OnInitDialog() {
    CBaseDialog::OnInitDialog();
    ApplyLayout();
    m_close.LoadBitmaps(IDB_HINT_CLOSE);
    m_close.SizeToContent();
    // Owned, the hint stays above its window whenever that window comes in front, and the front
    // passes back to that window when the hint goes.
    if (m_owner && ::IsWindow(m_owner))
        ::SetWindowLongPtrW(m_hWnd, GWLP_HWNDPARENT, reinterpret_cast<LONG_PTR>(m_owner));
    else
        m_owner = nullptr;
    NoteHintSawFrontForTest(::GetForegroundWindow());
    m_ownerOpening = m_owner && !::IsWindowVisible(m_owner);
    SetForegroundWindow();
    HideEmptyCommandBar();
    return TRUE;
}

void CHintDlg::CreateControls(BOOL landscape) {
    m_edit.Create(WS_CHILD | WS_VISIBLE | ES_MULTILINE, CRect(5, 30, 193, 80), this, 0xFFFF);
    const CLanguageTable& language = CLanguageTable::GetInstance();
    m_dontShow.Create(language.Lookup(L"DLG_2_CTL_1", L"Don't show hints"),
                      WS_CHILD | WS_VISIBLE | BS_AUTOCHECKBOX, CRect(5, 80, 193, 100), this,
                      0xFFFF);
    m_close.Create(nullptr, WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, CRect(177, 2, 197, 22), this,
                   IDOK);
    Layout(landscape);
}

void CHintDlg::Layout(BOOL landscape) {
    if (!m_edit.GetSafeHwnd())
        return;
    const int width = landscape ? 268 : 188;
    const int mostLines = landscape ? 6 : 10;
    m_edit.SetWindowPos(nullptr, 5, 30, width, 50, SWP_NOZORDER);
    m_edit.SetWindowText(m_text);
    const int lines = m_edit.GetLineCount();
    if (lines > mostLines)
        m_edit.ModifyStyle(0, WS_VSCROLL);
    TEXTMETRICW metrics{};
    {
        CClientDC dc(&m_edit);
        dc.GetTextMetrics(&metrics);
    }
    const int height =
        (metrics.tmHeight + metrics.tmExternalLeading) * (std::min(lines, mostLines) + 1);
    m_edit.SetWindowPos(nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER);
    m_dontShow.SetWindowPos(nullptr, 5, height + 30, width, 20, SWP_NOZORDER);
    m_close.SetWindowPos(nullptr, landscape ? 257 : 177, 2, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    const int screenHeight = landscape ? 240 : 320;
    SetWindowPos(nullptr, 20, (screenHeight - (height + 55)) / 2, width + 12, height + 55,
                 SWP_NOZORDER);
}

void CHintDlg::OnShowWindow(BOOL show, UINT status) {
    CBaseDialog::OnShowWindow(show, status);
    if (show)
        HoldHintForTest();
    if (show)
        Layout(GetScreenOrientation() == kLandscape);
    // An owner shown meanwhile has opened: its coming in front from now on is the user's.
    if (show && m_ownerOpening && ::IsWindowVisible(m_owner))
        m_ownerOpening = FALSE;
}

// A window that takes the front from the shown hint covers it (the program's windows cover the
// screen): the hint ends rather than keep its thread behind them until the program ends. While
// it is still being set up it is not covered yet: it comes in front when it is shown. Its owner
// coming in front as it opens does not cover it either (the hint's thread may have been first):
// the hint stays above it and takes the front back, as it has it over a window shown before it.
void CHintDlg::OnActivate(UINT state, CWnd* other, BOOL minimized) {
    CBaseDialog::OnActivate(state, other, minimized);
    if (state != WA_INACTIVE || !other || other->GetSafeHwnd() == m_hWnd)
        return;
    if (m_ownerOpening && other->GetSafeHwnd() == m_owner) {
        m_ownerOpening = FALSE;
        // Once the owner's activation is over: taken inside it, the front would be torn between
        // the two threads.
        if (IsWindowVisible())
            PostMessage(kTakeFrontBack);
        return;
    }
    if (IsWindowVisible())
        EndDialog(IDCANCEL);
}

// Meanwhile the owner may have gone, or the user gone on to another window: the hint is then
// covered, and ends.
LRESULT CHintDlg::OnTakeFrontBack(WPARAM, LPARAM) {
    const HWND front = ::GetForegroundWindow();
    if (front == m_owner && IsWindowVisible())
        SetForegroundWindow();
    else if (front != m_hWnd)
        EndDialog(IDCANCEL);
    return 0;
}

void CHintDlg::OnPaint() {
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    dc.FillSolidRect(&client, kHintColour);
    dc.MoveTo(0, 24);
    dc.LineTo(client.Width(), 24);
}

HBRUSH CHintDlg::OnCtlColor(CDC* dc, CWnd* control, UINT type) {
    HBRUSH brush = CBaseDialog::OnCtlColor(dc, control, type);
    if (type == kEditColour || type == kStaticColour) {
        dc->SetBkColor(kHintColour);
        return static_cast<HBRUSH>(HintBrush().GetSafeHandle());
    }
    return brush;
}

BOOL CHintDlg::OnCommand(WPARAM wp, LPARAM lp) {
    if (LOWORD(wp) == IDOK) {
        if (m_dontShow.GetCheck() == BST_CHECKED) {
            if (CQuilApp* app = GetQuilApp())
                app->SetShowHints(FALSE);
        }
        if (m_owner && ::IsWindow(m_owner))
            ::SetForegroundWindow(m_owner);
        PostMessage(WM_CLOSE);
    }
    return CBaseDialog::OnCommand(wp, lp);
}
