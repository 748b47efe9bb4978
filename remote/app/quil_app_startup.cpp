// The window side of the application object: start-up, opening devices and hints.
#include "driver/Tarvel.h"
#include "platform/classlib/doc_template.h"
#include "platform/kernel/threads.h"
#include "platform/shell/full_screen.h"
#include "remote/app/language_table.h"
#include "remote/app/module_paths.h"
#include "remote/app/quil_app.h"
#include "remote/app/trace_log.h"
#include "remote/dialogs/device_files.h"
#include "remote/dialogs/program_panel_dialogs.h"
#include "remote/dialogs/select_device_dlg.h"
#include "remote/model/replacing_file.h"
#include "remote/views/hint_dlg.h"
#include "remote/views/hint_hold.h"
#include "remote/views/main_frame.h"
#include "remote/views/quil_doc.h"
#include "remote/views/quil_view.h"
#include "remote/voice/voice_command_set.h"

namespace {

constexpr UINT kDocumentTemplateId = 128;

// The key of the hint shown last; each hint thread works on a copy of its own.
CString g_hintKey;

// What a hint's thread is given: its key, the window it belongs to, whether that window was in
// front when the hint was asked for, and its turn among the hints asked for.
struct HintStart {
    CString key;
    HWND owner;
    BOOL ownerInFront;
    uint64_t turn;
};

DWORD WINAPI HintThreadProc(LPVOID parameter) {
    // The queue first, so that the quit the program's end sends finds it at once.
    MSG peeked;
    ::PeekMessageW(&peeked, nullptr, 0, 0, PM_NOREMOVE);
    DelayHintStartForTest();
    auto* start = static_cast<HintStart*>(parameter);
    CString text = CLanguageTable::GetInstance().Lookup(start->key, L"");
    const HWND owner = start->owner;
    const BOOL ownerInFront = start->ownerInFront;
    const uint64_t turn = start->turn;
    delete start;
    CHintDlg dialog(text, owner, ownerInFront, turn);
    dialog.InitTemplateWithStyle(0x80800000, nullptr);
    dialog.DoModal();
    return 0;
}

} // namespace

CMainFrame* GetMainFrame() {
    CWnd* main = AfxGetMainWnd();
    return main && main->IsKindOf(RUNTIME_CLASS(CMainFrame)) ? static_cast<CMainFrame*>(main)
                                                             : nullptr;
}

CWnd* GetMainWindow() {
    return AfxGetMainWnd();
}

BOOL CQuilApp::InitInstance() {
    m_ending = FALSE;
    m_started = FALSE;
    m_noDeviceChosen = FALSE;
    LoadLanguageFile();
    SHFullScreen(GetForegroundWindow(), SHFS_HIDETASKBAR | SHFS_HIDESIPBUTTON | SHFS_HIDESTARTICON);
    SetRegistryKey(L"Zirk");
    LoadStdProfileSettings(4);
    SetPanelDialogs(&ProgramPanelDialogs());
    AddDocTemplate(new CSingleDocTemplate(kDocumentTemplateId, RUNTIME_CLASS(CQuilDoc),
                                          RUNTIME_CLASS(CMainFrame), RUNTIME_CLASS(CQuilView)));
    LoadConfiguration();
    Tarvel::GetInstance().SetPortName(GetIrPort().Left(259));
    if (GetCurrentDeviceName().IsEmpty()) {
        if (!RunSelectDevice() || GetCurrentDeviceName().IsEmpty()) {
            m_noDeviceChosen = TRUE;
            return FALSE;
        }
    } else {
        OpenCurrentDevice();
    }
    // A current device whose file is gone or damaged must not keep the program from starting:
    // the user chooses again, as on a first start.
    if (!ChooseUntilShown()) {
        m_noDeviceChosen = TRUE;
        return FALSE;
    }
    if (!m_pMainWnd)
        return FALSE;
    m_pMainWnd->SetForegroundWindow();
    CTraceLog::GetInstance().Write(L"application has started");
    m_started = TRUE;
    return TRUE;
}

BOOL CQuilApp::RunSelectDevice() {
    CSelectDeviceDlg dialog;
    dialog.InitTemplate(nullptr);
    return dialog.DoModal() == IDOK;
}

BOOL CQuilApp::IsDeviceShown() const {
    CMainFrame* frame = GetMainFrame();
    CDocument* doc = frame ? frame->GetActiveDocument() : nullptr;
    if (!doc || !doc->IsKindOf(RUNTIME_CLASS(CQuilDoc)))
        return FALSE;
    auto* quilDoc = static_cast<CQuilDoc*>(doc);
    return quilDoc->GetDeviceFile() && !quilDoc->IsDeviceDeleted();
}

void CQuilApp::TellCurrentCannotBeOpened() {
    CString name = GetCurrentDeviceName();
    if (name.IsEmpty())
        return;
    CString text = CLanguageTable::GetInstance().Lookup(L"WAR_24", L"This device can't be opened:");
    CMainFrame* frame = GetMainFrame();
    ::MessageBoxW(frame ? frame->GetSafeHwnd() : nullptr, text + L"\n" + name, nullptr,
                  MB_OK | MB_ICONEXCLAMATION);
}

