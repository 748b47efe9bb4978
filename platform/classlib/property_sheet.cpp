/*
 * Runs a modal property sheet: an empty dialog built in memory, a strip of tabs along its bottom
 * and pages that become child dialogs when first activated. DoModal opens the dialog, and
 * StartSheet then sizes it, makes the strip and activates the first page. A tap on the strip leads
 * to SetActivePage, which lets the current page refuse to be left. OK and Cancel arrive in
 * OnCommand and reach just the pages that have a window. The page list and m_nActive are shared by
 * painting, hit testing and layout, so they must stay in step.
 */
#include "platform/classlib/property_sheet.h"

#include <algorithm>
#include <cstring>

#include "platform/classlib/app.h"
#include "platform/classlib/shell_link.h"
#include "platform/user/resources/resources.h"

IMPLEMENT_DYNAMIC(CPropertyPage, CDialog)
IMPLEMENT_DYNAMIC(CPropertySheet, CWnd)

BEGIN_MESSAGE_MAP(CPropertySheet, CWnd)
ON_WM_SETTINGCHANGE()
END_MESSAGE_MAP()

namespace {

constexpr wchar_t kTabClass[] = L"ClassLibSheetTabs";
constexpr COLORREF kTabStrip = 0x00C0C0C0;
constexpr COLORREF kTabActive = 0x00FFFFFF;
constexpr COLORREF kTabText = 0x00000000;
constexpr COLORREF kTabLine = 0x00808080;

CString load_string(UINT id) {
    wchar_t* text = nullptr;
    // With a buffer size of 0, LoadStringW stores a pointer to the resource text itself instead of
    // copying it. That text need not end in a zero, so the returned length bounds the copy.
    int length =
        id ? LoadStringW(AfxGetResourceHandle(), id, reinterpret_cast<LPWSTR>(&text), 0) : 0;
    return (length > 0 && text) ? CString(text, length) : CString();
}

// Finds the sheet through the strip's parent window. The class test makes the cast valid; callers
// must handle null.
CPropertySheet* sheet_of_tabs(HWND tabs) {
    CWnd* parent = CWnd::FromHandlePermanent(::GetParent(tabs));
    if (!parent || !parent->IsKindOf(RUNTIME_CLASS(CPropertySheet)))
        return nullptr;
    return static_cast<CPropertySheet*>(parent);
}

// Tab i spans [x_i, x_{i+1}) with widths from the captions (at least 40 pixels).
std::vector<int> tab_edges(HDC dc, CPropertySheet* sheet) {
    // Gives one edge more than there are pages. Text widths of 20 and 50 make tabs of 40 and 62
    // pixels, so the edges are 0, 40 and 102. Widths depend on the font selected in dc, so
    // painting and hit testing must select the same one.
    std::vector<int> edges{0};
    for (int i = 0; i < sheet->GetPageCount(); ++i) {
        const CString& caption = sheet->GetPage(i)->GetCaption();
        SIZE size{0, 0};
        GetTextExtentPoint32W(dc, caption, caption.GetLength(), &size);
        edges.push_back(edges.back() + std::max<int>(40, size.cx + 12));
    }
    return edges;
}

void paint_tabs(HWND tabs) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(tabs, &ps);
    RECT client;
    GetClientRect(tabs, &client);
    // The whole strip is filled here because WM_ERASEBKGND leaves the background alone.
    HBRUSH strip = CreateSolidBrush(kTabStrip);
    FillRect(dc, &client, strip);
    DeleteObject(strip);
    CPropertySheet* sheet = sheet_of_tabs(tabs);
    if (sheet) {
        HGDIOBJ old_font = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, kTabText);
        std::vector<int> edges = tab_edges(dc, sheet);
        HPEN line = CreatePen(PS_SOLID, 1, kTabLine);
        HGDIOBJ old_pen = SelectObject(dc, line);
        // The line above the tabs, open over the active one: the page and its tab are one.
        MoveToEx(dc, 0, 0, nullptr);
        LineTo(dc, client.right, 0);
        for (int i = 0; i + 1 < static_cast<int>(edges.size()); ++i) {
            RECT tab{edges[i], 0, edges[i + 1], client.bottom - 2};
            bool active = i == sheet->GetActiveIndex();
            // The fill starts at row 0 and so wipes the top line over this tab; it has to come
            // after that line and before the tab's own borders.
            if (active) {
                HBRUSH white = CreateSolidBrush(kTabActive);
                FillRect(dc, &tab, white);
                DeleteObject(white);
            }
            MoveToEx(dc, tab.right - 1, 0, nullptr);
            LineTo(dc, tab.right - 1, tab.bottom);
            // LineTo leaves out its end point, so going to left - 1 is what draws the pixel at
            // left.
            LineTo(dc, tab.left - 1, tab.bottom);
            const CString& caption = sheet->GetPage(i)->GetCaption();
            DrawTextW(dc, caption, caption.GetLength(), &tab,
                      DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
        }
        // A GDI object must not be deleted while it is selected, so the old pen goes back first.
        SelectObject(dc, old_pen);
        DeleteObject(line);
        SelectObject(dc, old_font);
    }
    EndPaint(tabs, &ps);
}

