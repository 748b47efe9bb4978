// "Select button": a new button for the design mode's "Add button...": a face from the face
// palette, flat or three-dimensional, at a top-left corner the user may edit.
#pragma once

#include "platform/classlib/ctrl_wrappers.h"
#include "remote/dialogs/button_palette_wnd.h"
#include "remote/dialogs/dialog_support.h"
#include "remote/views/base_dialog.h"
#include "remote/views/control_helpers.h"
#include "remote/views/screen_orientation.h"

class CSelectButtonDlg : public CBaseDialog, public COrientationLayout {
  public:
    static constexpr UINT kXId = 1000;
    static constexpr UINT kYId = 1001;
    static constexpr UINT kThreeDId = 1002;

    explicit CSelectButtonDlg(CPoint proposed);

    // The chosen button at the corner, or null when cancelled or nothing was there to choose.
    CButtonModel* GetResult();

    BOOL OnInitDialog() override;
    void LayoutPortrait() override;
    void LayoutLandscape() override;
    void CreatePortrait() override;
    void CreateLandscape() override;

  protected:
    BOOL OnCommand(WPARAM wp, LPARAM lp) override;
    void OnOK() override;
    void OnCancel() override;

  private:
    std::vector<CControlPlace> Places();
    void CreateControls(ScreenOrientation orientation);
    void Layout(ScreenOrientation orientation);

    LONG m_x;
    LONG m_y;
    CControlFonts m_fonts;
    CStatic m_cornerLabel;
    CStatic m_xLabel;
    CStatic m_yLabel;
    CEdit m_xEdit;
    CEdit m_yEdit;
    CButton m_threeD;
    CButtonPaletteWnd m_palette;
    CButton m_ok;
    CButton m_cancel;
};
