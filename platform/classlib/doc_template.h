// Document templates: how a document class, its frame class and its view class go together,
// with the texts of a '\n'-separated string resource (window title, document name, new-file
// name, filter name, filter extension, file type id, file type name). The single-document
// template keeps at most one document and reuses it for every file it opens.
#pragma once

#include "platform/classlib/collections.h"
#include "platform/classlib/cstring.h"
#include "platform/classlib/message_map.h"

class CDocument;
class CFrameWnd;

class CDocTemplate : public CCmdTarget {
    DECLARE_DYNAMIC(CDocTemplate)
  public:
    enum DocStringIndex {
        windowTitle,
        docName,
        fileNewName,
        filterName,
        filterExt,
        regFileTypeId,
        regFileTypeName,
    };

    ~CDocTemplate() override = default;

    // One field of the string resource; FALSE (and an empty text) when it has none.
    virtual BOOL GetDocString(CString& text, DocStringIndex index) const;
    UINT GetResourceID() const { return m_nIDResource; }

    virtual void AddDocument(CDocument* document);
    virtual void RemoveDocument(CDocument* document);
    virtual POSITION GetFirstDocPosition() const = 0;
    virtual CDocument* GetNextDoc(POSITION& pos) const = 0;
    virtual CDocument* OpenDocumentFile(LPCTSTR path, BOOL make_visible = TRUE) = 0;
    virtual CDocument* CreateNewDocument();
    virtual CFrameWnd* CreateNewFrame(CDocument* document, CFrameWnd* other);
    virtual void InitialUpdateFrame(CFrameWnd* frame, CDocument* document,
                                    BOOL make_visible = TRUE);
    virtual BOOL SaveAllModified();
    virtual void CloseAllDocuments(BOOL end_session);
    virtual void LoadTemplate();

  protected:
    CDocTemplate(UINT resource_id, CRuntimeClass* document_class, CRuntimeClass* frame_class,
                 CRuntimeClass* view_class);

    UINT m_nIDResource;
    CRuntimeClass* m_pDocClass;
    CRuntimeClass* m_pFrameClass;
    CRuntimeClass* m_pViewClass;
    CString m_strDocStrings;
};

class CSingleDocTemplate : public CDocTemplate {
    DECLARE_DYNAMIC(CSingleDocTemplate)
  public:
    CSingleDocTemplate(UINT resource_id, CRuntimeClass* document_class, CRuntimeClass* frame_class,
                       CRuntimeClass* view_class);
    ~CSingleDocTemplate() override;

    void AddDocument(CDocument* document) override;
    void RemoveDocument(CDocument* document) override;
    POSITION GetFirstDocPosition() const override;
    CDocument* GetNextDoc(POSITION& pos) const override;
    // Opens the file in the one document (made with its frame and view on the first call).
    // The frame is the thread's main window before the document reads the file; the views get
    // their initial update after the read succeeded.
    CDocument* OpenDocumentFile(LPCTSTR path, BOOL make_visible = TRUE) override;

  protected:
    CDocument* m_pOnlyDoc = nullptr;
};
