#include "remote/app/quil_app.h"

#include "driver/Tarvel.h"
#include "platform/classlib/archive.h"
#include "platform/classlib/file.h"
#include "platform/host/end_asked.h"
#include "platform/kernel/files.h"
#include "remote/app/damage_messages.h"
#include "remote/app/first_run.h"
#include "remote/app/language_table.h"
#include "remote/app/module_paths.h"
#include "remote/app/trace_log.h"
#include "remote/model/damaged_copy.h"
#include "remote/model/replacing_file.h"
#include "remote/views/hint_hold.h"

namespace {

CQuilApp* g_application = nullptr;

void Tell(const CString& text) {
    CWnd* main = GetMainWindow();
    ::MessageBoxW(main ? main->GetSafeHwnd() : nullptr, text, nullptr, MB_OK | MB_ICONEXCLAMATION);
}

} // namespace

CQuilApp* GetQuilApp() {
    return g_application;
}

BOOL HasProgramEndBegun() {
    // The front end was asked (a close, a signal, the display lost) before its quit reaches the
    // program's thread.
    if (handheld::host::program_end_asked())
        return TRUE;
    if (g_application && g_application->IsEnding())
        return TRUE;
    MSG quit;
    return ::PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_NOREMOVE);
}

CQuilApp::CQuilApp() : CWinApp(L"ZirkRemote"), m_configFileName(L"ZirkRemote.cfg") {
    g_application = this;
}

CQuilApp::~CQuilApp() {
    if (g_application == this)
        g_application = nullptr;
}

CString CQuilApp::ConfigurationPath() const {
    return GetModuleFolder() + m_configFileName;
}

void CQuilApp::LoadLanguageFile() {
    CString kept = UpdateLanguageFile();
    CLanguageTable::GetInstance().Load(GetModuleFolder() + L"\\ZirkRemote.lng");
    if (!kept.IsEmpty())
        Tell(DamagedFileMessage(L"WAR_30", L"The language file was replaced by the program's own:",
                                L"ZirkRemote.lng", kept));
}

void CQuilApp::LoadConfiguration() {
    CString path = ConfigurationPath();
    RestoreInterruptedReplace(path);
    m_configurationUnkept = FALSE;
    {
        CFile file;
        if (!file.Open(path, CFile::modeRead | CFile::shareDenyWrite)) {
            RefuseUnopenableConfiguration(path);
            return;
        }
        CArchive ar(&file, CArchive::load, 4096);
        m_devices.Serialize(ar);
    }
    if (!m_devices.IsReadInPart())
        return;
    // The settings that could not be read stay in the kept copy; the program goes on with the
    // rest, and the file is written whole at the end.
    CString kept = KeepDamagedCopy(path);
    m_configurationUnkept = kept.IsEmpty();
    Tell(DamagedFileMessage(L"WAR_29", L"Only part of the settings could be read:",
                            m_configFileName, kept));
}

void CQuilApp::RefuseUnopenableConfiguration(const CString& path) {
    DWORD attributes = GetFileAttributesW(path);
    if (attributes == INVALID_FILE_ATTRIBUTES)
        return; // none yet: the devices are chosen as on a first start
    // What stands there may hold the user's settings, or is no file at all: it is never written
    // over, and the program runs on with the devices chosen now.
    m_configurationUnkept = TRUE;
    const CLanguageTable& texts = CLanguageTable::GetInstance();
    if (attributes & FILE_ATTRIBUTE_DIRECTORY) {
        Tell(CString(texts.Lookup(L"WAR_31", L"The settings can't be read:")) + L"\n" +
             m_configFileName + L"\n" +
             texts.Lookup(L"WAR_32", L"A folder stands in its place: changes to the settings "
                                     L"are not saved."));
        return;
    }
    // No copy of it was tried: it is left as it is.
    Tell(CString(texts.Lookup(L"WAR_31", L"The settings can't be read:")) + L"\n" +
         m_configFileName + L"\n" +
         texts.Lookup(L"WAR_33", L"Its file can't be read: changes to the settings are not "
                                 L"saved."));
}

void CQuilApp::SaveConfiguration() {
    // A configuration that must not be written over was told at start-up, with its changes
    // not being saved.
    if (m_configurationUnkept)
        return;
    if (StoreToFile(m_devices, ConfigurationPath()))
        return;
    Tell(CLanguageTable::GetInstance().Lookup(L"WAR_26",
                                              L"The configuration file can't be written."));
}

int CQuilApp::ExitInstance() {
    NoteProgramEndBegun();
    EndThreads();
    SaveConfiguration();
    CLanguageTable::ReleaseInstance();
    CTraceLog::GetInstance().Write(L"application has finished");
    return CWinApp::ExitInstance();
}

void CQuilApp::SetIrPort(const CString& name) {
    m_devices.SetIrPort(name);
    // The driver's name field holds 259 units and its copy is not bounded.
    CString bounded = name.Left(259);
    Tarvel::GetInstance().SetPortName(bounded);
}

BOOL IsSafeDeviceName(const CString& name) {
    if (name.IsEmpty() || name == L"." || name == L"..")
        return FALSE;
    return name.FindOneOf(L"\\/:") < 0;
}
