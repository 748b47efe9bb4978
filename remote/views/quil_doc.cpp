#include "remote/views/quil_doc.h"

#include "remote/voice/voice_command_set.h"

#include "platform/classlib/file.h"
#include "platform/kernel/files.h"
#include "remote/app/damage_messages.h"
#include "remote/app/language_table.h"
#include "remote/app/quil_app.h"
#include "remote/model/damaged_copy.h"
#include "remote/model/replacing_file.h"
#include "remote/views/main_frame.h"
#include "remote/views/quil_view.h"

IMPLEMENT_DYNCREATE(CQuilDoc, CDocument)

namespace {

void Tell(const CString& text) {
    CMainFrame* frame = GetMainFrame();
    ::MessageBoxW(frame ? frame->GetSafeHwnd() : nullptr, text, nullptr,
                  MB_OK | MB_ICONEXCLAMATION);
}

CString FileNameOfPath(const CString& path) {
    return path.Mid(path.ReverseFind(L'\\') + 1);
}

// The name of the device a file holds: its file name without folder and ending.
CString DeviceNameOfPath(const CString& path) {
    CString name = FileNameOfPath(path);
    int dot = name.ReverseFind(L'.');
    return dot > 0 ? name.Left(dot) : name;
}

} // namespace

CQuilDoc::~CQuilDoc() {
    // The device file's view leaves the view list as it goes; the document is already going.
    m_bAutoDelete = FALSE;
    SaveDevice(m_deviceFile);
    delete m_deviceFile;
}

void CQuilDoc::Serialize(CArchive& ar) {
    if (ar.IsLoading() && ar.GetFile())
        m_path = ar.GetFile()->GetFilePath();
    if (m_deviceFile)
        m_deviceFile->Serialize(ar);
}

void CQuilDoc::SaveDevice(CDeviceFile* deviceFile) {
    if (!deviceFile || !deviceFile->IsWritable() || m_deviceDeleted || m_closed)
        return;
    if (!m_saveRequested && !deviceFile->IsModified())
        return;
    if (m_damagedFileUnkept || !StoreToFile(*deviceFile, m_path))
        Tell(CLanguageTable::GetInstance().Lookup(L"WAR_22", L"The device file can't be written."));
}

void CQuilDoc::OnCloseDocument() {
    SaveDevice(m_deviceFile);
    // Whatever the save's outcome, the document's end does not try it again.
    m_closed = TRUE;
    CDocument::OnCloseDocument();
}

BOOL CQuilDoc::ForgetDeletedFile(const CString& path) {
    if (!m_deviceFile || m_path.IsEmpty() || m_path.CompareNoCase(path) != 0)
        return FALSE;
    m_deviceDeleted = TRUE;
    return TRUE;
}

void CQuilDoc::KeepDamagedDevice(CDeviceFile* deviceFile) {
    m_damagedFileUnkept = FALSE;
    if (!deviceFile->IsReadInPart())
        return;
    CString kept = KeepDamagedCopy(m_path);
    m_damagedFileUnkept = kept.IsEmpty();
    // With its bytes kept, the device is written whole when it is left, so that the damage is
    // found, kept and told once.
    if (!m_damagedFileUnkept)
        m_saveRequested = TRUE;
    Tell(DamagedFileMessage(L"WAR_25", L"Only part of this device could be read:",
                            DeviceNameOfPath(m_path), kept));
}

BOOL CQuilDoc::OpenFailed(CDeviceFile* failed, CDeviceFile* previous, const CString& previousPath) {
    delete failed;
    m_deviceFile = previous;
    m_path = previousPath;
    return FALSE;
}

BOOL CQuilDoc::OnOpenDocument(LPCTSTR path) {
    CDeviceFile* previous = m_deviceFile;
    CString previousPath = m_path;
    SaveDevice(previous);
    CDeviceFile* next = CDeviceFile::Create(path);
    if (!next)
        return FALSE;
    m_deviceFile = next;
    if (!CDocument::OnOpenDocument(path))
        return OpenFailed(next, previous, previousPath);
    if (!next->IsShowable())
        return OpenFailed(next, previous, previousPath);
    next->CreateView();
    CQuilView* view = next->GetView();
    if (!view)
        return OpenFailed(next, previous, previousPath);
    POSITION pos = GetFirstViewPosition();
    if (CView* first = pos ? GetNextView(pos) : nullptr)
        first->ShowWindow(SW_HIDE);
    AddView(view);
    CVoiceCommandSet::GetInstance().Load(view);
    if (CMainFrame* frame = GetMainFrame())
        frame->SetActiveView(view, TRUE);
    m_deviceDeleted = FALSE;
    delete previous;
    KeepDamagedDevice(next);
    return TRUE;
}
