// "Create device": a new remote-device file in the devices folder, with the default buttons of
// a device type or as a copy of another device file (with or without its codes).
#pragma once

#include "platform/classlib/ctrl_wrappers.h"
#include "remote/dialogs/dialog_support.h"
#include "remote/views/base_dialog.h"
#include "remote/views/control_helpers.h"
#include "remote/views/screen_orientation.h"

class CCreateDeviceDlg : public CBaseDialog, public COrientationLayout {
  public:
    static constexpr UINT kTypeId = 1000;
    static constexpr UINT kTemplateId = 1001;
    static constexpr UINT kCopyId = 1002;
    static constexpr UINT kBrowseId = 1003;
    static constexpr UINT kBrowseBitmap = 156;

    CCreateDeviceDlg();

    BOOL OnInitDialog() override;
    void LayoutPortrait() override;
    void LayoutLandscape() override;
    void CreatePortrait() override;
    void CreateLandscape() override;

  protected:
    BOOL OnCommand(WPARAM wp, LPARAM lp) override;

  private:
    std::vector<CControlPlace> Places();
    void CreateControls(ScreenOrientation orientation);
    void Layout(ScreenOrientation orientation);
    void OnTypeChanged();
    void OnTemplateChecked();
    void OnBrowse();
    void OnCreate();
    // False, with the user told why, when the file is not to be written.
    BOOL MayWrite(const CString& name, const CString& type, const CString& templatePath);
    void EnableTemplateControls(BOOL enable);

    CString m_typeNames[3];
    CControlFonts m_fonts;
    CStatic m_nameLabel;
    CEdit m_name;
    CStatic m_typeLabel;
    CComboBox m_type;
    CButton m_useTemplate;
    CButton m_withoutCodes;
    CEdit m_templatePath;
    CBitmapButton m_browse;
    CButton m_ok;
    CButton m_cancel;
};
