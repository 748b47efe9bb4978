// The hint window: a small pale-yellow box with one hint text, a "Don't show hints" check box and
// a close button. Each hint runs on a thread of its own, owned by the window it was opened for.
#pragma once

#include <cstdint>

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

// A hint lies above the window it belongs to without taking the front from it: that window keeps
// its title, its "ok" and every tap begun on it, and may come in front as often as it likes. The
// hint takes the front only when the user taps it. It ends when closed, when its window goes, or
// when the user goes on to another window or a menu; whatever order the threads take, the hint
// judges from the windows' events as they come, not from which of them came in front first.
class CHintDlg : public CBaseDialog, public COrientationLayout {
  public:
    // `owner`: the window the hint belongs to (the dialog, the settings sheet or the remote), or
    // null; `ownerInFront`: whether that window was in front when the hint was asked for (a
    // dialog that is still opening is not); `turn`: the hint's place among the hints asked for.
    CHintDlg(const CString& text, HWND owner, BOOL ownerInFront, uint64_t turn);
    ~CHintDlg() override;

    // The turn of a hint asked for now: one hint at a time, a later one takes the place of the
    // hints asked for before it, whichever thread shows first.
    static uint64_t TakeTurn();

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
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()

  private:
    static void CALLBACK OnWindowEvent(HWINEVENTHOOK hook, DWORD event, HWND hwnd, LONG object,
                                       LONG child, DWORD thread, DWORD time);
    // Whether the event leaves the hint without a window to lie over.
    BOOL Outlived(DWORD event, HWND hwnd);
    void WatchWindows();
    void StopWatching();
    void CreateControls(BOOL landscape);
    void Layout(BOOL landscape);

    HWND m_owner;
    const uint64_t m_turn;
    // Once its window has been in front, any other window in front is the user going on.
    BOOL m_ownerHasBeenInFront;
    HWINEVENTHOOK m_frontEvents = nullptr;
    HWINEVENTHOOK m_windowEvents = nullptr;
    CString m_text;
    CHintText m_edit;
    CButton m_dontShow;
    CBitmapButton m_close;
};
