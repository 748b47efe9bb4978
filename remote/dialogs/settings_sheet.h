// The modal sheet "Settings" with its three pages. Each page stores what it shows when the
// sheet's OK is pressed (the class library gives OK to every page that was opened, once); a page
// never opened stores nothing.
#pragma once

#include "platform/classlib/ctrl_wrappers.h"
#include "platform/classlib/property_sheet.h"
#include "remote/dialogs/settings_sounds_page.h"
#include "remote/dialogs/settings_view_page.h"
#include "remote/dialogs/settings_voice_page.h"

class CSettingsSheet : public CPropertySheet {
  public:
    // `buttons` walks the shown device's buttons for the voice page; null from the CCF view.
    explicit CSettingsSheet(CButtonIteratorBase* buttons);
    // The pages are members: they leave the sheet before they go, ahead of the base's cleanup.
    ~CSettingsSheet() override;

    BOOL OnInitDialog() override;

  private:
    CCeCommandBar m_commandBar;
    CSoundsPage m_soundsPage;
    CBackgroundPage m_backgroundPage;
    CVoicePage m_voicePage;
};
