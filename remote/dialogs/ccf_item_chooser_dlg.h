// The CCF view's chooser: the homes, devices and macros of the open CCF file, the one whose name
// begins like the shown one selected; the chosen one is shown.
#pragma once

#include "remote/dialogs/chooser_dialog.h"

class CCcfItemChooserDlg : public CChooserDialog {
  public:
    explicit CCcfItemChooserDlg(const CString& currentName) : m_currentName(currentName) {}

    void FillList(CListBox& list) override;
    void OnChoose(const CString& text) override;

  private:
    CString m_currentName;
};
