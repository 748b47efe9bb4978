/*
 * Creates a document, its frame and its view from runtime classes and one resource id, and opens
 * files into them. OpenDocumentFile drives this: it reuses the one document or creates it, finds
 * or makes a frame, lets the document start empty or read the file, and only then runs the frame's
 * initial update. AddDocument and RemoveDocument keep the document's template pointer and
 * m_pOnlyDoc in step. The base class saves and closes documents by walking positions that the
 * single-document class supplies.
 */
#include "platform/classlib/doc_template.h"

#include "platform/classlib/app.h"
#include "platform/classlib/document.h"
#include "platform/classlib/frame.h"
#include "platform/classlib/view.h"
#include "platform/user/resources/resources.h"

IMPLEMENT_DYNAMIC(CDocTemplate, CCmdTarget)
IMPLEMENT_DYNAMIC(CSingleDocTemplate, CDocTemplate)

CDocTemplate::CDocTemplate(UINT resource_id, CRuntimeClass* document_class,
                           CRuntimeClass* frame_class, CRuntimeClass* view_class)
    : m_nIDResource(resource_id), m_pDocClass(document_class), m_pFrameClass(frame_class),
      m_pViewClass(view_class) {
    LoadTemplate();
}

void CDocTemplate::LoadTemplate() {
    // Loads once; a resource id of 0 means there are no strings to load.
    if (!m_strDocStrings.IsEmpty() || m_nIDResource == 0)
        return;
    wchar_t* text = nullptr;
    // With a buffer size of 0, LoadStringW stores a pointer to the resource text itself. That text
    // need not end in a null, so the copy below uses the returned length.
    int length =
        LoadStringW(AfxGetResourceHandle(), m_nIDResource, reinterpret_cast<LPWSTR>(&text), 0);
    if (length > 0 && text)
        m_strDocStrings = CString(text, length);
}

// Fields are separated by newlines and counted from 0. In "A\nB\n\nD", index 1 gives "B" and index
// 3 gives "D"; index 2 is empty and index 4 does not exist, and both return FALSE.
BOOL CDocTemplate::GetDocString(CString& text, DocStringIndex index) const {
    text.Empty();
    int start = 0;
    for (int i = 0; i < index; ++i) {
        int end = m_strDocStrings.Find(L'\n', start);
        if (end < 0)
            return FALSE;
        start = end + 1;
    }
    if (start > m_strDocStrings.GetLength())
        return FALSE;
    int end = m_strDocStrings.Find(L'\n', start);
    text = end < 0 ? m_strDocStrings.Mid(start) : m_strDocStrings.Mid(start, end - start);
    return !text.IsEmpty();
}

void CDocTemplate::AddDocument(CDocument* document) {
    document->m_pDocTemplate = this;
}

void CDocTemplate::RemoveDocument(CDocument* document) {
    document->m_pDocTemplate = nullptr;
}

CDocument* CDocTemplate::CreateNewDocument() {
    if (!m_pDocClass)
        return nullptr;
    CObject* object = m_pDocClass->CreateObject();
    if (!object)
        return nullptr;
    // The runtime class can name any CObject, so the type is checked before the cast and a wrong
    // object is deleted.
    if (!object->IsKindOf(RUNTIME_CLASS(CDocument))) {
        delete object;
        return nullptr;
    }
    auto* document = static_cast<CDocument*>(object);
    AddDocument(document);
    return document;
}

CFrameWnd* CDocTemplate::CreateNewFrame(CDocument* document, CFrameWnd* other) {
    if (!m_pFrameClass)
        return nullptr;
    CObject* object = m_pFrameClass->CreateObject();
    if (!object)
        return nullptr;
    if (!object->IsKindOf(RUNTIME_CLASS(CFrameWnd))) {
        delete object;
        return nullptr;
    }
    auto* frame = static_cast<CFrameWnd*>(object);
    // Lives on the stack, so it is valid only during LoadFrame; code that needs its pointers later
    // must copy them.
    CCreateContext context;
    context.m_pCurrentFrame = other;
    context.m_pCurrentDoc = document;
    context.m_pNewViewClass = m_pViewClass;
    context.m_pNewDocTemplate = this;
    // A frame that fails to appear deletes itself (PostNcDestroy).
    if (!frame->LoadFrame(m_nIDResource, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE, nullptr, &context))
        return nullptr;
    return frame;
}

void CDocTemplate::InitialUpdateFrame(CFrameWnd* frame, CDocument* document, BOOL make_visible) {
    frame->InitialUpdateFrame(document, make_visible);
}

