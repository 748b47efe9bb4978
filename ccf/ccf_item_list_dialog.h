// The chooser of the control panel: lists the devices or the macros of the file by name and
// gives back the one chosen. It has no Cancel; OK takes the selected name.
#pragma once

#include "ccf/ccf_file.h"
#include "platform/classlib/window_classes.h"

class CItemListDialog : public CDialog {
  public:
    static constexpr UINT kTemplateId = 1010;
    static constexpr int kListId = 1000;

    CItemListDialog(const CCFFile* tree, CWnd* parent);

    // Runs the chooser for kind 2 (devices) or 3 (macros); the chosen name, empty when none.
    CString Run(int kind);

  protected:
    BOOL OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override {}

  private:
    const CCFFile* tree_;
    int kind_ = 2;
    CString chosen_;
    CListBox list_;
};
