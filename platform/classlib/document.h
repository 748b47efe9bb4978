// CDocument: the data a program shows in its views. A document is read from a file through a
// loading archive (OnOpenDocument), keeps a modified flag that the class library asks before
// closing (SaveModified), and knows its views. It is made by its document template and goes
// when its last frame closes.
#pragma once

#include "platform/classlib/archive.h"
#include "platform/classlib/collections.h"
#include "platform/classlib/cstring.h"
#include "platform/classlib/message_map.h"

class CDocTemplate;
class CFrameWnd;
class CView;

class CDocument : public CCmdTarget {
    DECLARE_DYNAMIC(CDocument)
  public:
    CDocument() = default;
    ~CDocument() override;

    const CString& GetTitle() const { return m_strTitle; }
    virtual void SetTitle(LPCTSTR title);
    const CString& GetPathName() const { return m_strPathName; }
    // Keeps the full path and names the document after the file; with `add_to_recent` the
    // application's recent-file list takes the path.
    virtual void SetPathName(LPCTSTR path, BOOL add_to_recent = TRUE);
    CDocTemplate* GetDocTemplate() const { return m_pDocTemplate; }

    virtual BOOL IsModified();
    virtual void SetModifiedFlag(BOOL modified = TRUE);

    void AddView(CView* view);
    void RemoveView(CView* view);
    POSITION GetFirstViewPosition() const { return m_viewList.GetHeadPosition(); }
    CView* GetNextView(POSITION& pos) const;
    void UpdateAllViews(CView* sender, LPARAM hint = 0, CObject* hint_object = nullptr);

    virtual BOOL OnNewDocument();
    // Reads the file through a loading archive (Serialize). FALSE when the file cannot be
    // opened; the document is then unchanged.
    virtual BOOL OnOpenDocument(LPCTSTR path);
    virtual BOOL OnSaveDocument(LPCTSTR path);
    // Closes every frame of the document, then the document itself.
    virtual void OnCloseDocument();
    virtual void DeleteContents();
    // Asks the user to save a modified document: FALSE when the user cancels.
    virtual BOOL SaveModified();
    virtual BOOL CanCloseFrame(CFrameWnd* frame);
    virtual void PreCloseFrame(CFrameWnd* frame);
    virtual void OnChangedViewList();

    BOOL OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* handler_info) override;

    // Deletes the document when its last view goes.
    BOOL m_bAutoDelete = TRUE;
    BOOL m_bEmbedded = FALSE;

  protected:
    friend class CDocTemplate;
    CString m_strTitle;
    CString m_strPathName;
    CDocTemplate* m_pDocTemplate = nullptr;
    CPtrList m_viewList;
    BOOL m_bModified = FALSE;
};