// Stops at the first document that refuses, for example when the user cancels; nothing is closed
// here.
BOOL CDocTemplate::SaveAllModified() {
    for (POSITION pos = GetFirstDocPosition(); pos;) {
        if (!GetNextDoc(pos)->SaveModified())
            return FALSE;
    }
    return TRUE;
}

void CDocTemplate::CloseAllDocuments(BOOL) {
    for (POSITION pos = GetFirstDocPosition(); pos;) {
        // The position moves on before the close, because closing may delete the document.
        CDocument* document = GetNextDoc(pos);
        document->OnCloseDocument();
    }
}

CSingleDocTemplate::CSingleDocTemplate(UINT resource_id, CRuntimeClass* document_class,
                                       CRuntimeClass* frame_class, CRuntimeClass* view_class)
    : CDocTemplate(resource_id, document_class, frame_class, view_class) {}

CSingleDocTemplate::~CSingleDocTemplate() {
    if (m_pOnlyDoc)
        m_pOnlyDoc->OnCloseDocument();
}

void CSingleDocTemplate::AddDocument(CDocument* document) {
    CDocTemplate::AddDocument(document);
    m_pOnlyDoc = document;
}

void CSingleDocTemplate::RemoveDocument(CDocument* document) {
    CDocTemplate::RemoveDocument(document);
    // Removing some other document must not drop the current one.
    if (m_pOnlyDoc == document)
        m_pOnlyDoc = nullptr;
}

POSITION CSingleDocTemplate::GetFirstDocPosition() const {
    // The position is only a non-null marker and is never dereferenced; GetNextDoc clears it, so a
    // walk visits at most one document.
    return m_pOnlyDoc ? reinterpret_cast<POSITION>(1) : nullptr;
}

CDocument* CSingleDocTemplate::GetNextDoc(POSITION& pos) const {
    CDocument* document = pos ? m_pOnlyDoc : nullptr;
    pos = nullptr;
    return document;
}

// A null path asks for a new, empty document. The result is null when saving is refused or when
// creation or loading fails.
CDocument* CSingleDocTemplate::OpenDocumentFile(LPCTSTR path, BOOL make_visible) {
    CDocument* document = m_pOnlyDoc;
    CFrameWnd* frame = nullptr;
    bool created = false;
    CWinThread* thread = AfxGetThread();
    if (document) {
        if (!document->SaveModified())
            return nullptr;
        // An open document keeps using the main window as its frame; if that window is missing or
        // is not a frame, a new one is made below.
        CWnd* main = thread ? thread->m_pMainWnd : nullptr;
        if (main && main->IsKindOf(RUNTIME_CLASS(CFrameWnd)))
            frame = static_cast<CFrameWnd*>(main);
    } else {
        document = CreateNewDocument();
        if (!document)
            return nullptr;
        created = true;
    }
    if (!frame) {
        BOOL auto_delete = document->m_bAutoDelete;
        document->m_bAutoDelete = FALSE; // the frame's view may come and go while it is made
        frame = CreateNewFrame(document, nullptr);
        document->m_bAutoDelete = auto_delete;
        if (!frame) {
            // Only a document created by this call is deleted; one that was open before stays with
            // the template.
            if (created)
                delete document;
            return nullptr;
        }
        // The document reads its file with the frame already the thread's main window.
        if (thread && !thread->m_pMainWnd)
            thread->m_pMainWnd = frame;
    }
    if (!path) {
        if (!document->OnNewDocument()) {
            if (created)
                frame->DestroyWindow();
            return nullptr;
        }
    } else {
        // The flag is left alone here: a document may still have to save what it holds before
        // it reads the next file, and the base OnOpenDocument resets the flag after reading.
        BOOL was_modified = document->IsModified();
        if (!document->OnOpenDocument(path)) {
            if (created) {
                // Destroying the frame closes its view, and with the last view the document.
                // The frame was the main window only for the read: its end must not end the
                // thread's loop.
                if (thread && thread->m_pMainWnd == frame)
                    thread->m_pMainWnd = nullptr;
                frame->DestroyWindow();
                // If closing the view already deleted the document, RemoveDocument has cleared
                // m_pOnlyDoc. A pointer that still matches means it survived and must be deleted
                // here; the comparison does not touch the object.
                if (m_pOnlyDoc == document)
                    delete document;
            } else {
                // The failed read may have changed the flag, so the surviving document gets its
                // earlier state back.
                document->SetModifiedFlag(was_modified);
            }
            return nullptr;
        }
        // Set only after a successful read, so a failed open does not give the document the new
        // path.
        document->SetPathName(path, TRUE);
    }
    // Comes last so that the views start from the loaded contents.
    InitialUpdateFrame(frame, document, make_visible);
    return document;
}
