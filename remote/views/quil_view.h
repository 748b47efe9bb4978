// The base of the device views: a screen with the command bar (exit, menu, voice, wake word,
// previous and next device, the device's name, the mode indicator), the main menu with its port
// popup, and the command handler every device view ends in. The document template's own view is
// a plain CQuilView that stays hidden.
#pragma once

#include <vector>

#include "platform/classlib/ctrl_wrappers.h"
#include "platform/classlib/view.h"
#include "remote/views/bitmap_buttons.h"
#include "remote/views/screen_orientation.h"
#include "remote/views/voice_command_target.h"

class CQuilDoc;

class CButtonIteratorBase;

class CQuilView : public CView, public COrientationLayout, public CVoiceCommandTarget {
    DECLARE_DYNCREATE(CQuilView)
  public:
    CQuilView();
    ~CQuilView() override;

    // Refresh after the settings sheet closed.
    virtual void OnSettingsClosed() {}
    virtual void SetNormalMode();
    virtual void SetLearningMode();
    virtual void SetDesignMode();
    // Switches listening for the wake word off when it is on.
    virtual void StopWakeWord();

    CString GetDevicePath() override;
    void ExecuteVoiceCommand(const CString&) override {}

    void OnDraw(CDC* dc) override;
    // The view paints around its controls and panel, never over them.
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    BOOL OnCommand(WPARAM wp, LPARAM lp) override;

    void LayoutPortrait() override { PlaceControls(FALSE); }
    void LayoutLandscape() override { PlaceControls(TRUE); }
    void CreatePortrait() override { CreateControls(FALSE); }
    void CreateLandscape() override { CreateControls(TRUE); }

    CMenu& GetMainMenu() { return m_mainMenu; }
    // The name shown between the previous and next buttons.
    const CString& GetDeviceCaption() const { return m_deviceNameButton.GetCaption(); }

  protected:
    // One control of the view: where it stands in each orientation.
    struct Placement {
        CWnd* control;
        UINT id;
        POINT portrait;
        POINT landscape;
        DWORD style;
    };
    // The view's controls; device views add theirs.
    virtual std::vector<Placement> Placements();
    // Creates the controls that need more than a button (the remote view's panel host).
    virtual void CreateOtherControls(BOOL landscape) {}
    virtual void PlaceOtherControls(BOOL landscape) {}

    CQuilDoc* GetQuilDoc() const;
    // "Settings..." from every device view: switches listening for the wake word off (the
    // sheet's voice page records from the microphone and changes the samples), runs the sheet
    // modally and refreshes the view. The buttons feed the voice page (null: none).
    void RunSettings(CButtonIteratorBase* buttons);
    // Runs a command that replaces or closes this view once its handler has returned.
    void PostToMainFrame(UINT id);

    afx_msg int OnCreate(LPCREATESTRUCT cs);
    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    DECLARE_MESSAGE_MAP()

    CRotatedCaptionButton m_modeIndicator;
    CPlainBitmapButton m_exitButton;
    CPlainBitmapButton m_menuButton;
    CPlainBitmapButton m_voiceButton;
    CToggleBitmapButton m_wakeWordButton;
    CRotatedCaptionButton m_previousButton;
    CRotatedCaptionButton m_deviceNameButton;
    CRotatedCaptionButton m_nextButton;
    CMenu m_mainMenu;

  private:
    void CreateControls(BOOL landscape);
    void PlaceControls(BOOL landscape);
    void ShowMode(UINT bitmap, UINT checkedItem);
    void ChoosePort(UINT id);
    void ShowMainMenu();
    void ReplaceMenuTexts();
};
