// The window side of the application object: start-up, opening devices and hints.
#include "driver/Tarvel.h"
#include "platform/classlib/doc_template.h"
#include "platform/kernel/threads.h"
#include "platform/shell/full_screen.h"
#include "remote/app/language_table.h"
#include "remote/app/module_paths.h"
#include "remote/app/quil_app.h"
#include "remote/app/trace_log.h"
#include "remote/views/hint_dlg.h"
#include "remote/views/main_frame.h"
#include "remote/views/quil_doc.h"
#include "remote/views/quil_view.h"

namespace {

constexpr UINT kDocumentTemplateId = 128;

// The key of the hint shown last; each hint thread works on a copy of its own.
CString g_hintKey;

DWORD WINAPI HintThreadProc(LPVOID parameter) {
    CString* key = static_cast<CString*>(parameter);
    CString text = CLanguageTable::GetInstance().Lookup(*key, L"");
    delete key;
    CHintDlg dialog(text);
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
    m_started = FALSE;
    CLanguageTable::GetInstance().Load(GetModuleFolder() + L"\\ZirkRemote.lng");
    SHFullScreen(GetForegroundWindow(), SHFS_HIDETASKBAR | SHFS_HIDESIPBUTTON | SHFS_HIDESTARTICON);
    SetRegistryKey(L"Zirk");
    LoadStdProfileSettings(4);
    AddDocTemplate(new CSingleDocTemplate(kDocumentTemplateId, RUNTIME_CLASS(CQuilDoc),
                                          RUNTIME_CLASS(CMainFrame), RUNTIME_CLASS(CQuilView)));
    LoadConfiguration();
    Tarvel::GetInstance().SetPortName(GetIrPort().Left(259));
    if (GetCurrentDeviceName().IsEmpty()) {
        if (!ChooseFirstDevice() || GetCurrentDeviceName().IsEmpty())
            return FALSE;
    } else {
        OpenCurrentDevice();
    }
    if (!m_pMainWnd)
        return FALSE;
    m_pMainWnd->SetForegroundWindow();
    CTraceLog::GetInstance().Write(L"application has started");
    m_started = TRUE;
    return TRUE;
}

BOOL CQuilApp::ChooseFirstDevice() {
    // The device-selection dialog belongs here; until it exists, a set without devices cannot
    // start.
    return FALSE;
}

void CQuilApp::OpenCurrentDevice() {
    CString name = GetCurrentDeviceName();
    if (!IsSafeDeviceName(name))
        return;
    CString base = GetModuleFolder() + L"Devices\\" + name;
    if (FileExists(base + L".qdv")) {
        OpenDocumentFile(base + L".qdv");
    } else if (FileExists(base + L".ccf")) {
        OpenDocumentFile(base + L".ccf");
    } else {
        SaveAllModified();
        CloseAllDocuments(FALSE);
    }
}

void CQuilApp::SelectDevice(const CString& name) {
    m_devices.SetCurrentName(name);
    OpenCurrentDevice();
}

void CQuilApp::OpenNextDevice() {
    if (m_devices.SelectNext())
        OpenCurrentDevice();
}

void CQuilApp::OpenPreviousDevice() {
    if (m_devices.SelectPrevious())
        OpenCurrentDevice();
}

void CQuilApp::ShowHint(const CString& key) {
    if (!GetShowHints())
        return;
    g_hintKey = key;
    auto* copy = new CString(key);
    HANDLE thread = ::CreateThread(nullptr, 0, HintThreadProc, copy, 0, nullptr);
    if (thread)
        CloseHandle(thread);
    else
        delete copy;
}
