/*
 * Binds device context handles to CDC objects through a handle map and forwards drawing calls to
 * GDI. Handles enter an object through Attach and leave through Detach, which keep the map and the
 * two handle fields in step; FromHandle instead builds unowned temporaries. The base destructor
 * deletes whatever is still attached. The paint, client and window classes therefore detach in
 * their own destructors and give the handle back with the call that matches how they got it.
 */
#include "platform/classlib/dc.h"

#include <memory>

#include "platform/classlib/handle_map.h"
#include "platform/classlib/wnd.h"

using DcMap = handheld::classlib::HandleMap<HDC, CDC>;

IMPLEMENT_DYNAMIC(CDC, CObject)
IMPLEMENT_DYNAMIC(CPaintDC, CDC)
IMPLEMENT_DYNAMIC(CClientDC, CDC)
IMPLEMENT_DYNAMIC(CWindowDC, CDC)

CDC::~CDC() {
    DeleteDC();
}

// Looks for a permanent object first, then an existing temporary, and only then makes a new
// temporary.
CDC* CDC::FromHandle(HDC hdc) {
    if (!hdc)
        return nullptr;
    if (CDC* dc = DcMap::permanent(hdc))
        return dc;
    if (CDC* dc = DcMap::temporary(hdc))
        return dc;
    auto dc = std::make_unique<CDC>();
    dc->m_hDC = dc->m_hAttribDC = hdc;
    // The callback clears both handles, so that ~CDC finds nothing to delete: a temporary does not
    // own its handle.
    return DcMap::add_temporary(hdc, std::move(dc),
                                [](CDC* d) { d->m_hDC = d->m_hAttribDC = nullptr; });
}

void CDC::DeleteTempMap() {
    DcMap::delete_temporaries();
}

// Fails on a null handle or when the object already holds one. A temporary for the same handle is
// dropped before this object is registered as the permanent one.
BOOL CDC::Attach(HDC hdc) {
    if (!hdc || m_hDC)
        return FALSE;
    DcMap::remove_temporary(hdc);
    m_hDC = m_hAttribDC = hdc;
    DcMap::set_permanent(hdc, this);
    return TRUE;
}

HDC CDC::Detach() {
    HDC hdc = m_hDC;
    if (hdc)
        DcMap::remove_permanent(hdc, this);
    m_hDC = m_hAttribDC = nullptr;
    return hdc;
}

// Detaches first, so the map has no entry left for a deleted handle and a second call returns
// FALSE.
BOOL CDC::DeleteDC() {
    HDC hdc = Detach();
    return hdc ? ::DeleteDC(hdc) : FALSE;
}

// A null dc asks for a memory context compatible with the screen. The object must be empty, as
// Attach refuses a second handle.
BOOL CDC::CreateCompatibleDC(CDC* dc) {
    return Attach(::CreateCompatibleDC(dc ? dc->m_hDC : nullptr));
}

BOOL CDC::CreateDC(LPCTSTR driver, LPCTSTR device, LPCTSTR output, const void* mode) {
    return Attach(::CreateDCW(driver, device, output, mode));
}

CPen* CDC::SelectObject(CPen* pen) {
    return static_cast<CPen*>(SelectObject(static_cast<CGdiObject*>(pen)));
}
CBrush* CDC::SelectObject(CBrush* brush) {
    return static_cast<CBrush*>(SelectObject(static_cast<CGdiObject*>(brush)));
}
CFont* CDC::SelectObject(CFont* font) {
    return static_cast<CFont*>(SelectObject(static_cast<CGdiObject*>(font)));
}
CBitmap* CDC::SelectObject(CBitmap* bitmap) {
    return static_cast<CBitmap*>(SelectObject(static_cast<CGdiObject*>(bitmap)));
}
// The typed overloads end up here. Keep the returned previous object and select it back before
// deleting the new one.
CGdiObject* CDC::SelectObject(CGdiObject* object) {
    if (!object || !m_hDC)
        return nullptr;
    return CGdiObject::FromHandle(::SelectObject(m_hDC, object->m_hObject));
}

CGdiObject* CDC::SelectStockObject(int index) {
    HGDIOBJ stock = ::GetStockObject(index);
    return stock ? CGdiObject::FromHandle(::SelectObject(m_hDC, stock)) : nullptr;
}

CPen* CDC::GetCurrentPen() const {
    return static_cast<CPen*>(CGdiObject::FromHandle(::GetCurrentObject(m_hDC, OBJ_PEN)));
}
CBrush* CDC::GetCurrentBrush() const {
    return static_cast<CBrush*>(CGdiObject::FromHandle(::GetCurrentObject(m_hDC, OBJ_BRUSH)));
}
CFont* CDC::GetCurrentFont() const {
    return static_cast<CFont*>(CGdiObject::FromHandle(::GetCurrentObject(m_hDC, OBJ_FONT)));
}
CBitmap* CDC::GetCurrentBitmap() const {
    return static_cast<CBitmap*>(CGdiObject::FromHandle(::GetCurrentObject(m_hDC, OBJ_BITMAP)));
}

