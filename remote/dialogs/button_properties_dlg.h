// "Button properties": a working copy of one button (command name, colour, label, infrared codes)
// that OK writes back. Codes are read from the appliance's own remote one after another, with
// pauses where no signal comes while "Create macros" is checked, or taken from a button of
// another device file by its command name.
#pragma once

#include "platform/classlib/ctrl_wrappers.h"
#include "remote/dialogs/button_preview.h"
#include "remote/dialogs/dialog_support.h"
#include "remote/model/button_layout.h"
#include "remote/model/button_model.h"
#include "remote/model/button_visitor.h"
#include "remote/views/base_dialog.h"
#include "remote/views/bitmap_buttons.h"
#include "remote/views/control_helpers.h"
#include "remote/views/screen_orientation.h"

class CButtonPropertiesDlg : public CBaseDialog, public COrientationLayout, public CButtonVisitor {
  public:
    enum : UINT {
        kCommandNameId = 1000,
        kColorId = 1001,
        kLabelId = 1002,
        kLearnId = 1003,
        kMacrosId = 1004,
        kFromFileId = 1005,
        kReadId = 1006,
        kFileNameId = 1007,
        kBrowseId = 1008,
        kCodeNamesId = 1009,
        kResetId = 1010,
    };

    // The target may be null: OK then changes nothing.
    explicit CButtonPropertiesDlg(CButtonModel* target);
    ~CButtonPropertiesDlg() override;

    BOOL OnInitDialog() override;
    void LayoutPortrait() override;
    void LayoutLandscape() override;
    void CreatePortrait() override;
    void CreateLandscape() override;
    void VisitButton(CButtonModel* button) override;

    // The buttons of the last file chosen with "Select from file:", kept for the program's life.
    static CButtonLayout& SourceLayout();

  protected:
    BOOL OnCommand(WPARAM wp, LPARAM lp) override;
    void OnOK() override;

  private:
    std::vector<CControlPlace> Places();
    void CreateControls(ScreenOrientation orientation);
    void Layout(ScreenOrientation orientation);
    void RefreshPreview();
    void OnColor();
    void OnLabel();
    void OnSource(BOOL learn);
    void OnRead();
    void OnBrowse();
    void OnReset();
    void EnableLearning();
    void SetReadText(int nextCode);

    CButtonModel* m_target;
    CButtonModel m_work;
    BOOL m_learnSelected = TRUE;
    CControlFonts m_fonts;
    CStatic m_commandLabel;
    CEdit m_commandName;
    CButton m_color;
    CButton m_label;
    CButtonPreview m_preview;
    CButton m_group;
    CButton m_learn;
    CButton m_macros;
    CButton m_fromFile;
    CButton m_read;
    CStatic m_fileLabel;
    CEdit m_fileName;
    CPlainBitmapButton m_browse;
    CStatic m_codeLabel;
    CComboBox m_codeNames;
    CButton m_reset;
    CButton m_ok;
    CButton m_cancel;
};
