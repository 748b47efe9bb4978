// The handheld's drawing calls: device contexts, bitmaps and blits, pens and brushes, shapes,
// clipping, fonts and text. Invalid handles fail with the documented value and last error.
#pragma once

#include "platform/gdi/constants.h"
#include "platform/gdi/rect.h"
#include "platform/gdi/types.h"

// Device contexts.
HDC CreateCompatibleDC(HDC hdc);
// Only the display: L"DISPLAY" as driver or device name.
HDC CreateDCW(LPCWSTR driver, LPCWSTR device, LPCWSTR output, const void* mode);
BOOL DeleteDC(HDC hdc);
// A saved level is a whole DcState, so objects, colours, modes, origins and the clip region come
// back together.
int SaveDC(HDC hdc);
// A positive value names a level returned by SaveDC; a negative one counts back from the latest,
// so -1 undoes the last save.
BOOL RestoreDC(HDC hdc, int saved);
int GetDeviceCaps(HDC hdc, int index);

// Objects.
HGDIOBJ SelectObject(HDC hdc, HGDIOBJ object);
// A context holds its selected pen, brush, font and bitmap through shared pointers, so their
// storage lasts as long as a current or saved state refers to them.
BOOL DeleteObject(HGDIOBJ object);
int GetObjectW(HGDIOBJ object, int size, LPVOID buffer);
// An inline function instead of a macro, so the short name obeys scope and does not rewrite
// members of the same name elsewhere.
inline int GetObject(HGDIOBJ object, int size, LPVOID buffer) {
    return GetObjectW(object, size, buffer);
}
DWORD GetObjectType(HGDIOBJ object);
// Stock objects are shared, so callers need not delete them.
HGDIOBJ GetStockObject(int index);
HGDIOBJ GetCurrentObject(HDC hdc, UINT type);
DWORD GetSysColor(int index);
HBRUSH GetSysColorBrush(int index);

// Attributes.
COLORREF SetTextColor(HDC hdc, COLORREF color);
COLORREF GetTextColor(HDC hdc);
COLORREF SetBkColor(HDC hdc, COLORREF color);
COLORREF GetBkColor(HDC hdc);
// In OPAQUE mode, the initial one, DrawTextW fills the background behind each line that has a
// width before drawing its glyphs.
int SetBkMode(HDC hdc, int mode);
int GetBkMode(HDC hdc);
int SetROP2(HDC hdc, int mode);
int GetROP2(HDC hdc);
int SetStretchBltMode(HDC hdc, int mode);
int GetStretchBltMode(HDC hdc);
int SetPolyFillMode(HDC hdc, int mode);
int GetPolyFillMode(HDC hdc);
// DrawTextW works out its line positions from its rectangle and format flags, not from this
// setting.
UINT SetTextAlign(HDC hdc, UINT align);
UINT GetTextAlign(HDC hdc);
// The viewport origin is added and the window origin subtracted: with a window origin of 10 and a
// viewport origin of 30, logical x 12 is device x 32. Surface contexts then add their own origin.
BOOL SetViewportOrgEx(HDC hdc, int x, int y, LPPOINT previous);
BOOL GetViewportOrgEx(HDC hdc, LPPOINT origin);
BOOL OffsetViewportOrgEx(HDC hdc, int dx, int dy, LPPOINT previous);
BOOL SetWindowOrgEx(HDC hdc, int x, int y, LPPOINT previous);
BOOL GetWindowOrgEx(HDC hdc, LPPOINT origin);
BOOL SetBrushOrgEx(HDC hdc, int x, int y, LPPOINT previous);
BOOL GetBrushOrgEx(HDC hdc, LPPOINT origin);

// Pens and brushes.
HPEN CreatePen(int style, int width, COLORREF color);
HPEN CreatePenIndirect(const LOGPEN* pen);
HBRUSH CreateSolidBrush(COLORREF color);
HBRUSH CreatePatternBrush(HBITMAP bitmap);
HBRUSH CreateBrushIndirect(const LOGBRUSH* brush);

