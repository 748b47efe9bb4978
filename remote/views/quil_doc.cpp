#include "remote/views/quil_doc.h"

#include "remote/voice/voice_command_set.h"

#include "platform/classlib/file.h"
#include "remote/app/quil_app.h"
#include "remote/model/replacing_file.h"
#include "remote/views/main_frame.h"
#include "remote/views/quil_view.h"

IMPLEMENT_DYNCREATE(CQuilDoc, CDocument)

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
    if (!deviceFile || !deviceFile->IsWritable() || m_deviceDeleted)
        return;
    if (!m_saveRequested && !deviceFile->IsModified())
        return;
    StoreToFile(*deviceFile, m_path);
}

BOOL CQuilDoc::ForgetDeletedFile(const CString& path) {
    if (!m_deviceFile || m_path.IsEmpty() || m_path.CompareNoCase(path) != 0)
        return FALSE;
    m_deviceDeleted = TRUE;
    return TRUE;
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
    if (!next->IsShowable()) {
        CMainFrame* frame = GetMainFrame();
        ::MessageBoxW(frame ? frame->GetSafeHwnd() : nullptr,
                      L"This CCF file is damaged and cannot be shown.", nullptr,
                      MB_OK | MB_ICONEXCLAMATION);
        return OpenFailed(next, previous, previousPath);
    }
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
    return TRUE;
}
