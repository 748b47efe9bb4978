// "Button assignments": the handheld's hardware keys as the shell registers them, each bound to
// one button of the current device by its command name.
#pragma once

#include "platform/classlib/ctrl_wrappers.h"
#include "remote/dialogs/dialog_support.h"
#include "remote/model/button_layout.h"
#include "remote/model/button_visitor.h"
#include "remote/views/base_dialog.h"
#include "remote/views/control_helpers.h"
#include "remote/views/screen_orientation.h"

// The virtual key of a shell key's subkey name: its fourth character as a hexadecimal digit
// added to 0xC0; 0xC0 for any other character or a name shorter than four characters.
WORD VirtualKeyOfShellKey(const CString& subkeyName);

class CHardwareButtonsDlg : public CBaseDialog, public COrientationLayout, public CButtonVisitor {
  public:
    static constexpr UINT kListId = 1000;
    static constexpr UINT kCommandsId = 1001;
    static constexpr UINT kSetId = 1002;
    static constexpr UINT kUnmapId = 1003;

    // The layout may be null (nothing to bind).
    explicit CHardwareButtonsDlg(CButtonLayout* layout);

    BOOL OnInitDialog() override;
    void LayoutPortrait() override;
    void LayoutLandscape() override;
    void CreatePortrait() override;
    void CreateLandscape() override;
    void VisitButton(CButtonModel* button) override;

  protected:
    BOOL OnCommand(WPARAM wp, LPARAM lp) override;
    void OnOK() override;

  private:
    std::vector<CControlPlace> Places();
    void CreateControls(ScreenOrientation orientation);
    void ListShellKeys();
    void OnSet();

    CButtonLayout* m_layout;
    CControlFonts m_fonts;
    CStatic m_intro;
    CListCtrl m_keys;
    CImageList m_icons;
    CStatic m_assignments;
    CComboBox m_commands;
    CButton m_set;
    CButton m_unmap;
};
