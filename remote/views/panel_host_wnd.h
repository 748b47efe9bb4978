// The child window of the remote view that owns the panel: it keeps the panel's size right for
// the orientation, re-creates it to switch between the main and the function panel, and forwards
// the view's mode changes.
#pragma once

#include <memory>

#include "remote/views/remote_panel_view.h"

class CPanelHostWnd : public CWnd, public COrientationLayout {
  public:
    explicit CPanelHostWnd(CButtonLayout* layout);
    ~CPanelHostWnd() override;

    virtual void ReloadBackground();
    virtual void SetNormalMode();
    virtual void SetLearningMode();
    virtual void SetDesignMode();

    // Replaces the panel by one of that kind; design mode is kept, learning mode is not.
    void CreatePanelView(LONG kind);
    void PressByName(const CString& name);
    CRemotePanelView* GetPanel() const { return m_panel.get(); }

    void LayoutPortrait() override;
    void LayoutLandscape() override;
    void CreatePortrait() override;
    void CreateLandscape() override;

  protected:
    afx_msg int OnCreate(LPCREATESTRUCT cs);
    // The remote's activation reaches the panel through its host, so that the panel holds its
    // hot keys exactly while the remote is active.
    afx_msg void OnActivate(UINT state, CWnd* other, BOOL minimized);
    DECLARE_MESSAGE_MAP()

  private:
    void UseRect(ScreenOrientation orientation, bool movePanel);

    CButtonLayout* m_layout;
    std::unique_ptr<CRemotePanelView> m_panel;
};