LRESULT tab_strip_proc(HWND tabs, UINT message, WPARAM wp, LPARAM lp) {
    switch (message) {
    case WM_PAINT:
        paint_tabs(tabs);
        return 0;
    case WM_ERASEBKGND:
        // Reports the background as erased, which avoids a flash before paint_tabs fills it.
        return 1;
    case WM_LBUTTONDOWN: {
        CPropertySheet* sheet = sheet_of_tabs(tabs);
        if (!sheet)
            return 0;
        HDC dc = GetDC(tabs);
        HGDIOBJ old_font = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
        std::vector<int> edges = tab_edges(dc, sheet);
        SelectObject(dc, old_font);
        ReleaseDC(tabs, dc);
        int x = GET_X_LPARAM(lp);
        for (int i = 0; i + 1 < static_cast<int>(edges.size()); ++i) {
            // The right edge belongs to the next tab: with edges 0, 40 and 102, x = 40 picks tab
            // 1. A tap at 102 or beyond changes nothing.
            if (x >= edges[i] && x < edges[i + 1]) {
                sheet->SetActivePage(i);
                break;
            }
        }
        return 0;
    }
    default:
        return DefWindowProcW(tabs, message, wp, lp);
    }
}

void register_tab_class() {
    // The static initialiser runs once per process, so later sheets do not register the class
    // again.
    static const bool done = [] {
        WNDCLASSW wc{};
        wc.lpfnWndProc = &tab_strip_proc;
        wc.lpszClassName = kTabClass;
        RegisterClassW(&wc);
        return true;
    }();
    (void)done;
}

// Appends the text as 16-bit units, low byte first, with a closing zero unit: "A" gives 41 00 00
// 00. Null text gives just the zero unit.
void put_units(std::vector<BYTE>& out, const wchar_t* text) {
    for (const wchar_t* p = text; p && *p; ++p) {
        out.push_back(static_cast<BYTE>(*p & 0xFF));
        out.push_back(static_cast<BYTE>((*p >> 8) & 0xFF));
    }
    out.push_back(0);
    out.push_back(0);
}

} // namespace

// Pages.
CPropertyPage::CPropertyPage(UINT template_id, UINT caption_id)
    : CDialog(template_id), m_nIDCaption(caption_id) {
    m_bFullScreen = FALSE;
}

CPropertyPage::CPropertyPage(LPCTSTR template_name, UINT caption_id)
    : CDialog(template_name), m_nIDCaption(caption_id) {
    m_bFullScreen = FALSE;
}

// Called by SetActivePage once the page has its window but before it is shown; the result is not
// used there.
BOOL CPropertyPage::OnSetActive() {
    return TRUE;
}

// Moves the controls' contents into the page's members. FALSE keeps the page active, and also
// keeps the sheet open when the user presses OK.
BOOL CPropertyPage::OnKillActive() {
    return UpdateData(TRUE);
}

BOOL CPropertyPage::OnApply() {
    OnOK();
    return TRUE;
}

// Empty because the sheet ends the dialog, not the page. Derived pages store their settings here;
// OnApply calls it.
void CPropertyPage::OnOK() {}

void CPropertyPage::OnCancel() {}

BOOL CPropertyPage::OnInitDialog() {
    // Fills the controls from the members. This runs when the page is first activated, so members
    // set before then are shown.
    UpdateData(FALSE);
    return TRUE;
}

