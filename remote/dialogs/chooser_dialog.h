// A small list chooser: a dialog near the top of the screen with one list; a tap on an item (or
// OK) chooses it and closes the dialog. Subclasses fill the list and act on the choice.
#pragma once

#include "platform/classlib/ctrl_wrappers.h"
#include "remote/views/base_dialog.h"
#include "remote/views/screen_orientation.h"

class CChooserDialog : public CBaseDialog, public COrientationLayout {
  public:
    static constexpr UINT kListId = 1000;

    CChooserDialog() = default;

    virtual void FillList(CListBox& list) = 0;
    virtual void OnChoose(const CString& text) = 0;

    BOOL OnInitDialog() override;
    void LayoutPortrait() override;
    void LayoutLandscape() override;
    void CreatePortrait() override;
    void CreateLandscape() override;

  protected:
    BOOL OnCommand(WPARAM wp, LPARAM lp) override;

    CListBox m_list;

  private:
    void Place(ScreenOrientation orientation, bool create);
    void ChooseSelected();
};
