// The view of a remote device: the command bar of every device view, the panel of the device's
// buttons, and two toggles (main or function panel, sounds on or off).
#pragma once

#include "remote/model/button_layout.h"
#include "remote/views/panel_host_wnd.h"
#include "remote/views/quil_view.h"

class CQuilRemoteView : public CQuilView {
    DECLARE_DYNAMIC(CQuilRemoteView)
  public:
    explicit CQuilRemoteView(CButtonLayout& layout);

    void OnSettingsClosed() override;
    void SetNormalMode() override;
    void SetLearningMode() override;
    void SetDesignMode() override;
    BOOL OnCommand(WPARAM wp, LPARAM lp) override;
    void ExecuteVoiceCommand(const CString& name) override { m_panelHost.PressByName(name); }
    // The panel holds the device's hardware keys exactly while the remote is in front: while
    // the frame is active and this is its view.
    void OnActivateFrame(UINT state, CFrameWnd* frame) override;
    void OnActivateView(BOOL activate, CView* activated, CView* deactivated) override;
    CPanelHostWnd& GetPanelHost() { return m_panelHost; }

  protected:
    std::vector<Placement> Placements() override;
    void CreateOtherControls(BOOL landscape) override;
    void PlaceOtherControls(BOOL landscape) override;
    // Owned by its device file, which destroys the window and then the object.
    void PostNcDestroy() override {}

    afx_msg int OnCreate(LPCREATESTRUCT cs);
    DECLARE_MESSAGE_MAP()

  private:
    // After a mode change: the bars stay hidden under the hint that follows.
    void AfterModeChange(LPCWSTR hintKey);
    // Passes the remote's activation on to the panel (through its host).
    void ActivatePanel(BOOL active);
    BOOL IsFrameActive() const;

    CButtonLayout& m_layout;
    CToggleBitmapButton m_panelToggle;
    CToggleBitmapButton m_soundToggle;
    CPanelHostWnd m_panelHost;
};
