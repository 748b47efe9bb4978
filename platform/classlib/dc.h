// CDC and its scoped kinds: a device context with the drawing calls as members. CPaintDC
// brackets a WM_PAINT (BeginPaint/EndPaint), CClientDC and CWindowDC borrow a window's DC and
// give it back when they go.
#pragma once

#include "platform/classlib/cstring.h"
#include "platform/classlib/gdi_objects.h"
#include "platform/classlib/geometry.h"
#include "platform/user/user.h"

class CWnd;

// The inline members pass m_hDC to the global GDI function of the same name. The leading :: is
// needed: inside the class an unqualified name finds the member first, so the call would fail to
// compile or call itself.
class CDC : public CObject {
    DECLARE_DYNAMIC(CDC)
  public:
    CDC() = default;
    ~CDC() override;
    // A copy would leave two objects naming one handle, with no single one responsible for giving
    // it up.
    CDC(const CDC&) = delete;
    CDC& operator=(const CDC&) = delete;

    // Null means no DC is held. The inline members do not test for it; the GDI call then fails and
    // reports that through its own return value.
    HDC m_hDC = nullptr;
    // The inline queries below, such as GetTextColor and GetClipBox, read m_hDC, so changing this
    // handle alone does not change their answers.
    HDC m_hAttribDC = nullptr;

    operator HDC() const { return m_hDC; }
    // Reads the member directly, so the object pointer itself must not be null.
    HDC GetSafeHdc() const { return m_hDC; }

    // A permanent CDC of the handle, else a temporary one (null for a null handle).
    static CDC* FromHandle(HDC hdc);
    static void DeleteTempMap();

    BOOL Attach(HDC hdc);
    HDC Detach();
    BOOL DeleteDC();
    BOOL CreateCompatibleDC(CDC* dc);
    BOOL CreateDC(LPCTSTR driver, LPCTSTR device, LPCTSTR output, const void* mode);
    int SaveDC() { return ::SaveDC(m_hDC); }
    // Takes the level SaveDC returned, or a negative number counted back from the latest save: -1
    // undoes the last one. The selections and colours live in the DC, so this object has no copy
    // to bring back in step.
    BOOL RestoreDC(int saved) { return ::RestoreDC(m_hDC, saved); }
    int GetDeviceCaps(int index) const { return ::GetDeviceCaps(m_hDC, index); }

    // Selection gives back what was selected before (as a temporary object when nobody wraps it).
    CPen* SelectObject(CPen* pen);
    CBrush* SelectObject(CBrush* brush);
    CFont* SelectObject(CFont* font);
    CBitmap* SelectObject(CBitmap* bitmap);
    CGdiObject* SelectObject(CGdiObject* object);
    // Returns the raw previous handle without wrapping it. Keep it and select it back before
    // deleting the object selected here, because GDI objects must not be deleted while a DC uses
    // them.
    HGDIOBJ SelectObject(HGDIOBJ object) { return ::SelectObject(m_hDC, object); }
    CGdiObject* SelectStockObject(int index);
    CPen* GetCurrentPen() const;
    CBrush* GetCurrentBrush() const;
    CFont* GetCurrentFont() const;
    CBitmap* GetCurrentBitmap() const;

    // Gives back the previous colour, or CLR_INVALID on failure, so a caller can restore it after
    // drawing.
    COLORREF SetTextColor(COLORREF color) { return ::SetTextColor(m_hDC, color); }
    COLORREF GetTextColor() const { return ::GetTextColor(m_hDC); }
    COLORREF SetBkColor(COLORREF color) { return ::SetBkColor(m_hDC, color); }
    COLORREF GetBkColor() const { return ::GetBkColor(m_hDC); }
    int SetBkMode(int mode) { return ::SetBkMode(m_hDC, mode); }
    int GetBkMode() const { return ::GetBkMode(m_hDC); }
    int SetROP2(int mode) { return ::SetROP2(m_hDC, mode); }
    int SetStretchBltMode(int mode) { return ::SetStretchBltMode(m_hDC, mode); }
    UINT SetTextAlign(UINT align) { return ::SetTextAlign(m_hDC, align); }
    CPoint SetViewportOrg(int x, int y);
    CPoint SetViewportOrg(POINT p) { return SetViewportOrg(p.x, p.y); }
    CPoint GetViewportOrg() const;
    CPoint OffsetViewportOrg(int dx, int dy);
    CPoint SetWindowOrg(int x, int y);
    CPoint SetBrushOrg(int x, int y);

