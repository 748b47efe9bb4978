/*
 * Runs the window around a document's views from its creation to its own deletion. A
 * CCreateContext passes from LoadFrame through Create to OnCreate as the window's creation
 * parameter, and OnCreateClient makes the view it names. InitialUpdateFrame comes afterwards: it
 * makes that view the active one if there is none yet and, when asked, updates and shows it.
 * Commands, focus, activation and layout then go by m_pViewActive. The object deletes itself in
 * PostNcDestroy, so a frame must be allocated with new.
 */
#include "platform/classlib/frame.h"

#include "platform/classlib/app.h"
#include "platform/classlib/document.h"
#include "platform/classlib/view.h"
#include "platform/user/resources/resources.h"

IMPLEMENT_DYNCREATE(CFrameWnd, CWnd)

BEGIN_MESSAGE_MAP(CFrameWnd, CWnd)
ON_WM_CREATE()
ON_WM_CLOSE()
ON_WM_DESTROY()
ON_WM_SIZE()
ON_WM_ACTIVATE()
ON_WM_SETFOCUS()
END_MESSAGE_MAP()

CFrameWnd* CWnd::GetParentFrame() const {
    // The search starts above this window, so a frame never finds itself. Parents without a
    // permanent CWnd, or of another class, are passed over.
    for (HWND hwnd = ::GetParent(m_hWnd); hwnd; hwnd = ::GetParent(hwnd)) {
        CWnd* wnd = FromHandlePermanent(hwnd);
        if (wnd && wnd->IsKindOf(RUNTIME_CLASS(CFrameWnd)))
            return static_cast<CFrameWnd*>(wnd);
    }
    return nullptr;
}

CFrameWnd* CWnd::GetTopLevelFrame() const {
    CFrameWnd* frame = IsKindOf(RUNTIME_CLASS(CFrameWnd))
                           ? static_cast<CFrameWnd*>(const_cast<CWnd*>(this))
                           : GetParentFrame();
    while (frame) {
        CFrameWnd* parent = frame->GetParentFrame();
        if (!parent)
            break;
        frame = parent;
    }
    return frame;
}

BOOL CFrameWnd::LoadFrame(UINT resource_id, DWORD style, CWnd* parent, CCreateContext* context) {
    wchar_t* text = nullptr;
    // With a buffer size of 0, LoadStringW stores a pointer to the resource text itself instead of
    // copying it. That text need not end in a null, so the returned length has to bound the copy.
    int length =
        LoadStringW(AfxGetResourceHandle(), resource_id, reinterpret_cast<LPWSTR>(&text), 0);
    CString full = (length > 0 && text) ? CString(text, length) : CString();
    int end = full.Find(L'\n');
    m_strTitle = end >= 0 ? full.Left(end) : full;
    return Create(nullptr, m_strTitle, style & ~FWS_ADDTOTITLE,
                  RECT{CW_USEDEFAULT, CW_USEDEFAULT, 0, 0}, parent, nullptr, 0, context);
}

BOOL CFrameWnd::Create(LPCTSTR class_name, LPCTSTR window_name, DWORD style, const RECT& rect,
                       CWnd* parent, LPCTSTR, DWORD ex_style, CCreateContext* context) {
    // CW_USEDEFAULT in left decides for the whole rectangle. It is the smallest int, so with right
    // at 0 the subtraction right - left would overflow; the size is therefore passed on as
    // CW_USEDEFAULT too.
    bool default_rect = rect.left == CW_USEDEFAULT;
    int width = default_rect ? CW_USEDEFAULT : rect.right - rect.left;
    int height = default_rect ? CW_USEDEFAULT : rect.bottom - rect.top;
    return CreateEx(ex_style, class_name, window_name, style, rect.left, rect.top, width, height,
                    parent ? parent->m_hWnd : nullptr, nullptr, context);
}

int CFrameWnd::OnCreate(LPCREATESTRUCT cs) {
    if (CWnd::OnCreate(cs) == -1)
        return -1;
    auto* context = cs ? static_cast<CCreateContext*>(cs->lpCreateParams) : nullptr;
    // Answering WM_CREATE with -1 makes the system destroy the window, so a frame whose view
    // cannot be made is not created either.
    if (!OnCreateClient(cs, context))
        return -1;
    RecalcLayout();
    return 0;
}

BOOL CFrameWnd::OnCreateClient(LPCREATESTRUCT, CCreateContext* context) {
    if (context && context->m_pNewViewClass)
        return CreateView(context, AFX_IDW_PANE_FIRST) != nullptr;
    return TRUE;
}

CWnd* CFrameWnd::CreateView(CCreateContext* context, UINT id) {
    if (!context || !context->m_pNewViewClass)
        return nullptr;
    CObject* object = context->m_pNewViewClass->CreateObject();
    if (!object)
        return nullptr;
    // This object never had a window, so no PostNcDestroy will free it and it is deleted here.
    if (!object->IsKindOf(RUNTIME_CLASS(CWnd))) {
        delete object;
        return nullptr;
    }
    auto* view = static_cast<CWnd*>(object);
    CRect client;
    GetClientRect(&client);
    // A failed creation ends in the view's PostNcDestroy, which deletes it.
    if (!view->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, client, this, id, context))
        return nullptr;
    return view;
}

