/*
 * Pages through the faces of the library list, with one button model per face made in the
 * constructor, before the window exists. The arrow commands, OnCreate and SetThreeD all go through
 * Show, the one place that changes the current entry and replaces the preview view. OnPaint then
 * only centres that view. Each view is handed the address of an element of the entry list, so the
 * list must not grow or shrink while a preview exists.
 */
#include "remote/dialogs/button_palette_wnd.h"

#include "remote/dialogs/name_list.h"
#include "remote/model/layout_row.h"

namespace {

constexpr COLORREF kPaletteBackground = RGB(200, 200, 200);
constexpr COLORREF kEntryColor = 0x00808080;
constexpr int kArrowSize = 20;
constexpr LPCTSTR kArrowTexts[] = {L"<<", L"<", L">", L">>"};

} // namespace

BEGIN_MESSAGE_MAP(CButtonPaletteWnd, CWnd)
ON_WM_CREATE()
ON_WM_PAINT()
END_MESSAGE_MAP()

CButtonPaletteWnd::CButtonPaletteWnd(CPoint proposed) {
    for (const CListedName& face : ReadFaceLibraryList(L"BTNLIST")) {
        LayoutRow row{kEntryColor,
                      static_cast<WORD>(proposed.x),
                      static_cast<WORD>(proposed.y),
                      0,
                      L"",
                      face.name,
                      L""};
        CButtonModel entry(row);
        entry.SetFaceStyle(m_threeD);
        m_entries.push_back(entry);
    }
}

CButtonPaletteWnd::~CButtonPaletteWnd() = default;

int CButtonPaletteWnd::OnCreate(LPCREATESTRUCT cs) {
    if (Default() == -1)
        return -1;
    // The ids count up from kFirstId, so the arrow texts must stay in the order of the id
    // enumeration. The empty rectangles are filled in by PlaceButtons.
    for (UINT i = 0; i < 4; ++i)
        m_buttons[i].Create(kArrowTexts[i], WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), this,
                            kFirstId + i);
    PlaceButtons();
    // With an empty list this does nothing, and the current entry stays -1.
    Show(0);
    return 0;
}

void CButtonPaletteWnd::PlaceButtons() {
    CRect client;
    GetClientRect(&client);
    // Two buttons at each end: in a client area 100 wide they start at 0, 20, 60 and 80.
    const int left[] = {0, kArrowSize, client.Width() - 2 * kArrowSize,
                        client.Width() - kArrowSize};
    for (int i = 0; i < 4; ++i) {
        // Buttons without a window are skipped, so placing them before OnCreate does no harm.
        if (m_buttons[i].GetSafeHwnd())
            m_buttons[i].MoveWindow(left[i], client.Height() - kArrowSize, kArrowSize, kArrowSize);
    }
}

void CButtonPaletteWnd::OnPaint() {
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    dc.FillSolidRect(&client, kPaletteBackground);
    if (!m_preview)
        return;
    CRect face = m_preview->GetRect();
    m_preview->DrawFace(
        &dc, CPoint((client.Width() - face.Width()) / 2, (client.Height() - face.Height()) / 2));
}

BOOL CButtonPaletteWnd::OnCommand(WPARAM wp, LPARAM lp) {
    UINT id = LOWORD(wp);
    if (id < kFirstId || id > kLastId)
        return CWnd::OnCommand(wp, lp);
    // The arrows count as handled even with nothing to show.
    if (m_entries.empty())
        return TRUE;
    int last = static_cast<int>(m_entries.size()) - 1;
    switch (id) {
    case kFirstId:
        Show(0);
        break;
    case kPreviousId:
        // Paging stops at both ends and does not wrap round; a further press shows the same entry
        // again.
        Show(std::max(0, m_current - 1));
        break;
    case kNextId:
        Show(std::min(last, m_current + 1));
        break;
    default:
        Show(last);
        break;
    }
    return TRUE;
}

void CButtonPaletteWnd::Show(int entry) {
    // The old view goes before the new one is made. An index out of range therefore leaves no
    // preview, while the current entry keeps its value.
    m_preview.reset();
    if (entry < 0 || entry >= static_cast<int>(m_entries.size()))
        return;
    m_current = entry;
    m_preview = std::make_unique<CButtonView>(this, &m_entries[static_cast<size_t>(entry)], FALSE);
    m_preview->ApplyLayout();
    Invalidate();
    // Paints at once, without waiting for the message queue.
    UpdateWindow();
}

void CButtonPaletteWnd::SetThreeD(BOOL threeD) {
    if (static_cast<BOOL>(m_threeD) == threeD)
        return;
    m_threeD = static_cast<BYTE>(threeD);
    for (CButtonModel& entry : m_entries)
        entry.SetFaceStyle(threeD);
    // Builds the view again from the restyled model; the current entry does not change.
    Show(m_current);
}

CButtonModel* CButtonPaletteWnd::GetSelected() {
    // One object for all palettes: the next call overwrites what an earlier caller still points
    // to, so the result should be copied.
    static CButtonModel selected;
    if (m_current < 0 || m_current >= static_cast<int>(m_entries.size()))
        return nullptr;
    selected = m_entries[static_cast<size_t>(m_current)];
    return &selected;
}