    CPoint MoveTo(int x, int y);
    CPoint MoveTo(POINT p) { return MoveTo(p.x, p.y); }
    // Draws from the current position up to but not including the end point, then moves the
    // position there. After MoveTo(0, 0), LineTo(10, 0) with a one-pixel pen sets x from 0 to 9.
    BOOL LineTo(int x, int y) { return ::LineTo(m_hDC, x, y); }
    BOOL LineTo(POINT p) { return LineTo(p.x, p.y); }
    BOOL Polyline(const POINT* points, int count) { return ::Polyline(m_hDC, points, count); }
    BOOL Polygon(const POINT* points, int count) { return ::Polygon(m_hDC, points, count); }
    BOOL Rectangle(int l, int t, int r, int b) { return ::Rectangle(m_hDC, l, t, r, b); }
    BOOL Rectangle(LPCRECT rect) {
        return Rectangle(rect->left, rect->top, rect->right, rect->bottom);
    }
    BOOL RoundRect(int l, int t, int r, int b, int w, int h) {
        return ::RoundRect(m_hDC, l, t, r, b, w, h);
    }
    // The corner holds the full width and height of the rounding ellipse, not its radii: (8, 8)
    // rounds each corner with a radius of 4.
    BOOL RoundRect(LPCRECT rect, POINT corner) {
        return RoundRect(rect->left, rect->top, rect->right, rect->bottom, corner.x, corner.y);
    }
    BOOL Ellipse(int l, int t, int r, int b) { return ::Ellipse(m_hDC, l, t, r, b); }
    BOOL Ellipse(LPCRECT rect) { return Ellipse(rect->left, rect->top, rect->right, rect->bottom); }
    void FillRect(LPCRECT rect, CBrush* brush);
    void FillSolidRect(LPCRECT rect, COLORREF color);
    void FillSolidRect(int x, int y, int width, int height, COLORREF color);
    void FrameRect(LPCRECT rect, CBrush* brush);
    void InvertRect(LPCRECT rect) { ::InvertRect(m_hDC, rect); }
    void Draw3dRect(LPCRECT rect, COLORREF top_left, COLORREF bottom_right);
    void Draw3dRect(int x, int y, int width, int height, COLORREF top_left, COLORREF bottom_right);
    // The rectangle is not const because BF_ADJUST shrinks it to the area inside the edge.
    BOOL DrawEdge(LPRECT rect, UINT edge, UINT flags) {
        return ::DrawEdge(m_hDC, rect, edge, flags);
    }
    // Drawn by XOR, so a second call with the same rectangle erases it; drawing calls must stay
    // paired.
    void DrawFocusRect(LPCRECT rect) { ::DrawFocusRect(m_hDC, rect); }
    COLORREF SetPixel(int x, int y, COLORREF color) { return ::SetPixel(m_hDC, x, y, color); }
    COLORREF GetPixel(int x, int y) const { return ::GetPixel(m_hDC, x, y); }

    BOOL BitBlt(int x, int y, int width, int height, CDC* src, int sx, int sy, DWORD rop);
    BOOL StretchBlt(int x, int y, int width, int height, CDC* src, int sx, int sy, int sw, int sh,
                    DWORD rop);
    BOOL PatBlt(int x, int y, int width, int height, DWORD rop) {
        return ::PatBlt(m_hDC, x, y, width, height, rop);
    }
    BOOL TransparentBlt(int x, int y, int width, int height, CDC* src, int sx, int sy, int sw,
                        int sh, UINT transparent);

