// The view of a CCF file: the command bar of every device view, four buttons (home, the chooser
// showing the shown element's name, prior and next panel) and a host window in which the panel
// library shows the file.
#pragma once

#include "remote/views/quil_view.h"

class CQuilccfView : public CQuilView {
    DECLARE_DYNCREATE(CQuilccfView)
  public:
    CQuilccfView() = default;

    BOOL OnCommand(WPARAM wp, LPARAM lp) override;
    void OnInitialUpdate() override;
    HWND GetHostWindow() const { return m_host.GetSafeHwnd(); }
    const CString& GetChooserCaption() const { return m_chooserButton.GetCaption(); }

    // The panel library's change-device callback: the live view's chooser shows the name.
    static void OnDeviceChanged(LPCWSTR name);

  protected:
    std::vector<Placement> Placements() override;
    void CreateOtherControls(BOOL landscape) override;
    void PlaceOtherControls(BOOL landscape) override;
    // Owned by its device file, which destroys the window and then the object.
    void PostNcDestroy() override {}

    afx_msg int OnCreate(LPCREATESTRUCT cs);
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()

  private:
    CPlainBitmapButton m_homeButton;
    CRotatedCaptionButton m_chooserButton;
    CRotatedCaptionButton m_priorButton;
    CRotatedCaptionButton m_nextButton;
    CWnd m_host;
    bool m_loaded = false;
};
