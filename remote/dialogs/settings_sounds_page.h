// The "Main" page of the settings: the click sound of the current device and the hint switch.
#pragma once

#include <array>

#include "platform/classlib/ctrl_wrappers.h"
#include "remote/dialogs/settings_layout.h"
#include "remote/views/base_property_page.h"
#include "remote/views/screen_orientation.h"

inline constexpr UINT kMainPageCaption = 32792;

class CSoundsPage : public CBasePropertyPage, public COrientationLayout {
  public:
    CSoundsPage();

    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wp, LPARAM lp) override;
    // Writes the controls to the device entry and the application before the base class handles
    // OK.
    void OnOK() override;

    void LayoutPortrait() override;
    void LayoutLandscape() override;
    void CreatePortrait() override;
    void CreateLandscape() override;

  private:
    void Create(bool portrait);
    // The rows stand in the order of the indexes 0 to 4 used by Create.
    std::array<SettingsPlace, 5> Places();
    // Covers the file label, path box and browse button; the two check boxes stay enabled.
    void EnableFileControls(BOOL enable);

    CButton m_enableSounds;
    CStatic m_fileLabel;
    CEdit m_soundFile;
    CBitmapButton m_browse;
    CButton m_showHints;
};
