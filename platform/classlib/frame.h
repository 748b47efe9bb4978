// Frame windows: the top-level window of a document's views. The frame routes commands to its
// active view first, then to itself, then to the application; it keeps its pane (the active
// view) covering its client area.
#pragma once

#include "platform/classlib/wnd.h"

class CDocTemplate;
class CDocument;
class CView;

// What a frame is told when it is made for a document: which view to make and for which
// document.
struct CCreateContext {
    CRuntimeClass* m_pNewViewClass = nullptr;
    CDocument* m_pCurrentDoc = nullptr;
    CDocTemplate* m_pNewDocTemplate = nullptr;
    CView* m_pLastView = nullptr;
    class CFrameWnd* m_pCurrentFrame = nullptr;
};

// The id of a frame's first view.
constexpr UINT AFX_IDW_PANE_FIRST = 0xE900;
constexpr UINT AFX_IDW_PANE_LAST = 0xE9FF;
// Frame window styles the class library adds.
constexpr DWORD FWS_ADDTOTITLE = 0x00008000;

class CFrameWnd : public CWnd {
    DECLARE_DYNCREATE(CFrameWnd)
  public:
    CFrameWnd() = default;
    using CWnd::Create;

    // The frame's title is the first '\n'-separated field of string resource `resource_id`.
    virtual BOOL LoadFrame(UINT resource_id, DWORD style = WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE,
                           CWnd* parent = nullptr, CCreateContext* context = nullptr);
    BOOL Create(LPCTSTR class_name, LPCTSTR window_name, DWORD style = WS_OVERLAPPEDWINDOW,
                const RECT& rect = RECT{CW_USEDEFAULT, CW_USEDEFAULT, 0, 0}, CWnd* parent = nullptr,
                LPCTSTR menu_name = nullptr, DWORD ex_style = 0, CCreateContext* context = nullptr);

    CView* GetActiveView() const { return m_pViewActive; }
    // Makes `view` the one that takes commands first; with `notify`, the old and new views are
    // told through OnActivateView.
    virtual void SetActiveView(CView* view, BOOL notify = TRUE);
    virtual CDocument* GetActiveDocument();
    CWnd* CreateView(CCreateContext* context, UINT id = AFX_IDW_PANE_FIRST);
    // Sends the initial update to the views and shows the frame.
    void InitialUpdateFrame(CDocument* document, BOOL make_visible);
    virtual void ActivateFrame(int show = -1);
    virtual void RecalcLayout(BOOL notify = TRUE);

    BOOL OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* handler_info) override;
    BOOL PreTranslateMessage(MSG* msg) override;

    afx_msg int OnCreate(LPCREATESTRUCT cs);
    afx_msg void OnClose();
    afx_msg void OnDestroy();
    afx_msg void OnSize(UINT type, int cx, int cy);
    afx_msg void OnActivate(UINT state, CWnd* other, BOOL minimized);
    afx_msg void OnSetFocus(CWnd* old);

  protected:
    virtual BOOL OnCreateClient(LPCREATESTRUCT cs, CCreateContext* context);
    void PostNcDestroy() override;

    CView* m_pViewActive = nullptr;
    CString m_strTitle;

    DECLARE_MESSAGE_MAP()
};
