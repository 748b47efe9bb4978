// A memory DC with a 24-bit top-down DIB section selected into it: pixels that the program reads
// and writes byte by byte (blue, green, red; rows padded to a multiple of 4 bytes).
#pragma once

#include "platform/classlib/dc.h"

// Bytes that pad a 24-bit row of that width to a multiple of 4.
int RowPadding24(int width);
// n, or n + 1 when n is odd.
int RoundUpToEven(int n);

class CDibSurface {
  public:
    CDibSurface() = default;
    CDibSurface(const CDibSurface&) = delete;
    CDibSurface& operator=(const CDibSurface&) = delete;
    ~CDibSurface() { Release(); }

    // A zeroed surface of that size, compatible with the DC (null: the screen).
    BOOL Create(CDC* dc, int width, int height);
    // A copy of the bitmap; a bitmap that cannot be read leaves only the memory DC.
    BOOL CreateFromBitmap(CDC* dc, CBitmap* bitmap);
    BOOL Recreate(CDC* dc, int width, int height);
    BOOL RecreateFromBitmap(CDC* dc, CBitmap* bitmap);
    void Release();

    HDC GetDC() const { return m_dc; }
    CDC* GetCDC() const { return CDC::FromHandle(m_dc); }
    BYTE* GetBits() const { return m_bits; }
    int GetWidth() const { return m_width; }
    int GetHeight() const { return m_height; }
    int GetRowBytes() const { return m_width * 3 + RowPadding24(m_width); }
    bool IsEmpty() const { return !m_bits || m_width <= 0 || m_height <= 0; }
    // The pixel's first (blue) byte; the caller keeps (x, y) inside the surface.
    BYTE* PixelAt(int x, int y) const {
        return m_bits + static_cast<size_t>(y) * GetRowBytes() + static_cast<size_t>(x) * 3;
    }

  private:
    BOOL MakeSection(int width, int height, WORD planes);

    HDC m_dc = nullptr;
    HBITMAP m_section = nullptr;
    BYTE* m_bits = nullptr;
    int m_width = 0;
    int m_height = 0;
};
