// The dialog in which the user chooses the language of the user interface and of the help file
// once, after installation. Ending it in any way installs the chosen files and deletes the
// offered ones.
#pragma once

#include "platform/classlib/ctrl_wrappers.h"
#include "platform/classlib/dialog.h"

class CLanguageSetupDlg : public CDialog {
  public:
    // installDir: the installation folder, which must exist.
    explicit CLanguageSetupDlg(LPCTSTR installDir);

    // Applies the choice, then destroys the window.
    BOOL DestroyWindow() override;

  protected:
    void DoDataExchange(CDataExchange* dx) override;
    BOOL OnInitDialog() override;
    afx_msg void OnDefaults();
    afx_msg void OnOk();
    DECLARE_MESSAGE_MAP()

  private:
    void PlaceButtonsForLandscape();
    void Fill();
    void FillApplicationName();
    void FillLanguages();
    void FillHelpLanguages();
    void Apply();
    void InstallChosenFiles();
    void DeleteOfferedFiles();
    CString ChosenEntry(CComboBox& box);

    CString m_appName;
    CString m_installDir;
    bool m_applied = false;
    CComboBox m_helpLanguages;
    CComboBox m_uiLanguages;
};
