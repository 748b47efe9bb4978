// The base of every settings page: the shared empty page template (dialog resource 176), the
// page's name as its tab caption, and a painted header "Settings : <name>".
#pragma once

#include "platform/classlib/property_sheet.h"

constexpr UINT kEmptyPageTemplate = 176;

class CBasePropertyPage : public CPropertyPage {
  public:
    CBasePropertyPage() : CBasePropertyPage(0) {}
    explicit CBasePropertyPage(UINT captionId);

  protected:
    afx_msg void OnPaint();
    DECLARE_MESSAGE_MAP()

    UINT m_captionId;
    CFont m_headerFont;
    // For the page's controls that should not be bold.
    CFont m_controlFont;
};
