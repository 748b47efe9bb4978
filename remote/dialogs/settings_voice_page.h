// The "Voice" page of the settings: records, plays and deletes the spoken samples of the
// current device's buttons and the wake word. Recording and deleting take effect at once.
#pragma once

#include <array>

#include "platform/classlib/ctrl_wrappers.h"
#include "remote/dialogs/settings_layout.h"
#include "remote/model/button_iterator.h"
#include "remote/views/base_property_page.h"
#include "remote/views/control_helpers.h"
#include "remote/views/screen_orientation.h"

inline constexpr UINT kVoicePageCaption = 32791;

class CVoicePage : public CBasePropertyPage, public COrientationLayout {
  public:
    // The buttons whose command names can be recorded; null offers only the wake word.
    explicit CVoicePage(CButtonIteratorBase* buttons);

    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wp, LPARAM lp) override;

    void LayoutPortrait() override;
    void LayoutLandscape() override;
    void CreatePortrait() override;
    void CreateLandscape() override;

  private:
    void Create(bool portrait);
    std::array<SettingsPlace, 7> Places();
    void OfferNames();
    void Record();
    void Play();
    void Delete();
    void DeleteAll();
    // Offers the name for recording again unless it is empty or another sample has it.
    void OfferAgain(const CString& name);

    CButtonIteratorBase* m_buttons;
    CControlFonts m_fonts;
    CComboBox m_names;
    CButton m_record;
    CListBox m_samples;
    CButton m_play;
    CButton m_delete;
    CButton m_deleteAll;
    CProgressCtrl m_progress;
};