// Returns the origin before the change, or (0, 0) if the call fails.
CPoint CDC::SetViewportOrg(int x, int y) {
    POINT old{0, 0};
    ::SetViewportOrgEx(m_hDC, x, y, &old);
    return old;
}
CPoint CDC::GetViewportOrg() const {
    POINT origin{0, 0};
    ::GetViewportOrgEx(m_hDC, &origin);
    return origin;
}
CPoint CDC::OffsetViewportOrg(int dx, int dy) {
    POINT old{0, 0};
    ::OffsetViewportOrgEx(m_hDC, dx, dy, &old);
    return old;
}
CPoint CDC::SetWindowOrg(int x, int y) {
    POINT old{0, 0};
    ::SetWindowOrgEx(m_hDC, x, y, &old);
    return old;
}
CPoint CDC::SetBrushOrg(int x, int y) {
    POINT old{0, 0};
    ::SetBrushOrgEx(m_hDC, x, y, &old);
    return old;
}
CPoint CDC::MoveTo(int x, int y) {
    POINT old{0, 0};
    ::MoveToEx(m_hDC, x, y, &old);
    return old;
}

void CDC::FillRect(LPCRECT rect, CBrush* brush) {
    ::FillRect(m_hDC, rect, brush ? static_cast<HBRUSH>(brush->m_hObject) : nullptr);
}

// Fills by drawing an empty string with an opaque background, which needs no brush, then restores
// the background colour.
void CDC::FillSolidRect(LPCRECT rect, COLORREF color) {
    COLORREF old = ::SetBkColor(m_hDC, color);
    ::ExtTextOutW(m_hDC, 0, 0, ETO_OPAQUE, rect, nullptr, 0, nullptr);
    ::SetBkColor(m_hDC, old);
}

void CDC::FillSolidRect(int x, int y, int width, int height, COLORREF color) {
    RECT rect{x, y, x + width, y + height};
    FillSolidRect(&rect, color);
}

void CDC::FrameRect(LPCRECT rect, CBrush* brush) {
    ::FrameRect(m_hDC, rect, brush ? static_cast<HBRUSH>(brush->m_hObject) : nullptr);
}

void CDC::Draw3dRect(LPCRECT rect, COLORREF top_left, COLORREF bottom_right) {
    Draw3dRect(rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top, top_left,
               bottom_right);
}

// For a 10 by 6 box at (0, 0), the top line covers x 0 to 8 and the left line y 0 to 4, leaving
// both shared corners to bottom_right.
void CDC::Draw3dRect(int x, int y, int width, int height, COLORREF top_left,
                     COLORREF bottom_right) {
    FillSolidRect(x, y, width - 1, 1, top_left);
    FillSolidRect(x, y, 1, height - 1, top_left);
    // The negative width runs back from the outer edge: x 10 and width -1 give the rectangle from
    // 10 to 9, which is column 9.
    FillSolidRect(x + width, y, -1, height, bottom_right);
    FillSolidRect(x, y + height, width, -1, bottom_right);
}

BOOL CDC::BitBlt(int x, int y, int width, int height, CDC* src, int sx, int sy, DWORD rop) {
    return ::BitBlt(m_hDC, x, y, width, height, src ? src->m_hDC : nullptr, sx, sy, rop);
}

BOOL CDC::StretchBlt(int x, int y, int width, int height, CDC* src, int sx, int sy, int sw, int sh,
                     DWORD rop) {
    return ::StretchBlt(m_hDC, x, y, width, height, src ? src->m_hDC : nullptr, sx, sy, sw, sh,
                        rop);
}

BOOL CDC::TransparentBlt(int x, int y, int width, int height, CDC* src, int sx, int sy, int sw,
                         int sh, UINT transparent) {
    return ::TransparentBlt(m_hDC, x, y, width, height, src ? src->m_hDC : nullptr, sx, sy, sw, sh,
                            transparent);
}

CSize CDC::GetTextExtent(LPCTSTR text, int count) const {
    SIZE size{0, 0};
    ::GetTextExtentPoint32W(m_hDC, text, count, &size);
    return size;
}

CPaintDC::CPaintDC(CWnd* wnd) : m_hWnd(wnd ? wnd->m_hWnd : nullptr) {
    Attach(::BeginPaint(m_hWnd, &m_ps));
}

CPaintDC::~CPaintDC() {
    // Detached before EndPaint, so that ~CDC does not call DeleteDC on a handle from BeginPaint.
    Detach();
    ::EndPaint(m_hWnd, &m_ps);
}

// A null wnd gives the context of the whole screen.
CClientDC::CClientDC(CWnd* wnd) : m_hWnd(wnd ? wnd->m_hWnd : nullptr) {
    Attach(::GetDC(m_hWnd));
}

CClientDC::~CClientDC() {
    // A context from GetDC must be released, not deleted, so it is taken out before ~CDC runs.
    HDC hdc = Detach();
    if (hdc)
        ::ReleaseDC(m_hWnd, hdc);
}

// Unlike CClientDC, this covers the whole window, including its frame and caption.
CWindowDC::CWindowDC(CWnd* wnd) : m_hWnd(wnd ? wnd->m_hWnd : nullptr) {
    Attach(::GetWindowDC(m_hWnd));
}

CWindowDC::~CWindowDC() {
    HDC hdc = Detach();
    if (hdc)
        ::ReleaseDC(m_hWnd, hdc);
}
