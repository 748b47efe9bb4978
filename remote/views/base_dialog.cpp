#include "remote/views/base_dialog.h"

#include "platform/kernel/memory.h"
#include "remote/views/screen_orientation.h"
#include "remote/views/title_line.h"

namespace {

constexpr SIZE_T kTemplateBytes = 1024;

void CreateTitleFont(CFont& font, LONG weight) {
    font.CreateFont(13, 0, 0, 0, weight, 0, 0, 0, 0, 0, 0, 0, 0, L"Tahoma");
}

} // namespace

BEGIN_MESSAGE_MAP(CBaseDialog, CDialog)
ON_WM_PAINT()
ON_WM_SETTINGCHANGE()
END_MESSAGE_MAP()

CBaseDialog::CBaseDialog() {
    CreateTitleFont(m_titleFont, FW_BOLD);
}

CBaseDialog::CBaseDialog(const CString& title) : m_title(title) {
    CreateTitleFont(m_titleFont, FW_BOLD);
}

CBaseDialog::~CBaseDialog() {
    FreeTemplate();
}

void CBaseDialog::FreeTemplate() {
    if (m_template)
        LocalFree(m_template);
    m_template = nullptr;
}

void CBaseDialog::InitTemplate(CWnd* parent) {
    InitTemplateWithStyle(WS_POPUP, parent);
}

void CBaseDialog::InitTemplateWithStyle(DWORD style, CWnd* parent) {
    FreeTemplate();
    m_template = static_cast<DLGTEMPLATE*>(LocalAlloc(LPTR, kTemplateBytes));
    if (!m_template)
        return;
    m_template->style = style;
    InitModalIndirect(m_template, parent);
}

void CBaseDialog::HideEmptyCommandBar() {
    if (m_pWndEmptyCB && m_pWndEmptyCB->m_hWnd)
        m_pWndEmptyCB->ShowWindow(SW_HIDE);
}

void CBaseDialog::DoDataExchange(CDataExchange*) {}

void CBaseDialog::OnPaint() {
    if (m_title.IsEmpty()) {
        CPaintDC dc(this); // validates the window without drawing
        return;
    }
    PaintTitleLine(this, &m_titleFont, m_title);
}

// Every top-level window hears of a turn. A dialog covers the turned screen first, then the
// windows of its thread are laid out: the hint and the listening dialog run on threads of their
// own, where no main frame passes the turn on.
void CBaseDialog::OnSettingChange(UINT flags, LPCTSTR section) {
    CDialog::OnScreenChange(flags, section);
    if (flags == SETTINGCHANGE_RESET)
        NotifyOrientationChange();
}
