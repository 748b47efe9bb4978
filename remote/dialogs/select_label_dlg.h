// The label chooser: a grid of the face library's labels; OK takes the selected one.
#pragma once

#include "platform/classlib/ctrl_wrappers.h"
#include "remote/dialogs/dialog_support.h"
#include "remote/views/base_dialog.h"
#include "remote/views/control_helpers.h"
#include "remote/views/screen_orientation.h"

class CSelectLabelDlg : public CBaseDialog, public COrientationLayout {
  public:
    static constexpr UINT kListId = 1000;

    explicit CSelectLabelDlg(const CString& label);

    // The initial label, or the chosen one after OK.
    const CString& GetLabel() const { return m_label; }

    BOOL OnInitDialog() override;
    void LayoutPortrait() override;
    void LayoutLandscape() override;
    void CreatePortrait() override;
    void CreateLandscape() override;

  protected:
    void OnOK() override;

  private:
    std::vector<CControlPlace> Places();
    void CreateControls(ScreenOrientation orientation);
    void AddLabels();

    CString m_label;
    CImageList m_images;
    CControlFonts m_fonts;
    CListCtrl m_list;
    // The names by the offset of each in the "LABELLIST" resource.
    CStringArray m_names;
    CButton m_ok;
    CButton m_cancel;
};
