#include "remote/app/quil_app.h"

#include "driver/Tarvel.h"
#include "platform/classlib/archive.h"
#include "platform/classlib/file.h"
#include "remote/app/damage_messages.h"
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

void CQuilApp::LoadConfiguration() {
    CString path = ConfigurationPath();
    RestoreInterruptedReplace(path);
    m_configurationUnkept = FALSE;
    {
        CFile file;
        if (!file.Open(path, CFile::modeRead | CFile::shareDenyWrite))
            return;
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

void CQuilApp::SaveConfiguration() {
    if (!m_configurationUnkept && StoreToFile(m_devices, ConfigurationPath()))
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
