/*
 * Builds and frees the memory DC and 24-bit section that make up a pixel surface. Both ways of
 * creating one make the DC first and then share MakeSection; the Recreate forms release the old
 * handles before that, which plain creation does not do.
 */
#include "remote/views/dib_surface.h"

#include "platform/gdi/gdi.h"

int RowPadding24(int width) {
    if (width % 4 == 0)
        return 0;
    // Width 5 has 15 bytes a row: (15 / 4 + 1) * 4 - 15 = 1. A multiple of 4 would get 4 here
    // instead of 0, hence the early return.
    return ((3 * width) / 4 + 1) * 4 - 3 * width;
}

int RoundUpToEven(int n) {
    return n % 2 == 0 ? n : n + 1;
}

BOOL CDibSurface::MakeSection(int width, int height, WORD planes) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    // A negative height makes the section top-down, so row 0 in memory is the top row, as PixelAt
    // counts.
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = planes;
    info.bmiHeader.biBitCount = 24;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    m_section = CreateDIBSection(m_dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!m_section)
        return FALSE;
    m_bits = static_cast<BYTE*>(bits);
    m_width = width;
    m_height = height;
    SelectObject(m_dc, m_section);
    return TRUE;
}

BOOL CDibSurface::Create(CDC* dc, int width, int height) {
    m_dc = CreateCompatibleDC(dc ? dc->m_hDC : nullptr);
    if (!m_dc)
        return FALSE;
    return MakeSection(width, height, 1);
}

BOOL CDibSurface::CreateFromBitmap(CDC* dc, CBitmap* bitmap) {
    m_dc = CreateCompatibleDC(dc ? dc->m_hDC : nullptr);
    if (!m_dc)
        return FALSE;
    BITMAP described{};
    if (!bitmap || !bitmap->m_hObject || !bitmap->GetBitmap(&described))
        return FALSE;
    if (!MakeSection(described.bmWidth, described.bmHeight, described.bmPlanes))
        return FALSE;
    HDC source = CreateCompatibleDC(m_dc);
    // Selected out again below, before the DC goes: a bitmap can be in only one DC at a time, and
    // the caller keeps this one.
    HGDIOBJ old = SelectObject(source, bitmap->m_hObject);
    BitBlt(m_dc, 0, 0, m_width, m_height, source, 0, 0, SRCCOPY);
    SelectObject(source, old);
    DeleteDC(source);
    return TRUE;
}

BOOL CDibSurface::Recreate(CDC* dc, int width, int height) {
    Release();
    return Create(dc, width, height);
}

BOOL CDibSurface::RecreateFromBitmap(CDC* dc, CBitmap* bitmap) {
    Release();
    return CreateFromBitmap(dc, bitmap);
}

void CDibSurface::Release() {
    m_width = 0;
    m_height = 0;
    // The section is deselected by deleting the DC first.
    if (m_dc)
        DeleteDC(m_dc);
    if (m_section)
        DeleteObject(m_section);
    m_dc = nullptr;
    m_section = nullptr;
    // The pixels belong to the section and went with it, so the pointer is only cleared.
    m_bits = nullptr;
}
