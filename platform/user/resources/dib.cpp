/*
 * Turns the bytes of a packed DIB into a GDI bitmap in two steps. The first checks the header and
 * sizes and fills a view that points into the caller's bytes; the second builds a fresh header and
 * colour table and copies the chosen rows into a new DIB section. The view owns nothing, so the
 * bytes must stay alive until the second step is done.
 */
#include "platform/user/resources/dib.h"

#include <cstring>
#include <vector>

#include "platform/gdi/gdi.h"

namespace handheld::resources {

// Requires a nonzero rows_factor. Parts of out are written before the checks finish, so its
// contents mean nothing after a false return.
bool read_packed_dib(const unsigned char* data, size_t size, PackedDib& out, int rows_factor) {
    if (!data || size < sizeof(BITMAPINFOHEADER))
        return false;
    // Copied because resource bytes need not be aligned for the structure.
    std::memcpy(&out.info, data, sizeof(BITMAPINFOHEADER));
    const BITMAPINFOHEADER& h = out.info;
    if (h.biSize < sizeof(BITMAPINFOHEADER) || h.biSize > size || h.biPlanes != 1)
        return false;
    switch (h.biBitCount) {
    case 1:
    case 4:
    case 8:
    case 16:
    case 24:
    case 32:
        break;
    default:
        return false;
    }
    bool bitfields = h.biCompression == BI_BITFIELDS && (h.biBitCount == 16 || h.biBitCount == 32);
    if (h.biCompression != BI_RGB && !bitfields)
        return false;
    // The limits also keep later arithmetic in range: negating the height cannot overflow.
    if (h.biWidth <= 0 || h.biWidth > 16384 || h.biHeight == 0 || h.biHeight < -16384 ||
        h.biHeight > 16384)
        return false;
    int rows = h.biHeight < 0 ? -h.biHeight : h.biHeight;
    if (rows % rows_factor != 0)
        return false;
    size_t colors = 0;
    // A zero biClrUsed means a full table: 16 entries at 4 bits, 256 at 8.
    if (h.biBitCount <= 8)
        colors = h.biClrUsed ? h.biClrUsed : (size_t{1} << h.biBitCount);
    if (colors > 256)
        return false;
    // Bit fields store three 4-byte masks in place of a colour table.
    size_t table = bitfields ? 12 : colors * 4;
    size_t offset = h.biSize + table;
    // Rows are padded to 4 bytes: 10 pixels at 24 bits are 240 bits, rounded up to 8 units of 32
    // bits, or 32 bytes.
    out.row_bytes = ((static_cast<size_t>(h.biWidth) * h.biBitCount + 31) / 32) * 4;
    // Icons count their mask rows in the height; only the colour rows have this row size.
    if (offset > size || (size - offset) / out.row_bytes < static_cast<size_t>(rows / rows_factor))
        return false;
    out.header = reinterpret_cast<const BITMAPINFOHEADER*>(data);
    out.colors = data + h.biSize;
    out.color_count = colors;
    out.bits = data + offset;
    out.width = h.biWidth;
    // Still counts the mask rows of an icon: a 32 by 32 icon gives 64 here.
    out.height = rows;
    out.top_down = h.biHeight < 0;
    return true;
}

HBITMAP dib_section_from(const PackedDib& dib, int first_row, int rows, int bits_override,
                         const unsigned char* bits_at) {
    int bits = bits_override ? bits_override : dib.info.biBitCount;
    size_t colors = bits <= 8 ? (size_t{1} << bits) : 0;
    if (!bits_override)
        colors = dib.color_count;
    bool bitfields = !bits_override && dib.info.biCompression == BI_BITFIELDS;
    std::vector<unsigned char> info_bytes(sizeof(BITMAPINFOHEADER) + 4 * 256 + 12);
    BITMAPINFOHEADER h{};
    h.biSize = sizeof(BITMAPINFOHEADER);
    h.biWidth = dib.width;
    // Keeping the sign of the height keeps the row order, so the rows can be copied without
    // flipping.
    h.biHeight = dib.top_down ? -rows : rows;
    h.biPlanes = 1;
    h.biBitCount = static_cast<WORD>(bits);
    h.biCompression = bitfields ? BI_BITFIELDS : BI_RGB;
    h.biClrUsed = static_cast<DWORD>(colors);
    std::memcpy(info_bytes.data(), &h, sizeof h);
    if (bits_override == 1) {
        // Masks: 0 black, 1 white.
        const unsigned char mono[8] = {0, 0, 0, 0, 255, 255, 255, 0};
        std::memcpy(info_bytes.data() + sizeof h, mono, sizeof mono);
    } else if (bitfields) {
        std::memcpy(info_bytes.data() + sizeof h, dib.colors, 12);
    } else {
        std::memcpy(info_bytes.data() + sizeof h, dib.colors, colors * 4);
    }
    void* pixels = nullptr;
    HBITMAP bitmap =
        CreateDIBSection(nullptr, reinterpret_cast<const BITMAPINFO*>(info_bytes.data()),
                         DIB_RGB_COLORS, &pixels, nullptr, 0);
    if (!bitmap || !pixels)
        return bitmap;
    // Recomputed because an override changes the depth: 32 pixels take 4 bytes a row as a mask but
    // 96 at 24 bits.
    size_t row_bytes = ((static_cast<size_t>(dib.width) * bits + 31) / 32) * 4;
    // With bits_at given, first_row is not used. Nothing here checks that enough rows follow, so
    // the caller must.
    const unsigned char* source = bits_at ? bits_at : dib.bits + row_bytes * first_row;
    std::memcpy(pixels, source, row_bytes * rows);
    return bitmap;
}

} // namespace handheld::resources
