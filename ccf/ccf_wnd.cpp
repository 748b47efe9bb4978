#include "ccf/ccf_wnd.h"

BEGIN_MESSAGE_MAP(CCFWnd, CWnd)
ON_WM_PAINT()
END_MESSAGE_MAP()

CCFWnd::CCFWnd() {
    children_.reserve(10);
}

CCFWnd::~CCFWnd() {
    HideBeforeTakingDown();
    children_.clear();
}

void CCFWnd::HideBeforeTakingDown() {
    // A hidden tree goes without the screen being composed again for every window in it.
    if (m_hWnd && ::IsWindow(m_hWnd) && (GetStyle() & WS_VISIBLE))
        ShowWindow(SW_HIDE);
}

void CCFWnd::AddChild(std::unique_ptr<CCFWnd> child) {
    if (child)
        children_.push_back(std::move(child));
}

void CCFWnd::AddAndCreateChild(std::unique_ptr<CCFWnd> child) {
    if (!child)
        return;
    if (m_hWnd)
        CreateChildWindow(child.get());
    AddChild(std::move(child));
}

bool CCFWnd::ForEach(const std::function<bool(CCFWnd*, CCFWnd*)>& fn) {
    bool all = true;
    for (auto& child : children_)
        all = fn(this, child.get()) && all;
    return all;
}

BOOL CCFWnd::CreateChildWindow(CCFWnd* child) {
    return child->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS,
                         CRect(0, 0, 0, 0), this, 0);
}

BOOL CCFWnd::DestroyChildWindow(CCFWnd* child) {
    return child->DestroyWindow();
}

bool CCFWnd::DeleteChild(CCFWnd* child) {
    std::erase_if(children_, [child](const auto& owned) { return owned.get() == child; });
    return true;
}

void CCFWnd::RemoveAllChildren() {
    // Moved out first: a child's destructor must not see the list it is being removed from.
    auto removed = std::move(children_);
    children_.clear();
    removed.clear();
}

BOOL CCFWnd::Create(LPCTSTR class_name, LPCTSTR window_name, DWORD style, const RECT& rect,
                    CWnd* parent, UINT id, CCreateContext* context) {
    // Shown once its children exist: the screen is then composed once for the whole tree, not
    // once for every window added to it.
    if (!CWnd::Create(class_name, window_name, style & ~WS_VISIBLE, rect, parent, id, context))
        return FALSE;
    ForEach([](CCFWnd* self, CCFWnd* child) { return self->CreateChildWindow(child) != FALSE; });
    if (style & WS_VISIBLE)
        ShowWindow(SW_SHOWNA);
    return TRUE;
}

BOOL CCFWnd::DestroyWindow() {
    HideBeforeTakingDown();
    ForEach([](CCFWnd* self, CCFWnd* child) { return self->DestroyChildWindow(child) != FALSE; });
    return CWnd::DestroyWindow();
}

void CCFWnd::SetCreateSize(CREATESTRUCT& cs, int width, int height) {
    cs.cx = width;
    cs.cy = height;
}

void CCFWnd::OnPaint() {
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    dc.FillSolidRect(&client, RGB(255, 255, 255));
}