// Bitmaps.
HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bits_per_pixel, const void* bits);
HBITMAP CreateCompatibleBitmap(HDC hdc, int width, int height);
// The address stored through bits points at the bitmap's own pixels, so it must not be freed
// separately or used after the bitmap is gone.
HBITMAP CreateDIBSection(HDC hdc, const BITMAPINFO* info, UINT usage, void** bits, HANDLE section,
                         DWORD offset);
// Works on the DIB section currently selected into the context, so select the bitmap first.
UINT SetDIBColorTable(HDC hdc, UINT start, UINT count, const RGBQUAD* colors);
UINT GetDIBColorTable(HDC hdc, UINT start, UINT count, RGBQUAD* colors);
COLORREF SetPixel(HDC hdc, int x, int y, COLORREF color);
COLORREF GetPixel(HDC hdc, int x, int y);

// Blits.
BOOL BitBlt(HDC dst, int x, int y, int width, int height, HDC src, int sx, int sy, DWORD rop);
BOOL StretchBlt(HDC dst, int x, int y, int width, int height, HDC src, int sx, int sy, int sw,
                int sh, DWORD rop);
BOOL PatBlt(HDC hdc, int x, int y, int width, int height, DWORD rop);
// The source is a device context or a bitmap handle; pixels of the transparent colour are
// left out.
BOOL TransparentImage(HDC dst, int x, int y, int width, int height, HANDLE src, int sx, int sy,
                      int sw, int sh, COLORREF transparent);
BOOL TransparentBlt(HDC dst, int x, int y, int width, int height, HDC src, int sx, int sy, int sw,
                    int sh, UINT transparent);

// Lines and shapes.
BOOL MoveToEx(HDC hdc, int x, int y, LPPOINT previous);
// Draws from the current position and leaves it at the end point, so successive calls join up;
// MoveToEx sets the start.
BOOL LineTo(HDC hdc, int x, int y);
BOOL GetCurrentPositionEx(HDC hdc, LPPOINT position);
BOOL Polyline(HDC hdc, const POINT* points, int count);
BOOL Polygon(HDC hdc, const POINT* points, int count);
BOOL Rectangle(HDC hdc, int left, int top, int right, int bottom);
BOOL RoundRect(HDC hdc, int left, int top, int right, int bottom, int width, int height);
BOOL Ellipse(HDC hdc, int left, int top, int right, int bottom);
int FillRect(HDC hdc, const RECT* rect, HBRUSH brush);
// The frame lies inside the rectangle: {0, 0, 10, 5} touches columns 0 and 9 and rows 0 and 4.
int FrameRect(HDC hdc, const RECT* rect, HBRUSH brush);
// A second call with the same rectangle restores the pixels.
BOOL InvertRect(HDC hdc, const RECT* rect);
// With BF_ADJUST the rectangle is written back as the area left inside the edge; without it the
// rectangle is unchanged.
BOOL DrawEdge(HDC hdc, LPRECT rect, UINT edge, UINT flags);
// To erase a focus rectangle, pass the same rectangle with the same origins, because the dots are
// counted from its corner.
BOOL DrawFocusRect(HDC hdc, const RECT* rect);

// Regions and clipping.
HRGN CreateRectRgn(int left, int top, int right, int bottom);
HRGN CreateRectRgnIndirect(const RECT* rect);
// The destination must be an existing region, and it may also be one of the sources.
int CombineRgn(HRGN dst, HRGN a, HRGN b, int mode);
BOOL SetRectRgn(HRGN region, int left, int top, int right, int bottom);
int OffsetRgn(HRGN region, int dx, int dy);
int GetRgnBox(HRGN region, LPRECT rect);
BOOL PtInRegion(HRGN region, int x, int y);
BOOL RectInRegion(HRGN region, const RECT* rect);
BOOL EqualRgn(HRGN a, HRGN b);
BOOL FillRgn(HDC hdc, HRGN region, HBRUSH brush);
// Clip regions are in device coordinates, so the window and viewport origins do not shift them. A
// null region removes the clip.
int SelectClipRgn(HDC hdc, HRGN region);
// Takes logical coordinates, unlike SelectClipRgn.
int IntersectClipRect(HDC hdc, int left, int top, int right, int bottom);
int ExcludeClipRect(HDC hdc, int left, int top, int right, int bottom);
int GetClipBox(HDC hdc, LPRECT rect);
// 1 and a copy in the region when the context has a clip region, 0 when it has none.
int GetClipRgn(HDC hdc, HRGN region);
BOOL PtVisible(HDC hdc, int x, int y);
BOOL RectVisible(HDC hdc, const RECT* rect);