    // A count of -1 means null-terminated text. With DT_CALCRECT nothing is drawn and the
    // rectangle is resized to fit.
    int DrawText(LPCTSTR text, int count, LPRECT rect, UINT format) {
        return ::DrawTextW(m_hDC, text, count, rect, format);
    }
    int DrawText(const CString& text, LPRECT rect, UINT format) {
        return DrawText(text, text.GetLength(), rect, format);
    }
    BOOL TextOut(int x, int y, LPCTSTR text, int count) {
        return ::TextOutW(m_hDC, x, y, text, count);
    }
    BOOL TextOut(int x, int y, const CString& text) {
        return TextOut(x, y, text, text.GetLength());
    }
    // The count is in characters. A non-null dx supplies the advance for each of them; null uses
    // the font's own spacing.
    BOOL ExtTextOut(int x, int y, UINT options, LPCRECT rect, LPCTSTR text, UINT count,
                    const int* dx) {
        return ::ExtTextOutW(m_hDC, x, y, options, rect, text, count, dx);
    }
    CSize GetTextExtent(LPCTSTR text, int count) const;
    CSize GetTextExtent(const CString& text) const { return GetTextExtent(text, text.GetLength()); }
    BOOL GetTextMetrics(LPTEXTMETRICW metrics) const { return ::GetTextMetricsW(m_hDC, metrics); }

    // Can only shrink the clip region. To widen it again, restore a saved DC or select another
    // region.
    int IntersectClipRect(int l, int t, int r, int b) {
        return ::IntersectClipRect(m_hDC, l, t, r, b);
    }
    int IntersectClipRect(LPCRECT rect) {
        return IntersectClipRect(rect->left, rect->top, rect->right, rect->bottom);
    }
    int ExcludeClipRect(int l, int t, int r, int b) { return ::ExcludeClipRect(m_hDC, l, t, r, b); }
    // A null region removes the clipping. GDI works on a copy, so the caller still owns the region
    // and may delete it afterwards.
    int SelectClipRgn(CRgn* region) {
        return ::SelectClipRgn(m_hDC, region ? static_cast<HRGN>(region->m_hObject) : nullptr);
    }
    int GetClipBox(LPRECT rect) const { return ::GetClipBox(m_hDC, rect); }
    BOOL PtVisible(int x, int y) const { return ::PtVisible(m_hDC, x, y); }
    BOOL RectVisible(LPCRECT rect) const { return ::RectVisible(m_hDC, rect); }
};

// Painting of a window's WM_PAINT: BeginPaint on construction, EndPaint when it goes.
class CPaintDC : public CDC {
    DECLARE_DYNAMIC(CPaintDC)
  public:
    // For use while handling WM_PAINT only: BeginPaint validates the update region, without which
    // the window would keep receiving paint messages.
    explicit CPaintDC(CWnd* wnd);
    ~CPaintDC() override;
    // EndPaint needs the structure BeginPaint filled, so it lives as long as the object; its
    // rcPaint bounds the area to redraw.
    PAINTSTRUCT m_ps{};

  protected:
    HWND m_hWnd = nullptr;
};

// The client area's DC of a window (null: the screen), released when it goes.
class CClientDC : public CDC {
    DECLARE_DYNAMIC(CClientDC)
  public:
    explicit CClientDC(CWnd* wnd);
    ~CClientDC() override;

  protected:
    // Kept because releasing a DC takes the window as well as the DC handle.
    HWND m_hWnd = nullptr;
};

// The whole window's DC (null: the screen), released when it goes.
class CWindowDC : public CDC {
    DECLARE_DYNAMIC(CWindowDC)
  public:
    // Coordinates start at the corner of the whole window, title and borders included, while a
    // client DC starts at the client area.
    explicit CWindowDC(CWnd* wnd);
    ~CWindowDC() override;

  protected:
    HWND m_hWnd = nullptr;
};
