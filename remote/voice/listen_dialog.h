// "Listening ...": the small modal window of one voice command. Its worker records three
// seconds, recognises them (the progress bar follows the recording), waits a second and ends
// the dialog; the caller then executes what was recognised.
#pragma once

#include "platform/classlib/ctrl_wrappers.h"
#include "remote/views/base_dialog.h"
#include "remote/views/screen_orientation.h"
#include "remote/views/voice_command_target.h"

class CListenDlg : public CBaseDialog, public COrientationLayout {
  public:
    CListenDlg() = default;
    // Stops the worker and waits for it, when the dialog's window has not done so already (one
    // that never opened): the worker may still be giving the foreground back.
    ~CListenDlg() override;
    CListenDlg(const CListenDlg&) = delete;
    CListenDlg& operator=(const CListenDlg&) = delete;

    BOOL OnInitDialog() override;
    void LayoutPortrait() override;
    void LayoutLandscape() override;
    void CreatePortrait() override;
    void CreateLandscape() override;

  protected:
    // The worker sets the progress bar while it records: it is stopped, and waited for, before
    // the bar's window goes with the dialog's.
    afx_msg void OnDestroy();
    DECLARE_MESSAGE_MAP()

  private:
    static DWORD ListenThreadProc(LPVOID dialog);
    static void ListenProgress(int percent);
    void CreateControls();
    // Sets the stop and waits for the worker, serving what it sends meanwhile; then it is no more.
    void StopWorker();

    CStatic m_text;
    CProgressCtrl m_progress;
    HWND m_previousForeground = nullptr;
    HANDLE m_worker = nullptr;
    // Set when the dialog has ended, whoever ended it: the worker's recording and its pause end
    // at once (manual reset).
    HANDLE m_stop = nullptr;
};

// The voice step of a view: a running wake-word listener pauses, the listening dialog runs
// modally on the calling thread, the recognised command goes to the target, and the listener
// resumes.
void RunVoiceStep(CVoiceCommandTarget* target);

// For tests: called on the worker each time it is about to set the progress bar, with the bar's
// window as the worker sees it. The call may wait, holding the worker there.
void SetListenProgressObserverForTest(void (*observer)(HWND progress));