// Fonts and text.
HFONT CreateFontIndirectW(const LOGFONTW* font);
// A negative height is the em size, a positive one the cell height, and 0 means 12 pixels per em.
// Weights from FW_SEMIBOLD up count as bold, and NONANTIALIASED_QUALITY turns smoothing off.
HFONT CreateFontW(int height, int width, int escapement, int orientation, int weight, DWORD italic,
                  DWORD underline, DWORD strike_out, DWORD charset, DWORD out_precision,
                  DWORD clip_precision, DWORD quality, DWORD pitch_and_family, LPCWSTR face);
BOOL GetTextMetricsW(HDC hdc, LPTEXTMETRICW metrics);
BOOL GetTextExtentPoint32W(HDC hdc, LPCWSTR text, int count, LPSIZE size);
// The dx array receives running widths from the start of the text, not the advance of each
// character.
BOOL GetTextExtentExPointW(HDC hdc, LPCWSTR text, int count, int max_extent, LPINT fit, LPINT dx,
                           LPSIZE size);
int GetTextFaceW(HDC hdc, int count, LPWSTR face);
BOOL ExtTextOutW(HDC hdc, int x, int y, UINT options, const RECT* rect, LPCWSTR text, UINT count,
                 const INT* dx);
BOOL TextOutW(HDC hdc, int x, int y, LPCWSTR text, int count);
// A negative count means the text ends at its terminator. DT_CALCRECT draws nothing and moves just
// the right and bottom edges to fit the text.
int DrawTextW(HDC hdc, LPCWSTR text, int count, LPRECT rect, UINT format);

// The short names from here on forward to the wide versions, so text arguments must be wide
// strings.
inline HDC CreateDC(LPCWSTR driver, LPCWSTR device, LPCWSTR output, const void* mode) {
    return CreateDCW(driver, device, output, mode);
}
inline HFONT CreateFontIndirect(const LOGFONTW* font) {
    return CreateFontIndirectW(font);
}
inline BOOL GetTextMetrics(HDC hdc, LPTEXTMETRICW metrics) {
    return GetTextMetricsW(hdc, metrics);
}
inline BOOL GetTextExtentPoint32(HDC hdc, LPCWSTR text, int count, LPSIZE size) {
    return GetTextExtentPoint32W(hdc, text, count, size);
}
inline BOOL GetTextExtentExPoint(HDC hdc, LPCWSTR text, int count, int max_extent, LPINT fit,
                                 LPINT dx, LPSIZE size) {
    return GetTextExtentExPointW(hdc, text, count, max_extent, fit, dx, size);
}
inline int GetTextFace(HDC hdc, int count, LPWSTR face) {
    return GetTextFaceW(hdc, count, face);
}
inline BOOL ExtTextOut(HDC hdc, int x, int y, UINT options, const RECT* rect, LPCWSTR text,
                       UINT count, const INT* dx) {
    return ExtTextOutW(hdc, x, y, options, rect, text, count, dx);
}
inline BOOL TextOut(HDC hdc, int x, int y, LPCWSTR text, int count) {
    return TextOutW(hdc, x, y, text, count);
}
inline int DrawText(HDC hdc, LPCWSTR text, int count, LPRECT rect, UINT format) {
    return DrawTextW(hdc, text, count, rect, format);
}
