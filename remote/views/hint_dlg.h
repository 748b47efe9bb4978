// The hint window: a small pale-yellow box with one hint text, a "Don't show hints" check box and
// a close button. Each hint runs on a thread of its own, owned by the window it was opened for.
#pragma once

#include "platform/classlib/ctrl_wrappers.h"
#include "remote/views/base_dialog.h"
#include "remote/views/screen_orientation.h"

// The hint's text: shown in an edit for its line breaking and scrolling, but never the focus,
// so that it shows no caret and takes no typing.
class CHintText : public CEdit {
  protected:
    afx_msg void OnSetFocus(CWnd* previous);
    DECLARE_MESSAGE_MAP()
};

class CHintDlg : public CBaseDialog, public COrientationLayout {
  public:
    // `owner`: the window the hint belongs to (the dialog, the settings sheet or the remote), or
    // null.
    CHintDlg(const CString& text, HWND owner);

    BOOL OnInitDialog() override;
    BOOL OnCommand(WPARAM wp, LPARAM lp) override;

    void LayoutPortrait() override { Layout(FALSE); }
    void LayoutLandscape() override { Layout(TRUE); }
    void CreatePortrait() override { CreateControls(FALSE); }
    void CreateLandscape() override { CreateControls(TRUE); }

  protected:
    afx_msg void OnPaint();
    afx_msg HBRUSH OnCtlColor(CDC* dc, CWnd* control, UINT type);
    afx_msg void OnShowWindow(BOOL show, UINT status);
    afx_msg void OnActivate(UINT state, CWnd* other, BOOL minimized);
    afx_msg LRESULT OnTakeFrontBack(WPARAM, LPARAM);
    DECLARE_MESSAGE_MAP()

  private:
    void CreateControls(BOOL landscape);
    void Layout(BOOL landscape);

    HWND m_owner;
    // The owner was not shown yet when the hint came in front: its first coming in front is its
    // opening, not the user going on to it.
    BOOL m_ownerOpening = FALSE;
    CString m_text;
    CHintText m_edit;
    CButton m_dontShow;
    CBitmapButton m_close;
};
