/*
 * Stores the pixels of one image at 1 to 32 bits each and converts between raw pixel values and
 * COLORREF. Surface::create checks the format and derives the masks, shifts and widths that the
 * later conversions rely on, then allocate sizes and zeroes the memory; resize runs allocate again
 * for new dimensions. Single pixels pass through read_row and write_row, which hold the packing of
 * each depth and check no bounds. Indexed surfaces find a colour by searching the palette and
 * remember the last answer until set_palette_entries changes an entry.
 */
#include "platform/gdi/surface.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <limits>

namespace handheld::gdi {

ColorMasks default_masks(int bits_per_pixel) {
    if (bits_per_pixel == 16)
        return {0x7C00, 0x03E0, 0x001F};
    if (bits_per_pixel == 24 || bits_per_pixel == 32)
        return {0x00FF0000, 0x0000FF00, 0x000000FF};
    // Indexed depths have no masks; the zero masks would fail the contiguous check.
    return {};
}

namespace {

bool valid_depth(int bpp) {
    return bpp == 1 || bpp == 4 || bpp == 8 || bpp == 16 || bpp == 24 || bpp == 32;
}

// A mask is usable when it is one run of set bits.
bool contiguous(uint32_t mask) {
    // Zero goes first: countr_zero(0) is 32, and shifting a 32-bit value by 32 is undefined.
    if (mask == 0)
        return false;
    // With the run moved down to bit 0, adding 1 carries through all of it. 0x07E0 becomes 0x3F,
    // and 0x3F & 0x40 is 0; a broken mask such as 5 gives 5 & 6 = 4 and is refused.
    uint32_t shifted = mask >> std::countr_zero(mask);
    return (shifted & (shifted + 1)) == 0;
}

// Widens a channel of n bits to 8 bits by repeating its high bits.
uint32_t widen(uint32_t value, int n) {
    // Wide channels keep their top 8 bits, so 10-bit 0x3FF becomes 0xFF.
    if (n >= 8)
        return value >> (n - 8);
    uint32_t out = 0;
    int filled = 0;
    // Five bits 10000 become 1000010000 after two rounds, and dropping the 2 surplus bits leaves
    // 0x84. A full 0x1F gives 0xFF, so white stays white. The loop ends only for n above 0, which
    // contiguous ensures for each channel.
    while (filled < 8) {
        out = (out << n) | value;
        filled += n;
    }
    return out >> (filled - 8);
}

} // namespace

std::shared_ptr<Surface> Surface::create(Format f) {
    if (f.width <= 0 || f.height <= 0 || !valid_depth(f.bits_per_pixel))
        return nullptr;
    // The constructor is private, so std::make_shared could not call it.
    std::shared_ptr<Surface> s(new Surface);
    s->width_ = f.width;
    s->height_ = f.height;
    s->bpp_ = f.bits_per_pixel;
    s->top_down_ = f.top_down;
    s->fixed_stride_ = f.stride > 0;
    s->stride_ = f.stride;
    if (s->bpp_ <= 8) {
        s->palette_ = std::move(f.palette);
        // This pads a short palette and also cuts a long one, so any raw value masked with
        // raw_mask_ is a valid index.
        s->palette_.resize(size_t{1} << s->bpp_, RGBQUAD{0, 0, 0, 0});
        s->raw_mask_ = (1u << s->bpp_) - 1;
    } else {
        ColorMasks m = f.masks;
        if (m.red == 0 && m.green == 0 && m.blue == 0)
            m = default_masks(s->bpp_);
        // Masks given for 24 bits are ignored, because read_row and write_row use a fixed order of
        // three bytes.
        if (s->bpp_ == 24)
            m = default_masks(24);
        // Masks must fit the pixel and must not overlap, or storing one channel would alter
        // another.
        uint32_t limit = s->bpp_ == 16 ? 0xFFFFu : 0xFFFFFFFFu;
        if (!contiguous(m.red) || !contiguous(m.green) || !contiguous(m.blue) ||
            (m.red & m.green) || (m.red & m.blue) || (m.green & m.blue) ||
            ((m.red | m.green | m.blue) & ~limit))
            return nullptr;
        s->masks_ = m;
        s->raw_mask_ = m.red | m.green | m.blue;
        const uint32_t masks[3] = {m.red, m.green, m.blue};
        for (int i = 0; i < 3; ++i) {
            // For 5-6-5 the shifts become 11, 5, 0 and the widths 5, 6, 5.
            s->shift_[i] = std::countr_zero(masks[i]);
            s->width_bits_[i] = std::popcount(masks[i]);
        }
    }
    if (!s->allocate())
        return nullptr;
    return s;
}

bool Surface::allocate() {
    // The sums are in 64 bits because width times depth can exceed an int. Three pixels of 24 bits
    // are 72 bits: at least 9 bytes, or 12 once aligned to 4.
    uint64_t row_bits = static_cast<uint64_t>(width_) * bpp_;
    uint64_t min_stride = (row_bits + 7) / 8;
    // Capping at the int maximum keeps the cast in range; a capped stride is then refused by the
    // checks below.
    if (!fixed_stride_)
        stride_ = static_cast<int>(
            std::min<uint64_t>(((row_bits + 31) / 32) * 4, std::numeric_limits<int>::max()));
    if (static_cast<uint64_t>(stride_) < min_stride)
        return false;
    uint64_t bytes = static_cast<uint64_t>(stride_) * static_cast<uint64_t>(height_);
    if (bytes > kMaxSurfaceBytes || stride_ > std::numeric_limits<int>::max() / 2)
        return false;
    // The trailing () zeroes the memory, and nothrow turns a failed allocation into a null pointer
    // that the return reports.
    pixels_.reset(new (std::nothrow) uint8_t[static_cast<size_t>(bytes)]());
    return pixels_ != nullptr;
}

bool Surface::resize(int width, int height) {
    if (width <= 0 || height <= 0)
        return false;
    // allocate may overwrite stride_ before it fails, so the stride is saved with the size. The
    // old pixels are held until the new ones exist, so both blocks need memory for a moment.
    int old_w = width_, old_h = height_, old_stride = stride_;
    auto old = std::move(pixels_);
    width_ = width;
    height_ = height;
    if (!allocate()) {
        width_ = old_w;
        height_ = old_h;
        stride_ = old_stride;
        pixels_ = std::move(old);
        return false;
    }
    note_change();
    return true;
}

int Surface::set_palette_entries(int first, const RGBQUAD* entries, int count) {
    if (bpp_ > 8 || first < 0 || count <= 0 || !entries)
        return 0;
    // A first index past the end makes n negative, which the next check turns into 0.
    int n = std::min<int>(count, static_cast<int>(palette_.size()) - first);
    if (n <= 0)
        return 0;
    std::copy(entries, entries + n, palette_.begin() + first);
    // The remembered index may no longer be the nearest one under the new entries.
    cached_color_ = 0xFFFFFFFFu;
    return n;
}

uint32_t Surface::raw_at(int x, int y) const {
    uint32_t v;
    read_row(x, y, 1, &v);
    return v;
}

void Surface::set_raw(int x, int y, uint32_t raw) {
    write_row(x, y, 1, &raw);
}

void Surface::read_row(int x, int y, int n, uint32_t* out) const {
    const uint8_t* r = row(y);
    switch (bpp_) {
    case 32: {
        const uint8_t* p = r + static_cast<size_t>(x) * 4;
        for (int i = 0; i < n; ++i, p += 4) {
            // memcpy is used because a caller's stride need not be a multiple of 4, so p may be
            // unaligned.
            uint32_t v;
            std::memcpy(&v, p, 4);
            out[i] = v & raw_mask_;
        }
        break;
    }
    case 24: {
        const uint8_t* p = r + static_cast<size_t>(x) * 3;
        for (int i = 0; i < n; ++i, p += 3)
            out[i] = p[0] | (p[1] << 8) | (static_cast<uint32_t>(p[2]) << 16);
        break;
    }
    case 16: {
        const uint8_t* p = r + static_cast<size_t>(x) * 2;
        for (int i = 0; i < n; ++i, p += 2)
            out[i] = (p[0] | (p[1] << 8)) & raw_mask_;
        break;
    }
    case 8:
        for (int i = 0; i < n; ++i)
            out[i] = r[x + i];
        break;
    case 4:
        for (int i = 0; i < n; ++i) {
            int c = x + i;
            // The left pixel of a pair is the high half: column 2 is the high half of byte 1,
            // column 3 the low half.
            out[i] = (c & 1) ? (r[c >> 1] & 0x0F) : (r[c >> 1] >> 4);
        }
        break;
    case 1:
        for (int i = 0; i < n; ++i) {
            int c = x + i;
            // The leftmost pixel is the top bit: column 10 is in byte 1, shifted down by 5.
            out[i] = (r[c >> 3] >> (7 - (c & 7))) & 1;
        }
        break;
    }
}

void Surface::write_row(int x, int y, int n, const uint32_t* in) {
    uint8_t* r = row(y);
    switch (bpp_) {
    case 32: {
        // Bits outside the colour masks (the alpha byte) belong to whoever set them.
        uint8_t* p = r + static_cast<size_t>(x) * 4;
        const uint32_t keep = ~raw_mask_;
        for (int i = 0; i < n; ++i, p += 4) {
            uint32_t v;
            std::memcpy(&v, p, 4);
            v = (v & keep) | (in[i] & raw_mask_);
            std::memcpy(p, &v, 4);
        }
        break;
    }
    case 24: {
        uint8_t* p = r + static_cast<size_t>(x) * 3;
        for (int i = 0; i < n; ++i, p += 3) {
            p[0] = static_cast<uint8_t>(in[i]);
            p[1] = static_cast<uint8_t>(in[i] >> 8);
            p[2] = static_cast<uint8_t>(in[i] >> 16);
        }
        break;
    }
    case 16: {
        uint8_t* p = r + static_cast<size_t>(x) * 2;
        for (int i = 0; i < n; ++i, p += 2) {
            uint32_t old = p[0] | (p[1] << 8);
            // Bits outside the masks survive, such as bit 15 of a 5-5-5 pixel.
            uint32_t v = (old & ~raw_mask_) | (in[i] & raw_mask_);
            p[0] = static_cast<uint8_t>(v);
            p[1] = static_cast<uint8_t>(v >> 8);
        }
        break;
    }
    case 8:
        for (int i = 0; i < n; ++i)
            r[x + i] = static_cast<uint8_t>(in[i]);
        break;
    case 4:
        for (int i = 0; i < n; ++i) {
            int c = x + i;
            uint8_t& b = r[c >> 1];
            uint8_t v = static_cast<uint8_t>(in[i] & 0x0F);
            // Two pixels share the byte, so the neighbour's half is kept.
            b = (c & 1) ? static_cast<uint8_t>((b & 0xF0) | v)
                        : static_cast<uint8_t>((b & 0x0F) | (v << 4));
        }
        break;
    case 1:
        for (int i = 0; i < n; ++i) {
            int c = x + i;
            uint8_t bit = static_cast<uint8_t>(0x80 >> (c & 7));
            uint8_t& b = r[c >> 3];
            b = (in[i] & 1) ? static_cast<uint8_t>(b | bit) : static_cast<uint8_t>(b & ~bit);
        }
        break;
    }
}

COLORREF Surface::color_of_raw(uint32_t raw) const {
    if (bpp_ <= 8) {
        const RGBQUAD& q = palette_[raw & raw_mask_];
        return RGB(q.rgbRed, q.rgbGreen, q.rgbBlue);
    }
    if (bpp_ == 24 || (bpp_ == 32 && masks_.red == 0x00FF0000 && masks_.green == 0x0000FF00 &&
                       masks_.blue == 0xFF))
        return RGB(static_cast<BYTE>(raw >> 16), static_cast<BYTE>(raw >> 8),
                   static_cast<BYTE>(raw));
    const uint32_t masks[3] = {masks_.red, masks_.green, masks_.blue};
    uint32_t c[3];
    for (int i = 0; i < 3; ++i)
        c[i] = widen((raw & masks[i]) >> shift_[i], width_bits_[i]);
    return RGB(static_cast<BYTE>(c[0]), static_cast<BYTE>(c[1]), static_cast<BYTE>(c[2]));
}

uint32_t Surface::raw_of_color(COLORREF color) const {
    uint32_t r = GetRValue(color), g = GetGValue(color), b = GetBValue(color);
    if (bpp_ > 8) {
        if (bpp_ == 24 || raw_mask_ == 0x00FFFFFF)
            return (r << 16) | (g << 8) | b;
        const uint32_t masks[3] = {masks_.red, masks_.green, masks_.blue};
        const uint32_t c[3] = {r, g, b};
        uint32_t raw = 0;
        for (int i = 0; i < 3; ++i) {
            // Narrow channels are cut, not rounded: 0x87 in 5 bits is 0x10, which reads back as
            // 0x84.
            uint32_t v =
                width_bits_[i] >= 8 ? c[i] << (width_bits_[i] - 8) : c[i] >> (8 - width_bits_[i]);
            raw |= (v << shift_[i]) & masks[i];
        }
        return raw;
    }
    // With the top byte cleared, a key can't equal the 0xFFFFFFFF that marks an empty cache.
    uint32_t key = color & 0x00FFFFFF;
    if (key == cached_color_)
        return cached_raw_;
    uint32_t best = 0;
    int best_distance = std::numeric_limits<int>::max();
    for (size_t i = 0; i < palette_.size(); ++i) {
        const RGBQUAD& q = palette_[i];
        int dr = static_cast<int>(q.rgbRed) - static_cast<int>(r);
        int dg = static_cast<int>(q.rgbGreen) - static_cast<int>(g);
        int db = static_cast<int>(q.rgbBlue) - static_cast<int>(b);
        int d = dr * dr + dg * dg + db * db;
        // The strict comparison lets the lowest index win among equally near or duplicate entries.
        if (d < best_distance) {
            best_distance = d;
            best = static_cast<uint32_t>(i);
            if (d == 0)
                break;
        }
    }
    cached_color_ = key;
    cached_raw_ = best;
    return best;
}

} // namespace handheld::gdi