// Sheets.
CPropertySheet::CPropertySheet(UINT caption_id, CWnd* parent, UINT select_page)
    : m_strCaption(load_string(caption_id)), m_pParentWnd(parent),
      m_nActive(static_cast<int>(select_page)) {}

CPropertySheet::CPropertySheet(LPCTSTR caption, CWnd* parent, UINT select_page)
    : m_strCaption(caption ? caption : L""), m_pParentWnd(parent),
      m_nActive(static_cast<int>(select_page)) {}

// Pages are not deleted here, only detached. Each page still in the list is written to, so it must
// be alive at this point.
CPropertySheet::~CPropertySheet() {
    for (int i = 0; i < GetPageCount(); ++i)
        GetPage(i)->m_pSheet = nullptr;
}

void CPropertySheet::AddPage(CPropertyPage* page) {
    if (!page || GetPageIndex(page) >= 0)
        return;
    page->m_pSheet = this;
    // A caption already set wins over the string resource. The string comes from the resource
    // handle current at this call, not at DoModal.
    if (page->m_strCaption.IsEmpty())
        page->m_strCaption = load_string(page->m_nIDCaption);
    m_pages.Add(page);
    if (m_hTabs)
        ::InvalidateRect(m_hTabs, nullptr, TRUE);
}

void CPropertySheet::RemovePage(CPropertyPage* page) {
    int index = GetPageIndex(page);
    if (index < 0)
        return;
    if (page->m_hWnd)
        page->DestroyWindow();
    page->m_pSheet = nullptr;
    m_pages.RemoveAt(index);
    // Removing the last of three pages while it is active moves m_nActive from 2 to 1; an empty
    // sheet ends at 0.
    if (m_nActive >= GetPageCount())
        m_nActive = std::max(0, GetPageCount() - 1);
    if (m_hWnd && GetPageCount() > 0)
        SetActivePage(m_nActive);
}

// An index out of range gives null, which SetActivePage uses as its range check.
CPropertyPage* CPropertySheet::GetPage(int index) const {
    if (index < 0 || index >= GetPageCount())
        return nullptr;
    return static_cast<CPropertyPage*>(m_pages[index]);
}

int CPropertySheet::GetPageIndex(CPropertyPage* page) const {
    for (int i = 0; i < GetPageCount(); ++i) {
        if (m_pages[i] == page)
            return i;
    }
    return -1;
}

void CPropertySheet::SetTitle(LPCTSTR title) {
    m_strCaption = title ? title : L"";
    if (m_hWnd)
        SetWindowText(m_strCaption);
}

// The sheet's client area above its menu bar, a window of its own along the screen's bottom
// edge over the sheet's bottom.
CRect CPropertySheet::SheetArea() const {
    CRect client;
    GetClientRect(&client);
    auto& hooks = handheld::classlib::shell_link::hooks();
    HWND bar = hooks.find_menu_bar ? hooks.find_menu_bar(m_hWnd) : nullptr;
    // The sheet itself is not shown yet while it is initialised: its bar comes with it.
    const bool shown = bar && (::IsWindowVisible(bar) || !::IsWindowVisible(m_hWnd));
    if (shown && ::GetParent(bar) == m_hWnd) {
        RECT r{};
        ::GetWindowRect(bar, &r);
        POINT top{r.left, r.top};
        ::ScreenToClient(m_hWnd, &top);
        // The bar's top in client coordinates becomes the new bottom: a bar at screen row 294 in a
        // sheet whose client starts at row 26 gives 268. The clamp keeps the height from going
        // negative.
        client.bottom = std::clamp<LONG>(top.y, client.top, client.bottom);
    }
    return client;
}

CRect CPropertySheet::PageRect() const {
    CRect area = SheetArea();
    // An area shorter than the tabs leaves the page a height of 0, not a negative one.
    area.bottom = std::max<LONG>(area.top, area.bottom - kTabHeight);
    return area;
}

