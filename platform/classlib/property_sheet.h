// Property sheets: a full-screen dialog holding pages, laid out as on the handheld: no caption
// of its own (its title and ok are in the shell's top bar), the page tabs along the bottom above
// the sheet's menu bar, the shown page filling the rest. A page is a child dialog made from its
// template the first time it is shown. OK (the top bar's ok, Enter) first asks the shown page
// (OnKillActive), then gives every page that was made its OnOK and ends the sheet with IDOK;
// Cancel (Escape) gives every made page its OnCancel and ends with IDCANCEL. Pages never shown
// get neither.
#pragma once

#include <vector>

#include "platform/classlib/collections.h"
#include "platform/classlib/dialog.h"

class CPropertySheet;

class CPropertyPage : public CDialog {
    DECLARE_DYNAMIC(CPropertyPage)
  public:
    CPropertyPage() = default;
    // The page's template is dialog resource `template_id`; its tab shows string resource
    // `caption_id` (0: the template's own title).
    explicit CPropertyPage(UINT template_id, UINT caption_id = 0);
    explicit CPropertyPage(LPCTSTR template_name, UINT caption_id = 0);

    virtual BOOL OnSetActive();
    virtual BOOL OnKillActive();
    virtual BOOL OnApply();
    void OnOK() override;
    void OnCancel() override;
    BOOL OnInitDialog() override;
    void SetModified(BOOL changed = TRUE) { m_bChanged = changed; }
    CPropertySheet* GetSheet() const { return m_pSheet; }
    const CString& GetCaption() const { return m_strCaption; }

  protected:
    friend class CPropertySheet;
    UINT m_nIDCaption = 0;
    CString m_strCaption;
    CPropertySheet* m_pSheet = nullptr;
    BOOL m_bChanged = FALSE;
};

class CPropertySheet : public CWnd {
    DECLARE_DYNAMIC(CPropertySheet)
  public:
    CPropertySheet() = default;
    explicit CPropertySheet(UINT caption_id, CWnd* parent = nullptr, UINT select_page = 0);
    explicit CPropertySheet(LPCTSTR caption, CWnd* parent = nullptr, UINT select_page = 0);
    ~CPropertySheet() override;

    void AddPage(CPropertyPage* page);
    void RemovePage(CPropertyPage* page);
    int GetPageCount() const { return static_cast<int>(m_pages.GetSize()); }
    CPropertyPage* GetPage(int index) const;
    int GetPageIndex(CPropertyPage* page) const;
    CPropertyPage* GetActivePage() const { return GetPage(m_nActive); }
    int GetActiveIndex() const { return m_nActive; }
    BOOL SetActivePage(int index);
    BOOL SetActivePage(CPropertyPage* page) { return SetActivePage(GetPageIndex(page)); }
    void SetTitle(LPCTSTR title);
    const CString& GetTitle() const { return m_strCaption; }

    // Runs the sheet modally: IDOK or IDCANCEL, -1 when it could not be shown.
    virtual INT_PTR DoModal();
    void EndDialog(int result);
    virtual BOOL OnInitDialog();
    BOOL OnCommand(WPARAM wp, LPARAM lp) override;

    // The first part of the sheet's initialisation (tabs, first page), then OnInitDialog.
    BOOL StartSheet();
    // Puts the tabs along the bottom of the sheet, above its menu bar when it has one, and every
    // page that was made between the top and the tabs; again whenever the sheet or its menu bar
    // moved.
    void LayoutSheet();
    // The tab strip's height in pixels.
    static constexpr int kTabHeight = 22;

  protected:
    BOOL CreatePage(CPropertyPage* page);
    CRect SheetArea() const;
    CRect PageRect() const;
    // The sheet covers the screen (the shell does it on the handheld).
    void CoverScreen();
    // A turned screen is covered again (the menu bar along its new bottom), with the tabs and
    // pages in their places.
    afx_msg void OnSettingChange(UINT flags, LPCTSTR section);
    DECLARE_MESSAGE_MAP()
    BOOL ApplyPages();
    void CancelPages();

    CString m_strCaption;
    CWnd* m_pParentWnd = nullptr;
    CPtrArray m_pages;
    int m_nActive = 0;
    HWND m_hTabs = nullptr;
    std::vector<BYTE> m_template;
};
