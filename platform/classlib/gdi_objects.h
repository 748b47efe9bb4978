// The class library's drawing objects: an object owns its handle and deletes it when it goes,
// unless it was only lent one (FromHandle) or gave it away (Detach).
#pragma once

#include "platform/classlib/cstring.h"
#include "platform/classlib/object.h"
#include "platform/gdi/gdi.h"

class CGdiObject : public CObject {
    DECLARE_DYNAMIC(CGdiObject)
  public:
    CGdiObject() = default;
    ~CGdiObject() override;
    CGdiObject(const CGdiObject&) = delete;
    CGdiObject& operator=(const CGdiObject&) = delete;

    HGDIOBJ m_hObject = nullptr;

    operator HGDIOBJ() const { return m_hObject; }
    HGDIOBJ GetSafeHandle() const { return m_hObject; }

    // The object that wraps the handle: a permanent one, else a temporary one of the handle's
    // kind (CPen, CBrush, CFont, CBitmap, CRgn) that lives until the thread goes idle.
    static CGdiObject* FromHandle(HGDIOBJ handle);
    // Drops the calling thread's temporary drawing objects (the idle time of the thread).
    static void DeleteTempMap();

    BOOL Attach(HGDIOBJ handle);
    HGDIOBJ Detach();
    // Deletes the handle (nothing when there is none).
    BOOL DeleteObject();
    int GetObject(int count, LPVOID buffer) const;
    UINT GetObjectType() const;
    BOOL CreateStockObject(int index);
};

class CPen : public CGdiObject {
    DECLARE_DYNAMIC(CPen)
  public:
    CPen() = default;
    CPen(int style, int width, COLORREF color) { CreatePen(style, width, color); }
    static CPen* FromHandle(HPEN pen) { return static_cast<CPen*>(CGdiObject::FromHandle(pen)); }
    operator HPEN() const { return static_cast<HPEN>(m_hObject); }
    BOOL CreatePen(int style, int width, COLORREF color) {
        return Attach(::CreatePen(style, width, color));
    }
    BOOL CreatePenIndirect(const LOGPEN* pen) { return Attach(::CreatePenIndirect(pen)); }
};

class CBrush : public CGdiObject {
    DECLARE_DYNAMIC(CBrush)
  public:
    CBrush() = default;
    explicit CBrush(COLORREF color) { CreateSolidBrush(color); }
    static CBrush* FromHandle(HBRUSH brush) {
        return static_cast<CBrush*>(CGdiObject::FromHandle(brush));
    }
    operator HBRUSH() const { return static_cast<HBRUSH>(m_hObject); }
    BOOL CreateSolidBrush(COLORREF color) { return Attach(::CreateSolidBrush(color)); }
    BOOL CreatePatternBrush(class CBitmap* bitmap);
    BOOL CreateBrushIndirect(const LOGBRUSH* brush) { return Attach(::CreateBrushIndirect(brush)); }
};

class CFont : public CGdiObject {
    DECLARE_DYNAMIC(CFont)
  public:
    static CFont* FromHandle(HFONT font) {
        return static_cast<CFont*>(CGdiObject::FromHandle(font));
    }
    operator HFONT() const { return static_cast<HFONT>(m_hObject); }
    BOOL CreateFontIndirect(const LOGFONTW* font) { return Attach(::CreateFontIndirectW(font)); }
    BOOL CreateFont(int height, int width, int escapement, int orientation, int weight, BYTE italic,
                    BYTE underline, BYTE strike_out, BYTE char_set, BYTE out_precision,
                    BYTE clip_precision, BYTE quality, BYTE pitch_and_family, LPCTSTR face_name);
    // Height in tenths of a point at the screen's 96 pixels per inch.
    BOOL CreatePointFont(int point_size_tenths, LPCTSTR face_name, class CDC* dc = nullptr);
    int GetLogFont(LOGFONTW* font) const { return GetObject(sizeof(LOGFONTW), font); }
};

class CBitmap : public CGdiObject {
    DECLARE_DYNAMIC(CBitmap)
  public:
    static CBitmap* FromHandle(HBITMAP bitmap) {
        return static_cast<CBitmap*>(CGdiObject::FromHandle(bitmap));
    }
    operator HBITMAP() const { return static_cast<HBITMAP>(m_hObject); }
    // From the resources of the current module state (AfxGetResourceHandle).
    BOOL LoadBitmap(UINT id);
    BOOL LoadBitmap(LPCTSTR name);
    BOOL CreateBitmap(int width, int height, UINT planes, UINT bits_per_pixel, const void* bits) {
        return Attach(::CreateBitmap(width, height, planes, bits_per_pixel, bits));
    }
    BOOL CreateBitmapIndirect(const BITMAP* bitmap);
    BOOL CreateCompatibleBitmap(class CDC* dc, int width, int height);
    int GetBitmap(BITMAP* bitmap) const { return GetObject(sizeof(BITMAP), bitmap); }
};

class CRgn : public CGdiObject {
    DECLARE_DYNAMIC(CRgn)
  public:
    static CRgn* FromHandle(HRGN region) {
        return static_cast<CRgn*>(CGdiObject::FromHandle(region));
    }
    operator HRGN() const { return static_cast<HRGN>(m_hObject); }
    BOOL CreateRectRgn(int left, int top, int right, int bottom) {
        return Attach(::CreateRectRgn(left, top, right, bottom));
    }
    BOOL CreateRectRgnIndirect(LPCRECT rect) { return Attach(::CreateRectRgnIndirect(rect)); }
    int CombineRgn(CRgn* a, CRgn* b, int mode) {
        return ::CombineRgn(static_cast<HRGN>(m_hObject),
                            a ? static_cast<HRGN>(a->m_hObject) : nullptr,
                            b ? static_cast<HRGN>(b->m_hObject) : nullptr, mode);
    }
    BOOL PtInRegion(int x, int y) const { return ::PtInRegion(static_cast<HRGN>(m_hObject), x, y); }
};
