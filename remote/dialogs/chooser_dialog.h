// A small list chooser: a dialog near the top of the screen with one list; a tap on an item (or
// OK) chooses it and closes the dialog. Subclasses fill the list and act on the choice.
#pragma once

#include "platform/classlib/ctrl_wrappers.h"
#include "remote/dialogs/dialog_support.h"
#include "remote/views/base_dialog.h"
#include "remote/views/screen_orientation.h"

class CChooserDialog : public CBaseDialog, public CTableLayout {
  public:
    static constexpr UINT kListId = 1000;

    CChooserDialog() = default;

    virtual void FillList(CListBox& list) = 0;
    virtual void OnChoose(const CString& text) = 0;

    BOOL OnInitDialog() override;

  protected:
    BOOL OnCommand(WPARAM wp, LPARAM lp) override;

    CListBox m_list;

    void CreateControls(ScreenOrientation orientation) override;
    void PlaceControls(ScreenOrientation orientation) override;

    afx_msg void OnSettingChange(UINT flags, LPCTSTR section);
    DECLARE_MESSAGE_MAP()

  private:
    void Place(ScreenOrientation orientation, bool create);
    void ChooseSelected();
};
