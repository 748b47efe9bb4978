// The image decompression library of the handheld: one indirect call that reads a BMP, GIF or
// JPEG picture through the caller's read callback and delivers a DIB section at the depth asked.
#pragma once

#include "platform/gdi/types.h"
#include "platform/kernel/types.h"

// Progressive rendering objects are not offered: the library always hands back a null one.
struct IImageRender;

// Reads up to `size` bytes into `buffer`; returns how many it read (0 at the end).
using GETIMAGEDATA = DWORD (*)(LPSTR buffer, DWORD size, LPARAM user);
// Told once when the decode has finished.
using PROGRESSFUNC = void (*)(IImageRender* render, BOOL complete, LPARAM user);

// The information block of a decode. Its size field is sizeof(DecompressImageInfo) here (the
// record holds pointers).
struct DecompressImageInfo {
    DWORD dwSize;
    // Read buffer lent by the caller (null: the library uses its own); its first
    // dwBufferCurrent bytes, when not 0, are picture data the caller has read already.
    LPBYTE pbBuffer;
    DWORD dwBufferMax;
    DWORD dwBufferCurrent;
    HBITMAP* phBM;                // receives the bitmap, or null on failure
    IImageRender** ppImageRender; // receives null when given
    int iBitDepth;                // 1, 4, 8, 16, 24 or 32; 0 asks for the screen's depth
    LPARAM lParam;                // passed to both callbacks
    HDC hdc;                      // reference context (may be null)
    int iScale;                   // percent; 0 counts as 100
    int iMaxWidth;                // a bigger picture is shrunk to fit, keeping its proportions
    int iMaxHeight;
    GETIMAGEDATA pfnGetData;
    PROGRESSFUNC pfnImageProgress;
    COLORREF crTransparentOverride; // colour of transparent GIF pixels; CLR_INVALID: their own
};

// S_OK with *phBM set, or a failure result (E_INVALIDARG for a bad block, E_FAIL for a picture
// that cannot be read, E_OUTOFMEMORY when it is too large) with *phBM null.
HRESULT DecompressImageIndirect(DecompressImageInfo* info);

namespace handheld::media {

// Decodes a picture file (a handheld path) with the library above at `depth` (0: the screen's);
// null when the file does not open or is not a picture the library reads. The shell's picture
// loading builds on this.
HBITMAP decode_picture_file(LPCWSTR handheld_path, int depth = 0);

} // namespace handheld::media
