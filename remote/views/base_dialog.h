// The base of every dialog of the program: no dialog resource, an empty template built in
// memory (the dialog creates its controls in code), and a painted title line.
#pragma once

#include "platform/classlib/dialog.h"

class CBaseDialog : public CDialog {
  public:
    CBaseDialog();
    explicit CBaseDialog(const CString& title);
    ~CBaseDialog() override;

    // Builds a fresh empty template with the style WS_POPUP and hands it to the modal
    // initialisation; call it before every DoModal. Without memory nothing is handed over and
    // the dialog is not shown.
    void InitTemplate(CWnd* parent);
    void InitTemplateWithStyle(DWORD style, CWnd* parent);

  protected:
    // Hides the empty menu bar the class library gave the dialog (none: nothing to do): a small
    // window over the remote leaves the remote's command bar visible and reachable.
    void HideEmptyCommandBar();
    void DoDataExchange(CDataExchange* dx) override;
    afx_msg void OnPaint();
    afx_msg void OnSettingChange(UINT flags, LPCTSTR section);
    DECLARE_MESSAGE_MAP()

    CFont m_titleFont;
    CString m_title;

  private:
    void FreeTemplate();
    DLGTEMPLATE* m_template = nullptr;
};