void CPropertySheet::LayoutSheet() {
    if (!m_hWnd)
        return;
    const CRect area = SheetArea();
    // The strip's top is the same value as PageRect's bottom, so the two meet without overlap. If
    // the area is too short, the strip takes what there is.
    if (m_hTabs)
        ::MoveWindow(m_hTabs, 0, std::max<LONG>(area.top, area.bottom - kTabHeight), area.Width(),
                     std::min<LONG>(kTabHeight, area.Height()), TRUE);
    const CRect pages = PageRect();
    for (int i = 0; i < GetPageCount(); ++i) {
        // Hidden pages are moved too, so they are already in place when SetActivePage shows them.
        if (CPropertyPage* page = GetPage(i); page->m_hWnd)
            page->MoveWindow(&pages, TRUE);
    }
}

// Makes the page's window on first use and keeps it afterwards, so a page's controls survive a
// switch to another tab.
BOOL CPropertySheet::CreatePage(CPropertyPage* page) {
    if (page->m_hWnd)
        return TRUE;
    HINSTANCE instance = nullptr;
    LPCDLGTEMPLATE source = page->ResolveTemplate(&instance);
    if (!source)
        return FALSE;
    // A page lives inside the sheet: its template becomes a child's, without frame or caption.
    DWORD style = 0;
    // The style is the first DWORD of a DLGTEMPLATE, so it can be read and replaced without
    // parsing the rest.
    std::memcpy(&style, source, sizeof(style));
    DWORD child_style = (style & ~(WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | 0x80u)) |
                        WS_CHILD | 0x400u; // DS_MODALFRAME off, DS_CONTROL on
    // The resource is looked up again just for its size, which the template itself does not
    // record. Without a template name the size stays 0 and creation fails.
    HRSRC resource = page->m_lpszTemplateName
                         ? FindResourceW(instance, page->m_lpszTemplateName, RT_DIALOG)
                         : nullptr;
    DWORD size = resource ? SizeofResource(instance, resource) : 0;
    if (size < 18)
        return FALSE;
    // The resource bytes belong to the module, so the style is changed in a copy.
    std::vector<BYTE> copy(static_cast<const BYTE*>(static_cast<const void*>(source)),
                           static_cast<const BYTE*>(static_cast<const void*>(source)) + size);
    std::memcpy(copy.data(), &child_style, sizeof(child_style));
    page->m_bInitDone = FALSE;
    BOOL made = page->CreateIndirect(reinterpret_cast<LPCDLGTEMPLATE>(copy.data()), this);
    if (made) {
        CRect area = PageRect();
        page->MoveWindow(&area, TRUE);
    }
    return made;
}

BOOL CPropertySheet::SetActivePage(int index) {
    CPropertyPage* next = GetPage(index);
    if (!next)
        return FALSE;
    // Before the window exists this only records the choice, and StartSheet activates that page
    // later.
    if (!m_hWnd) {
        m_nActive = index;
        return TRUE;
    }
    CPropertyPage* current = GetPage(m_nActive);
    // Activating the page that is already active skips this question, but still runs OnSetActive
    // below.
    if (current && current != next && current->m_hWnd && !current->OnKillActive())
        return FALSE;
    // m_nActive changes only after creation succeeds, so on failure the old page stays the active
    // one.
    if (!CreatePage(next))
        return FALSE;
    m_nActive = index;
    next->OnSetActive();
    for (int i = 0; i < GetPageCount(); ++i) {
        CPropertyPage* page = GetPage(i);
        if (page->m_hWnd)
            page->ShowWindow(i == index ? SW_SHOW : SW_HIDE);
    }
    if (m_hTabs)
        ::InvalidateRect(m_hTabs, nullptr, TRUE);
    return TRUE;
}