BOOL CQuilApp::IsCurrentDeviceShown() {
    if (!IsDeviceShown())
        return FALSE;
    const CString& shown = static_cast<CQuilDoc*>(GetMainFrame()->GetActiveDocument())->GetPath();
    CString base = CurrentDeviceBase();
    return shown.CompareNoCase(base + L".qdv") == 0 || shown.CompareNoCase(base + L".ccf") == 0;
}

BOOL CQuilApp::ChooseUntilShown() {
    while (!IsDeviceShown()) {
        TellCurrentCannotBeOpened();
        if (!RunSelectDevice())
            return FALSE;
        if (!m_pMainWnd && GetCurrentDeviceName().IsEmpty())
            return FALSE;
    }
    return TRUE;
}

void CQuilApp::LeaveDeletedDevice() {
    if (!GetMainFrame() || IsDeviceShown())
        return;
    if (!GetCurrentDeviceName().IsEmpty())
        OpenDeviceFile();
    if (!ChooseUntilShown()) {
        SaveAllModified();
        CloseAllDocuments(FALSE);
    }
}

BOOL CQuilApp::OpenDeviceFile() {
    CString name = GetCurrentDeviceName();
    if (!IsSafeDeviceName(name))
        return FALSE;
    CString base = GetModuleFolder() + L"Devices\\" + name;
    // A save of this device that stopped half-way left its file under another name.
    RestoreInterruptedReplace(base + L".qdv");
    for (LPCTSTR extension : {L".qdv", L".ccf"}) {
        if (FileExists(base + extension))
            return OpenDocumentFile(base + extension) != nullptr && IsDeviceShown();
    }
    return FALSE;
}

CString CQuilApp::CurrentDeviceBase() {
    return GetModuleFolder() + L"Devices\\" + GetCurrentDeviceName();
}

BOOL CQuilApp::CurrentDeviceHasFile() {
    CString base = CurrentDeviceBase();
    return FileExists(base + L".qdv") || FileExists(base + L".ccf");
}

BOOL CQuilApp::OpenCurrentDevice() {
    if (OpenDeviceFile())
        return TRUE;
    if (IsSafeDeviceName(GetCurrentDeviceName()) && !CurrentDeviceHasFile()) {
        SaveAllModified();
        CloseAllDocuments(FALSE);
    }
    return FALSE;
}

CString CQuilApp::ShownDeviceName() const {
    if (!IsDeviceShown())
        return CString();
    const CString& path = static_cast<CQuilDoc*>(GetMainFrame()->GetActiveDocument())->GetPath();
    return DeviceNameOfFile(path.Mid(path.ReverseFind(L'\\') + 1));
}

BOOL CQuilApp::RefuseUnshowableDevice() {
    if (!IsDeviceShown() || !IsSafeDeviceName(GetCurrentDeviceName()) || !CurrentDeviceHasFile())
        return FALSE;
    TellCurrentCannotBeOpened();
    m_devices.SetCurrentName(ShownDeviceName());
    return TRUE;
}

void CQuilApp::SelectDevice(const CString& name) {
    m_devices.SetCurrentName(name);
    if (!OpenCurrentDevice())
        RefuseUnshowableDevice();
}

void CQuilApp::OpenSwitchedDevice(const CString& left) {
    if (OpenDeviceFile() || RefuseUnshowableDevice())
        return;
    // Without a file the user is told and chooses; the device shown so far stays until another
    // is shown, and cancelling keeps it, current again.
    while (GetMainFrame() && !IsCurrentDeviceShown()) {
        TellCurrentCannotBeOpened();
        if (!RunSelectDevice()) {
            m_devices.SetCurrentName(left);
            break;
        }
    }
    // The dialog may have deleted the file of the device shown.
    LeaveDeletedDevice();
}

void CQuilApp::OpenNextDevice() {
    CString left = GetCurrentDeviceName();
    if (m_devices.SelectNext())
        OpenSwitchedDevice(left);
}

void CQuilApp::OpenPreviousDevice() {
    CString left = GetCurrentDeviceName();
    if (m_devices.SelectPrevious())
        OpenSwitchedDevice(left);
}

DWORD CQuilApp::ShowHint(const CString& key, CWnd* owner) {
    if (!GetShowHints() || m_ending)
        return 0;
    g_hintKey = key;
    // Without a window named, the hint belongs to the one in front.
    const HWND front = ::GetForegroundWindow();
    const HWND window = owner ? owner->GetSafeHwnd() : front;
    auto* start = new HintStart{key, window, window && window == front, CHintDlg::TakeTurn()};
    DWORD id = 0;
    HANDLE thread = ::CreateThread(nullptr, 0, HintThreadProc, start, 0, &id);
    if (!thread) {
        delete start;
        return 0;
    }
    m_hints.Add(thread, id);
    return id;
}

void CQuilApp::EndThreads() {
    m_ending = TRUE;
    CVoiceCommandSet::GetInstance().StopListening();
    m_hints.EndAll();
    // A quit that ended the message loop left the main window standing: it goes with the
    // program, its view and controls with it.
    if (m_pMainWnd && m_pMainWnd->GetSafeHwnd())
        m_pMainWnd->DestroyWindow();
}
