// The "View" page of the settings: background colour (chosen at once) or picture of the
// current device, transparent buttons, and the rotation of the button faces.
#pragma once

#include <array>

#include "platform/classlib/ctrl_wrappers.h"
#include "remote/dialogs/settings_layout.h"
#include "remote/views/base_property_page.h"
#include "remote/views/control_helpers.h"
#include "remote/views/screen_orientation.h"

inline constexpr UINT kViewPageCaption = 32789;

// Shows the current device's background colour, with a button that changes it at once.
class CBackgroundColorWnd : public CWnd {
  public:
    BOOL OnCommand(WPARAM wp, LPARAM lp) override;

  protected:
    afx_msg int OnCreate(LPCREATESTRUCT cs);
    afx_msg void OnPaint();
    DECLARE_MESSAGE_MAP()

  private:
    CControlFonts m_fonts;
    CButton m_setColor;
};

class CBackgroundPage : public CBasePropertyPage, public COrientationLayout {
  public:
    CBackgroundPage();

    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wp, LPARAM lp) override;
    void OnOK() override;

    void LayoutPortrait() override;
    void LayoutLandscape() override;
    void CreatePortrait() override;
    void CreateLandscape() override;

  private:
    void Create(bool portrait);
    void Layout(bool portrait);
    std::array<SettingsPlace, 9> Places();
    void EnablePictureControls(BOOL enable);

    CBackgroundColorWnd m_colorWnd;
    CButton m_enablePicture;
    CButton m_transparent;
    CStatic m_fileLabel;
    CEdit m_pictureFile;
    CBitmapButton m_browse;
    CWnd m_separator;
    CStatic m_rotateLabel;
    CComboBox m_rotation;
};
