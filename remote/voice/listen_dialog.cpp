#include "remote/voice/listen_dialog.h"

#include <atomic>

#include "platform/controls/progress_trackbar.h"
#include "platform/kernel/threads.h"
#include "remote/app/language_table.h"
#include "remote/app/quil_app.h"
#include "remote/views/full_screen_frame.h"
#include "remote/views/voice_press_hold.h"
#include "remote/voice/thread_wait.h"
#include "remote/voice/voice_command_set.h"

namespace {

constexpr UINT kProgressId = 1000;
constexpr RECT kTextRect{10, 10, 110, 30};
constexpr RECT kProgressRect{10, 30, 110, 50};
constexpr POINT kPortraitPlace{60, 130};
constexpr POINT kLandscapePlace{100, 90};
constexpr SIZE kDialogSize{120, 60};
constexpr DWORD kShowResultMs = 1000;

// The progress bar that the recognition drives; set only while a dialog's worker records.
std::atomic<CProgressCtrl*> g_progress = nullptr;

std::atomic<void (*)(HWND)> g_progressObserver = nullptr;

} // namespace

BEGIN_MESSAGE_MAP(CListenDlg, CBaseDialog)
ON_WM_DESTROY()
END_MESSAGE_MAP()

CListenDlg::~CListenDlg() {
    StopWorker();
    if (m_stop)
        CloseHandle(m_stop);
}

void CListenDlg::OnDestroy() {
    // The dialog's window goes before its controls': the bar is still there for the worker's
    // last setting, which this thread serves while it waits.
    StopWorker();
    CBaseDialog::OnDestroy();
}

void CListenDlg::StopWorker() {
    if (m_stop)
        SetEvent(m_stop);
    if (m_worker) {
        WaitForThreadServingSends(m_worker);
        CloseHandle(m_worker);
        m_worker = nullptr;
    }
    g_progress = nullptr;
}

void CListenDlg::CreateControls() {
    const CString text = CLanguageTable::GetInstance().Lookup(L"DLG_13", L"Listening ...");
    m_text.Create(text, WS_CHILD | WS_VISIBLE, kTextRect, this);
    m_progress.Create(WS_CHILD | WS_VISIBLE | WS_BORDER, kProgressRect, this, kProgressId);
}

void CListenDlg::CreatePortrait() {
    CreateControls();
    LayoutPortrait();
}

void CListenDlg::CreateLandscape() {
    CreateControls();
    LayoutLandscape();
}

void CListenDlg::LayoutPortrait() {
    MoveWindow(kPortraitPlace.x, kPortraitPlace.y, kDialogSize.cx, kDialogSize.cy);
}

void CListenDlg::LayoutLandscape() {
    MoveWindow(kLandscapePlace.x, kLandscapePlace.y, kDialogSize.cx, kDialogSize.cy);
}

BOOL CListenDlg::OnInitDialog() {
    CBaseDialog::OnInitDialog();
    ApplyLayout();
    HideEmptyCommandBar();
    m_progress.SetRange(0, 100);
    g_progress = &m_progress;
    m_previousForeground = ::GetForegroundWindow();
    m_stop = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    if (m_stop)
        m_worker = CreateThread(nullptr, 0, ListenThreadProc, this, 0, nullptr);
    if (!m_worker)
        EndDialog(0); // without a worker nobody would end it
    SetForegroundWindow();
    return TRUE;
}

DWORD CListenDlg::ListenThreadProc(LPVOID dialog) {
    auto* self = static_cast<CListenDlg*>(dialog);
    CVoiceCommandSet::GetInstance().Recognize(ListenProgress, self->m_stop);
    const bool stopped = WaitForSingleObject(self->m_stop, kShowResultMs) == WAIT_OBJECT_0;
    g_progress = nullptr;
    // Closed meanwhile: the dialog is gone, and the foreground is no longer the worker's to give.
    if (stopped)
        return 0;
    const HWND previous = self->m_previousForeground;
    self->EndDialog(0);
    if (previous)
        ::SetForegroundWindow(previous);
    return 0;
}

void CListenDlg::ListenProgress(int percent) {
    CProgressCtrl* progress = g_progress.load();
    if (!progress)
        return;
    if (auto observer = g_progressObserver.load())
        observer(progress->GetSafeHwnd());
    progress->SetPos(static_cast<signed char>(percent));
}

void RunVoiceStep(CVoiceCommandTarget* target) {
    CVoiceCommandSet& set = CVoiceCommandSet::GetInstance();
    const bool paused = set.PauseListening();
    // The window opens over the program's own full-screen frame: the shell's bars stay hidden
    // behind it. A main window of another kind is left alone.
    CWnd* main = GetMainWindow();
    if (main && main->IsKindOf(RUNTIME_CLASS(CFullScreenFrame)))
        static_cast<CFullScreenFrame*>(main)->KeepBarsHidden();
    {
        CListenDlg dialog;
        dialog.InitTemplateWithStyle(WS_POPUP | WS_BORDER, nullptr);
        dialog.DoModal();
    }
    PassVoicePressStepForTest(VoicePressStep::afterListening);
    // A match reached as the program's end closed the dialog presses no button: in "Learning
    // mode" the press would learn.
    if (!HasProgramEndBegun())
        set.Execute(target);
    if (paused)
        set.ResumeListening();
}

void SetListenProgressObserverForTest(void (*observer)(HWND progress)) {
    g_progressObserver = observer;
}