void CFrameWnd::SetActiveView(CView* view, BOOL notify) {
    CView* old = m_pViewActive;
    if (view == old)
        return;
    // Set before the notices go out, so a handler that asks for the active view gets the new one.
    // The old view is told first.
    m_pViewActive = view;
    if (notify) {
        if (old && old->m_hWnd)
            old->OnActivateView(FALSE, view, old);
        if (view && view->m_hWnd)
            view->OnActivateView(TRUE, view, old);
    }
    if (view && view->m_hWnd)
        RecalcLayout();
}

CDocument* CFrameWnd::GetActiveDocument() {
    return m_pViewActive ? m_pViewActive->GetDocument() : nullptr;
}

void CFrameWnd::InitialUpdateFrame(CDocument* document, BOOL make_visible) {
    CView* first = nullptr;
    if (!m_pViewActive) {
        CWnd* pane = GetDescendantWindow(AFX_IDW_PANE_FIRST, TRUE);
        if (pane && pane->IsKindOf(RUNTIME_CLASS(CView))) {
            first = static_cast<CView*>(pane);
            // No notice yet: the view hears of its activation below, after WM_INITIALUPDATE has
            // let it take in the document.
            SetActiveView(first, FALSE);
        }
    }
    // With make_visible FALSE the views get neither the initial update nor an activation notice.
    if (make_visible) {
        SendMessageToDescendants(WM_INITIALUPDATE, 0, 0, TRUE, TRUE);
        if (first)
            first->OnActivateFrame(WA_INACTIVE, this);
        ActivateFrame(-1);
        if (first)
            first->OnActivateView(TRUE, first, first);
    }
    (void)document;
}

void CFrameWnd::ActivateFrame(int show) {
    // A visible frame keeps its present size and state with SW_SHOW; a hidden one is shown at its
    // normal size.
    if (show == -1)
        show = IsWindowVisible() ? SW_SHOW : SW_SHOWNORMAL;
    ShowWindow(show);
    if (IsWindowVisible())
        BringWindowToTop();
}

void CFrameWnd::RecalcLayout(BOOL) {
    if (!m_hWnd)
        return;
    // The lookup by id serves the time before a view is active, as when OnCreate lays out the new
    // pane.
    CWnd* pane =
        (m_pViewActive && m_pViewActive->m_hWnd) ? m_pViewActive : GetDlgItem(AFX_IDW_PANE_FIRST);
    if (!pane)
        return;
    CRect client;
    GetClientRect(&client);
    pane->MoveWindow(&client, TRUE);
}

BOOL CFrameWnd::OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* handler_info) {
    if (m_pViewActive && m_pViewActive->OnCmdMsg(id, code, extra, handler_info))
        return TRUE;
    if (CWnd::OnCmdMsg(id, code, extra, handler_info))
        return TRUE;
    CWinApp* app = AfxGetApp();
    return app && app->OnCmdMsg(id, code, extra, handler_info);
}

BOOL CFrameWnd::PreTranslateMessage(MSG* msg) {
    return CWnd::PreTranslateMessage(msg);
}

void CFrameWnd::OnClose() {
    CDocument* document = GetActiveDocument();
    CWinApp* app = AfxGetApp();
    // Closing the main window concerns the whole application, so one refusal to save keeps it
    // open. Other frames ask only their own document.
    if (app && AfxGetMainWnd() == this) {
        if (!app->SaveAllModified())
            return;
        // Closing the documents normally destroys this frame and the object with it; only the
        // handle may be looked at afterwards. A frame without documents goes by itself.
        HWND self = m_hWnd;
        app->CloseAllDocuments(FALSE);
        // The handle may by now belong to another window, so it must also still map to this
        // object. The pointer is only compared here, since the object may be gone.
        if (::IsWindow(self) && CWnd::FromHandlePermanent(self) == this)
            DestroyWindow();
        return;
    }
    if (document && !document->CanCloseFrame(this))
        return;
    if (document)
        document->PreCloseFrame(this);
    DestroyWindow();
}

void CFrameWnd::OnDestroy() {
    // WM_DESTROY reaches the frame before its child windows, so the pointer is dropped while the
    // view still exists and later messages cannot follow it to a deleted view.
    m_pViewActive = nullptr;
    CWnd::OnDestroy();
}

void CFrameWnd::OnSize(UINT type, int cx, int cy) {
    CWnd::OnSize(type, cx, cy);
    // A minimized frame has no useful client area, and fitting the pane to it would shrink the
    // view to nothing.
    if (type != SIZE_MINIMIZED)
        RecalcLayout();
}

void CFrameWnd::OnActivate(UINT state, CWnd* other, BOOL minimized) {
    CWnd::OnActivate(state, other, minimized);
    if (m_pViewActive && m_pViewActive->m_hWnd)
        m_pViewActive->OnActivateFrame(state, this);
}

void CFrameWnd::OnSetFocus(CWnd* old) {
    // The frame hands the focus on, so that keys go to the view.
    if (m_pViewActive && m_pViewActive->m_hWnd)
        m_pViewActive->SetFocus();
    else
        CWnd::OnSetFocus(old);
}

void CFrameWnd::PostNcDestroy() {
    // No member may be used after this, in overrides and callers alike.
    delete this;
}
