/*
 * Ties a document's file, its modified flag and its views into one life cycle. Loading and saving
 * both run Serialize over an archive on a CFile and clear the modified flag once that is done.
 * AddView and RemoveView keep the view list and the views' back pointers in step, then call
 * OnChangedViewList, which closes the document when no view is left. OnCloseDocument destroys the
 * frames and then deletes the document if m_bAutoDelete is set, so a caller must not touch the
 * document after either call.
 */
#include "platform/classlib/document.h"

#include "platform/classlib/app.h"
#include "platform/classlib/doc_template.h"
#include "platform/classlib/file.h"
#include "platform/classlib/frame.h"
#include "platform/classlib/view.h"

IMPLEMENT_DYNAMIC(CDocument, CCmdTarget)

CDocument::~CDocument() {
    // Views outliving their document must not reach back into it.
    for (POSITION pos = m_viewList.GetHeadPosition(); pos;)
        static_cast<CView*>(m_viewList.GetNext(pos))->m_pDocument = nullptr;
    m_viewList.RemoveAll();
    if (m_pDocTemplate)
        m_pDocTemplate->RemoveDocument(this);
}

void CDocument::SetTitle(LPCTSTR title) {
    m_strTitle = title ? title : L"";
}

void CDocument::SetPathName(LPCTSTR path, BOOL add_to_recent) {
    m_strPathName = path ? path : L"";
    // A separator that does not occur gives -1, so the larger result is the last separator of
    // either kind. For \Docs/a.txt the two are 0 and 5, and Mid(6) is a.txt; a bare file name
    // gives -1 twice and Mid(0) keeps it whole.
    int slash = std::max(m_strPathName.ReverseFind(L'\\'), m_strPathName.ReverseFind(L'/'));
    SetTitle(m_strPathName.Mid(slash + 1));
    if (add_to_recent) {
        if (CWinApp* app = AfxGetApp())
            app->AddToRecentFileList(m_strPathName);
    }
}

BOOL CDocument::IsModified() {
    return m_bModified;
}

void CDocument::SetModifiedFlag(BOOL modified) {
    m_bModified = modified;
}

void CDocument::AddView(CView* view) {
    if (!view || m_viewList.Find(view))
        return;
    m_viewList.AddTail(view);
    view->m_pDocument = this;
    OnChangedViewList();
}

void CDocument::RemoveView(CView* view) {
    POSITION pos = view ? m_viewList.Find(view) : nullptr;
    if (!pos)
        return;
    m_viewList.RemoveAt(pos);
    view->m_pDocument = nullptr;
    // Must stay last: with the list empty this can delete the document, so the view's pointer is
    // cleared before it.
    OnChangedViewList();
}

CView* CDocument::GetNextView(POSITION& pos) const {
    return static_cast<CView*>(m_viewList.GetNext(pos));
}

void CDocument::UpdateAllViews(CView* sender, LPARAM hint, CObject* hint_object) {
    for (POSITION pos = m_viewList.GetHeadPosition(); pos;) {
        CView* view = GetNextView(pos);
        if (view != sender)
            view->OnUpdate(sender, hint, hint_object);
    }
}

void CDocument::OnChangedViewList() {
    // The last view gone: the document goes too (unless it is being closed already).
    if (m_viewList.IsEmpty() && m_bAutoDelete)
        OnCloseDocument();
}

BOOL CDocument::OnNewDocument() {
    DeleteContents();
    m_strPathName.Empty();
    SetModifiedFlag(FALSE);
    return TRUE;
}

BOOL CDocument::OnOpenDocument(LPCTSTR path) {
    CFile file;
    if (!path || !file.Open(path, CFile::modeRead | CFile::shareDenyWrite))
        return FALSE;
    // The old contents go only once the file is open, so a failed open leaves the document as it
    // was.
    DeleteContents();
    SetModifiedFlag(TRUE); // half read until Serialize is done
    {
        CArchive archive(&file, CArchive::load | CArchive::bNoFlushOnDelete);
        archive.m_pDocument = this;
        Serialize(archive);
        archive.Close();
    }
    file.Close();
    SetModifiedFlag(FALSE);
    return TRUE;
}

BOOL CDocument::OnSaveDocument(LPCTSTR path) {
    CFile file;
    // modeCreate without modeNoTruncate empties an existing file on opening, before Serialize
    // writes anything.
    if (!path || !file.Open(path, CFile::modeCreate | CFile::modeWrite | CFile::shareExclusive))
        return FALSE;
    {
        CArchive archive(&file, CArchive::store | CArchive::bNoFlushOnDelete);
        archive.m_pDocument = this;
        Serialize(archive);
        archive.Close();
    }
    file.Close();
    SetModifiedFlag(FALSE);
    return TRUE;
}

void CDocument::DeleteContents() {}

BOOL CDocument::SaveModified() {
    if (!IsModified())
        return TRUE;
    CString name = m_strPathName.IsEmpty() ? m_strTitle : m_strPathName;
    CString prompt = CString(L"Save changes to ") + name + L"?";
    switch (AfxMessageBox(prompt, MB_YESNOCANCEL | MB_ICONQUESTION)) {
    case IDCANCEL:
        return FALSE;
    case IDYES:
        // A failed save returns FALSE and so stops the close just as Cancel does.
        return OnSaveDocument(m_strPathName);
    default:
        return TRUE;
    }
}

BOOL CDocument::CanCloseFrame(CFrameWnd*) {
    return SaveModified();
}

void CDocument::PreCloseFrame(CFrameWnd*) {}

void CDocument::OnCloseDocument() {
    // Closing the frames removes the views; the document must outlive that.
    BOOL auto_delete = m_bAutoDelete;
    // With the flag off, a RemoveView that empties the list cannot start a second OnCloseDocument,
    // which would delete this object inside the loop.
    m_bAutoDelete = FALSE;
    // One DestroyWindow may take several views off the list, so the head is fetched anew in each
    // pass.
    while (!m_viewList.IsEmpty()) {
        auto* view = static_cast<CView*>(m_viewList.GetHead());
        CFrameWnd* frame = view->GetParentFrame();
        if (!frame || !frame->m_hWnd) {
            RemoveView(view);
            continue;
        }
        PreCloseFrame(frame);
        frame->DestroyWindow();
        // A view that outlived its frame's window is let go by hand.
        if (!m_viewList.IsEmpty() && m_viewList.GetHead() == view)
            RemoveView(view);
    }
    m_bAutoDelete = auto_delete;
    DeleteContents();
    if (m_bAutoDelete)
        delete this;
}

BOOL CDocument::OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* handler_info) {
    if (CCmdTarget::OnCmdMsg(id, code, extra, handler_info))
        return TRUE;
    return m_pDocTemplate && m_pDocTemplate->OnCmdMsg(id, code, extra, handler_info);
}
