#include "remote/views/hint_dlg.h"

#include <atomic>
#include <map>
#include <mutex>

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

BEGIN_MESSAGE_MAP(CHintDlg, CBaseDialog)
ON_WM_PAINT()
ON_WM_CTLCOLOR()
ON_WM_SHOWWINDOW()
ON_WM_DESTROY()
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

// Each hint has a thread of its own: the thread's events are its hint's.
thread_local CHintDlg* t_watchingHint = nullptr;

// The hints' turns: the last one asked for, and those of the hint windows there are.
std::atomic<uint64_t> g_lastTurn{0};
std::mutex g_turnsLock;
std::map<HWND, uint64_t> g_windowTurns;

uint64_t TurnOf(HWND hint) {
    std::lock_guard guard(g_turnsLock);
    const auto found = g_windowTurns.find(hint);
    return found == g_windowTurns.end() ? 0 : found->second;
}

} // namespace

uint64_t CHintDlg::TakeTurn() {
    return ++g_lastTurn;
}

CHintDlg::CHintDlg(const CString& text, HWND owner, BOOL ownerInFront, uint64_t turn)
    : m_owner(owner), m_turn(turn), m_ownerHasBeenInFront(owner && ownerInFront), m_text(text) {}

CHintDlg::~CHintDlg() {
    StopWatching();
}

BOOL CHintDlg::OnInitDialog() {
    // No menu bar: the class library's empty one lies along the screen's bottom from the moment
    // it is made, and there, even while the hint is still being set up, it would take a tap
    // meant for the remote's own bar. A bar object without a window tells it none is wanted.
    m_pWndEmptyCB = new CWnd;
    CBaseDialog::OnInitDialog();
    ApplyLayout();
    m_close.LoadBitmaps(IDB_HINT_CLOSE);
    m_close.SizeToContent();
    if (m_owner && !::IsWindow(m_owner)) {
        // Its window went before the hint's thread came this far.
        EndDialog(IDCANCEL);
        return FALSE;
    }
    // Owned, the hint stays above its window whenever that window comes in front, and the front
    // passes back to that window when the hint goes.
    if (m_owner)
        ::SetWindowLongPtrW(m_hWnd, GWLP_HWNDPARENT, reinterpret_cast<LONG_PTR>(m_owner));
    // Above its window from the start, also when that window came in front before the hint was
    // made; when it comes in front later, it brings the hint up with it.
    ::SetWindowPos(m_hWnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    // Shown without taking the front: the window it belongs to keeps its title, its "ok" and the
    // press the user may have begun on it.
    ModifyStyleEx(0, WS_EX_NOACTIVATE);
    {
        std::lock_guard guard(g_turnsLock);
        g_windowTurns[m_hWnd] = m_turn;
    }
    WatchWindows();
    // The user may have gone on, or a later hint been asked for, before this thread came this
    // far: the hint then never shows.
    if (Outlived(EVENT_SYSTEM_FOREGROUND, ::GetForegroundWindow()) || g_lastTurn.load() > m_turn)
        EndDialog(IDCANCEL);
    // The focus would bring the hint in front.
    return FALSE;
}

// Out of context: the events reach this thread in its message loop, in the order they came.
void CHintDlg::WatchWindows() {
    t_watchingHint = this;
    m_frontEvents = ::SetWinEventHook(EVENT_SYSTEM_FOREGROUND, EVENT_SYSTEM_MENUPOPUPSTART, nullptr,
                                      OnWindowEvent, 0, 0, WINEVENT_OUTOFCONTEXT);
    m_windowEvents = ::SetWinEventHook(EVENT_OBJECT_DESTROY, EVENT_OBJECT_HIDE, nullptr,
                                       OnWindowEvent, 0, 0, WINEVENT_OUTOFCONTEXT);
}

void CHintDlg::StopWatching() {
    if (m_frontEvents)
        ::UnhookWinEvent(m_frontEvents);
    if (m_windowEvents)
        ::UnhookWinEvent(m_windowEvents);
    m_frontEvents = m_windowEvents = nullptr;
    if (t_watchingHint == this)
        t_watchingHint = nullptr;
}

void CALLBACK CHintDlg::OnWindowEvent(HWINEVENTHOOK, DWORD event, HWND hwnd, LONG object, LONG,
                                      DWORD, DWORD) {
    CHintDlg* hint = t_watchingHint;
    if (!hint || !hint->m_hWnd || object != OBJID_WINDOW)
        return;
    if (hint->Outlived(event, hwnd))
        hint->EndDialog(IDCANCEL);
}

BOOL CHintDlg::Outlived(DWORD event, HWND hwnd) {
    if (m_owner && !::IsWindow(m_owner))
        return TRUE;
    switch (event) {
    case EVENT_OBJECT_DESTROY:
    case EVENT_OBJECT_HIDE:
        return m_owner && hwnd == m_owner;
    case EVENT_OBJECT_SHOW:
        // A later hint shown takes this one's place.
        return hwnd != m_hWnd && TurnOf(hwnd) > m_turn;
    case EVENT_SYSTEM_MENUPOPUPSTART:
        return TRUE;
    case EVENT_SYSTEM_FOREGROUND:
        if (!hwnd || hwnd == m_hWnd)
            return FALSE;
        if (hwnd == m_owner) {
            m_ownerHasBeenInFront = TRUE;
            return FALSE;
        }
        // Another window in front while the hint's own one is still opening is left behind by
        // it; once that window has been in front, another one is the user going on.
        return m_ownerHasBeenInFront;
    default:
        return FALSE;
    }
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
}

void CHintDlg::OnDestroy() {
    StopWatching();
    {
        std::lock_guard guard(g_turnsLock);
        g_windowTurns.erase(m_hWnd);
    }
    CBaseDialog::OnDestroy();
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
