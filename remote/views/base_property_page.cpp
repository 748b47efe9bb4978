/*
 * Gives settings pages a bold and a normal font and paints their title line: a prefix from the
 * language table, a space, and the string resource that the constructor also passed to the
 * property page as its caption.
 */
#include "remote/views/base_property_page.h"

#include "platform/classlib/module_state.h"
#include "platform/user/resources/resources.h"
#include "remote/app/language_table.h"
#include "remote/views/title_line.h"

namespace {

constexpr int kCaptionBuffer = 259;

} // namespace

BEGIN_MESSAGE_MAP(CBasePropertyPage, CPropertyPage)
ON_WM_PAINT()
END_MESSAGE_MAP()

CBasePropertyPage::CBasePropertyPage(UINT captionId)
    : CPropertyPage(kEmptyPageTemplate, captionId), m_captionId(captionId) {
    m_headerFont.CreateFont(13, 0, 0, 0, FW_BOLD, 0, 0, 0, 0, 0, 0, 0, 0, L"Tahoma");
    m_controlFont.CreateFont(13, 0, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0, L"Tahoma");
}

void CBasePropertyPage::OnPaint() {
    CString header = CLanguageTable::GetInstance().Lookup(L"PAGE_NAME", L"Settings :");
    header += L" ";
    wchar_t caption[kCaptionBuffer] = {};
    // With id 0, or when the string is not found, the header is the prefix alone.
    if (m_captionId && LoadStringW(AfxGetResourceHandle(), m_captionId, caption, kCaptionBuffer))
        header += caption;
    PaintTitleLine(this, &m_headerFont, header);
}
