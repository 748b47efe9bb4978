#include "remote/views/quil_doc.h"

#include <vector>

#include "remote/voice/voice_command_set.h"

#include "platform/classlib/file.h"
#include "platform/kernel/files.h"
#include "remote/app/language_table.h"
#include "remote/app/quil_app.h"
#include "remote/model/replacing_file.h"
#include "remote/views/main_frame.h"
#include "remote/views/quil_view.h"

IMPLEMENT_DYNCREATE(CQuilDoc, CDocument)

namespace {

// The ending of the copy a damaged device file leaves beside itself.
constexpr WCHAR kDamagedEnding[] = L".damaged";

void Tell(const CString& text) {
    CMainFrame* frame = GetMainFrame();
    ::MessageBoxW(frame ? frame->GetSafeHwnd() : nullptr, text, nullptr,
                  MB_OK | MB_ICONEXCLAMATION);
}

// The name of the device a file holds: its file name without folder and ending.
CString DeviceNameOfPath(const CString& path) {
    CString name = path.Mid(path.ReverseFind(L'\\') + 1);
    int dot = name.ReverseFind(L'.');
    return dot > 0 ? name.Left(dot) : name;
}

bool ReadWholeFile(const CString& path, std::vector<BYTE>& bytes) {
    CFile file;
    if (!file.Open(path, CFile::modeRead | CFile::shareDenyWrite))
        return false;
    bytes.resize(file.GetLength());
    return bytes.empty() || file.Read(bytes.data(), static_cast<UINT>(bytes.size())) ==
                                static_cast<UINT>(bytes.size());
}

// Copies the file to "<path>.damaged". A copy already there is kept: it is enough when it holds
// these very bytes (the damaged file was opened before and nothing was written over it), and
// otherwise it is the user's earlier damaged file, which this one must not replace.
BOOL KeepDamagedBytes(const CString& path) {
    CString kept = path + kDamagedEnding;
    if (GetFileAttributesW(kept) == INVALID_FILE_ATTRIBUTES)
        return CopyFileW(path, kept, TRUE);
    std::vector<BYTE> damaged;
    std::vector<BYTE> copy;
    return ReadWholeFile(path, damaged) && ReadWholeFile(kept, copy) && damaged == copy;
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
    m_damagedFileUnkept = !KeepDamagedBytes(m_path);
    CString text = CLanguageTable::GetInstance().Lookup(
        L"WAR_25", L"Only part of this device could be read. Its file is kept as it was, with "
                   L".damaged added to its name:");
    Tell(text + L"\n" + DeviceNameOfPath(m_path));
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
        Tell(L"This CCF file is damaged and cannot be shown.");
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
    KeepDamagedDevice(next);
    return TRUE;
}
