// "Pause": where learning received nothing, the user may store a pause of 50 to 2000 ms
// instead, chosen on a slider. Laid out for both orientations.
#pragma once

#include "platform/classlib/ctrl_wrappers.h"
#include "remote/dialogs/dialog_support.h"
#include "remote/model/pause_prompt.h"
#include "remote/views/base_dialog.h"
#include "remote/views/control_helpers.h"
#include "remote/views/screen_orientation.h"

class CPauseDlg : public CBaseDialog, public COrientationLayout {
  public:
    static constexpr UINT kSliderId = 1000;
    static constexpr int kShortest = 50;
    static constexpr int kLongest = 2000;

    CPauseDlg();

    DWORD GetPause() const { return m_pause; }

    BOOL OnInitDialog() override;
    void LayoutPortrait() override;
    void LayoutLandscape() override;
    void CreatePortrait() override;
    void CreateLandscape() override;

  protected:
    BOOL OnNotify(WPARAM wp, LPARAM lp, LRESULT* result) override;

  private:
    std::vector<CControlPlace> Places();
    void CreateControls(ScreenOrientation orientation);
    void ShowSelection();

    DWORD m_pause = kShortest;
    CControlFonts m_fonts;
    CStatic m_explanation;
    CStatic m_selection;
    CStatic m_low;
    CStatic m_high;
    CSliderCtrl m_slider;
    CButton m_ok;
    CButton m_cancel;
};

// The pause question the model asks when learning received nothing.
class CPauseDialogPrompt : public CPausePrompt {
  public:
    BOOL AskForPause(WORD& milliseconds) override;
};
