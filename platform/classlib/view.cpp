/*
 * Ties a window to a document and a frame for as long as the window lives. Creation registers the
 * view with the document passed in the creation context, and painting goes through OnDraw.
 * Destruction clears the frame's active view, then PostNcDestroy deletes the object, whose
 * destructor leaves the document. Views must therefore be allocated with new.
 */
#include "platform/classlib/view.h"

#include "platform/classlib/document.h"

IMPLEMENT_DYNAMIC(CView, CWnd)

BEGIN_MESSAGE_MAP(CView, CWnd)
ON_WM_CREATE()
ON_WM_DESTROY()
ON_WM_PAINT()
ON_MESSAGE(WM_INITIALUPDATE, OnInitialUpdateMessage)
END_MESSAGE_MAP()

CView::~CView() {
    if (m_pDocument)
        m_pDocument->RemoveView(this);
}

BOOL CView::PreCreateWindow(CREATESTRUCT& cs) {
    return CWnd::PreCreateWindow(cs);
}

int CView::OnCreate(LPCREATESTRUCT cs) {
    // The base handler runs first, so a creation it refuses with -1 is never announced to the
    // document.
    if (CWnd::OnCreate(cs) == -1)
        return -1;
    auto* context = cs ? static_cast<CCreateContext*>(cs->lpCreateParams) : nullptr;
    if (context && context->m_pCurrentDoc)
        context->m_pCurrentDoc->AddView(this);
    return 0;
}

void CView::OnDestroy() {
    CFrameWnd* frame = GetParentFrame();
    // The frame must drop its pointer here, because PostNcDestroy deletes this object soon
    // afterwards.
    if (frame && frame->GetActiveView() == this)
        frame->SetActiveView(nullptr, FALSE);
    CWnd::OnDestroy();
}

void CView::OnPaint() {
    CPaintDC dc(this);
    OnDraw(&dc);
}

LRESULT CView::OnInitialUpdateMessage(WPARAM, LPARAM) {
    OnInitialUpdate();
    return 0;
}

void CView::OnInitialUpdate() {
    OnUpdate(nullptr, 0, nullptr);
}

void CView::OnUpdate(CView*, LPARAM, CObject*) {
    Invalidate(TRUE);
}

void CView::OnActivateView(BOOL activate, CView* activated, CView*) {
    if (activate && activated == this) {
        CFrameWnd* frame = GetParentFrame();
        if (frame && ::GetActiveWindow() == frame->m_hWnd)
            SetFocus();
    }
}

void CView::OnActivateFrame(UINT, CFrameWnd*) {}

BOOL CView::OnCmdMsg(UINT id, int code, void* extra, AFX_CMDHANDLERINFO* handler_info) {
    if (CWnd::OnCmdMsg(id, code, extra, handler_info))
        return TRUE;
    return m_pDocument && m_pDocument->OnCmdMsg(id, code, extra, handler_info);
}

void CView::PostNcDestroy() {
    // Views belong to their window: they go with it.
    delete this;
}