INT_PTR CPropertySheet::DoModal() {
    // -1 means the sheet did not run: it is already open or has no pages.
    if (m_hWnd || GetPageCount() == 0)
        return -1;
    // An empty dialog without a caption: the sheet's title is its window text, which the
    // shell's top bar shows with the ok. The pages and tabs come at initialisation.
    m_template.clear();
    DWORD style = WS_POPUP;
    DWORD ex_style = 0;
    // Writes the lowest byte first, the order in which the template is read: 0x80000000 becomes 00
    // 00 00 80.
    auto put32 = [this](DWORD v) {
        for (int i = 0; i < 4; ++i)
            m_template.push_back(static_cast<BYTE>((v >> (8 * i)) & 0xFF));
    };
    put32(style);
    put32(ex_style);
    m_template.insert(m_template.end(), 10, 0); // no items, position and size 0
    m_template.insert(m_template.end(), 4, 0);  // no menu, the default class
    put_units(m_template, m_strCaption);
    // Pads to a multiple of 4. The fixed part takes 22 bytes and the title "Abc" 8 with its zero,
    // so 30 grows to 32.
    m_template.resize((m_template.size() + 3) & ~size_t{3}, 0);
    CWnd* main = AfxGetMainWnd();
    // The main window is only the fallback when no parent was given; without either, the dialog
    // has no owner.
    HWND owner = m_pParentWnd ? m_pParentWnd->m_hWnd : (main ? main->m_hWnd : nullptr);
    handheld::classlib::PendingCreation pending(this);
    return DialogBoxIndirectParamW(AfxGetResourceHandle(),
                                   reinterpret_cast<LPCDLGTEMPLATE>(m_template.data()), owner,
                                   &AfxDlgProc, reinterpret_cast<LPARAM>(this));
}

void CPropertySheet::CoverScreen() {
    auto& hooks = handheld::classlib::shell_link::hooks();
    // The hook places the sheet if it is set and succeeds; otherwise the sheet takes the full
    // screen.
    if (!(hooks.init_dialog && hooks.init_dialog(m_hWnd)))
        ::MoveWindow(m_hWnd, 0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN),
                     TRUE);
}

void CPropertySheet::OnSettingChange(UINT flags, LPCTSTR section) {
    CWnd::OnSettingChange(flags, section);
    if (flags != SETTINGCHANGE_RESET || !m_hWnd)
        return;
    // The sheet must have its new size first, because LayoutSheet works from the client area.
    CoverScreen();
    LayoutSheet();
}

// Sets up the sheet once its window exists. The strip is created with no size, and LayoutSheet
// gives it one. OnInitDialog comes last, so an override finds the strip in place and the start
// page already activated.
BOOL CPropertySheet::StartSheet() {
    CoverScreen();
    register_tab_class();
    m_hTabs = CreateWindowExW(0, kTabClass, L"", WS_CHILD | WS_VISIBLE, 0, 0, 0, 0, m_hWnd, nullptr,
                              AfxGetInstanceHandle(), nullptr);
    LayoutSheet();
    // A start index outside the list falls back to 0, for example 7 with three pages. Storing it
    // before SetActivePage means no page is asked to give way.
    int start = (m_nActive >= 0 && m_nActive < GetPageCount()) ? m_nActive : 0;
    m_nActive = start;
    SetActivePage(start);
    return OnInitDialog();
}

BOOL CPropertySheet::OnInitDialog() {
    return TRUE;
}

BOOL CPropertySheet::ApplyPages() {
    CPropertyPage* active = GetActivePage();
    // Only the active page is checked here; the others passed OnKillActive when they were left. A
    // refusal stops before any page has applied anything.
    if (active && active->m_hWnd && !active->OnKillActive())
        return FALSE;
    for (int i = 0; i < GetPageCount(); ++i) {
        CPropertyPage* page = GetPage(i);
        // A page that was never opened has no window and nothing edited, so it is passed over.
        if (page->m_hWnd)
            page->OnApply();
    }
    return TRUE;
}

void CPropertySheet::CancelPages() {
    for (int i = 0; i < GetPageCount(); ++i) {
        CPropertyPage* page = GetPage(i);
        if (page->m_hWnd)
            page->OnCancel();
    }
}

BOOL CPropertySheet::OnCommand(WPARAM wp, LPARAM lp) {
    UINT id = LOWORD(static_cast<DWORD>(wp));
    if (id == IDOK) {
        // If the active page refuses, the command still counts as handled and the sheet stays
        // open.
        if (ApplyPages())
            EndDialog(IDOK);
        return TRUE;
    }
    if (id == IDCANCEL) {
        // Unlike OK, Cancel asks no page for consent.
        CancelPages();
        EndDialog(IDCANCEL);
        return TRUE;
    }
    return CWnd::OnCommand(wp, lp);
}

// The result becomes DoModal's return value. Without a window the call does nothing.
void CPropertySheet::EndDialog(int result) {
    if (m_hWnd)
        ::EndDialog(m_hWnd, result);
}
