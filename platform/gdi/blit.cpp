// Block transfers: BitBlt, StretchBlt, PatBlt and the transparent copies.
#include <algorithm>
#include <cstring>
#include <optional>

#include "platform/gdi/gdi.h"
#include "platform/gdi/raster.h"
#include "platform/kernel/last_error.h"

using namespace handheld::gdi;

namespace {

// Source pixels become destination raw values by one of these rules.
class SourceConverter {
  public:
    // Chooses once per blit how pixels are converted: unchanged, through a lookup table, or one at
    // a time. The flags and background colour must be set before the table is filled, because
    // convert_one reads them.
    SourceConverter(const DeviceContext& src, const DeviceContext& dst)
        : src_(*src.surface()), dst_(*dst.surface()), dst_dc_(dst) {
        src_mono_ = src.monochrome();
        dst_mono_ = dst.monochrome();
        src_bk_ = src.state.bk_color & 0x00FFFFFF;
        // Raw values can pass unchanged when both sides agree on monochrome and either share depth
        // and palette or masks, or both use the plain RGB layout. A 24-bit source thus goes to a
        // plain 32-bit destination untouched.
        same_ = src_mono_ == dst_mono_ &&
                ((src_.bits_per_pixel() == dst_.bits_per_pixel() &&
                  (src_.bits_per_pixel() <= 8 ? same_palette() : same_masks())) ||
                 (plain_rgb(src_) && plain_rgb(dst_)));
        // An indexed source has few possible values, so each palette entry is converted here once
        // instead of for every pixel.
        if (!same_ && src_.bits_per_pixel() <= 8) {
            lut_.resize(src_.palette().size());
            for (size_t i = 0; i < lut_.size(); ++i)
                lut_[i] = convert_one(static_cast<uint32_t>(i));
        }
    }

    // Gives a source pixel's colour before conversion. run_blit also uses it to compare pixels
    // with the transparent colour.
    COLORREF color(uint32_t raw) const { return bitmap_color(src_, src_mono_, raw, dst_dc_); }

    void convert(uint32_t* row, int n) const {
        if (same_)
            return;
        if (!lut_.empty()) {
            for (int i = 0; i < n; ++i)
                row[i] = lut_[row[i] & (lut_.size() - 1)];
            return;
        }
        for (int i = 0; i < n; ++i)
            row[i] = convert_one(row[i]);
    }

  private:
    uint32_t convert_one(uint32_t raw) const {
        COLORREF c = color(raw) & 0x00FFFFFF;
        // Into a monochrome device bitmap, the source's background colour becomes white and
        // every other colour black.
        if (dst_mono_ && !src_mono_)
            return c == src_bk_ ? 1u : 0u;
        return dst_.raw_of_color(c);
    }
    // 24-bit and 8-8-8 32-bit surfaces share one raw layout, 0x00RRGGBB.
    static bool plain_rgb(const Surface& s) {
        return s.bits_per_pixel() >= 24 && s.raw_mask() == 0x00FFFFFF &&
               s.masks().red == 0x00FF0000 && s.masks().blue == 0xFF;
    }
    bool same_palette() const {
        const auto &a = src_.palette(), &b = dst_.palette();
        // Sizes are compared first so that memcmp stays inside both arrays. A difference in just
        // the reserved byte also counts as unequal; that costs a conversion but is harmless to the
        // choice of colours.
        return a.size() == b.size() &&
               std::memcmp(a.data(), b.data(), a.size() * sizeof(RGBQUAD)) == 0;
    }
    bool same_masks() const {
        const auto &a = src_.masks(), &b = dst_.masks();
        return a.red == b.red && a.green == b.green && a.blue == b.blue;
    }

    // These are borrowed references, so a converter must not outlive the two contexts or their
    // surfaces. run_blit keeps it within a single call.
    const Surface& src_;
    const Surface& dst_;
    const DeviceContext& dst_dc_;
    bool src_mono_ = false;
    bool dst_mono_ = false;
    bool same_ = false;
    COLORREF src_bk_ = 0;
    // Stays empty unless an indexed source needs conversion; convert tests for that to choose its
    // path.
    std::vector<uint32_t> lut_;
};

// One dimension of a transfer. make_axis guarantees counts that are not negative and records
// mirroring in flip.
struct Axis {
    int dst0;  // first destination coordinate
    int count; // destination length
    int src0;  // first source coordinate
    int src_count;
    bool flip;

    int map(int i) const {
        // Samples at the centre of the destination pixel. Stretching 2 pixels to 4 gives 0, 0, 1,
        // 1; shrinking 4 to 2 picks 1 and 3; equal lengths give j = i. The destination count must
        // not be zero.
        long long j = (static_cast<long long>(2 * i + 1) * src_count) / (2LL * count);
        if (flip)
            j = src_count - 1 - j;
        return src0 + static_cast<int>(j);
    }
};

Axis make_axis(int dst0, int count, int src0, int src_count) {
    bool flip = false;
    // A negative length reaches back from its start: dst0 10 with count -4 becomes 6 with count 4.
    // Each negative length toggles flip, so two of them cancel out and the image is not mirrored.
    if (count < 0) {
        dst0 += count;
        count = -count;
        flip = !flip;
    }
    if (src_count < 0) {
        src0 += src_count;
        src_count = -src_count;
        flip = !flip;
    }
    return {dst0, count, src0, src_count, flip};
}

// The context pointers are borrowed; blit holds the shared pointers that keep them valid until the
// transfer ends.
struct BlitRequest {
    DeviceContext* dst;
    const DeviceContext* src; // null when the operation has no source
    Axis x, y;
    uint8_t code;
    std::optional<COLORREF> transparent;
};

// A copy of the source area, for a source that overlaps the destination on one surface.
struct SourceSnapshot {
    std::shared_ptr<Surface> copy;
};

// Draws the request row by row: map and trim the source, convert it to destination values, fetch
// the pattern, combine with the raster operation and write back. Source and destination areas must
// not overlap on one surface, since rows are written while later ones are still unread.
void run_blit(const BlitRequest& r) {
    const DeviceContext& dst = *r.dst;
    Surface& ds = *dst.surface();
    const Axis& ax = r.x;
    const Axis& ay = r.y;
    // Also protects Axis::map from dividing by zero.
    if (ax.count == 0 || ay.count == 0)
        return;
    Pattern pattern;
    // A null brush pattern ends the call without drawing. Past this point a null pattern therefore
    // means that the operation does not use one.
    if (rop_uses_pattern(r.code)) {
        pattern = Pattern::from_brush(dst, dst.state.brush.get());
        if (pattern.null())
            return;
    }
    // The column mapping is the same in all rows, so it is worked out once. Entries may lie
    // outside the source; they are trimmed per row below.
    std::vector<int> src_x(static_cast<size_t>(ax.count));
    for (int i = 0; i < ax.count; ++i)
        src_x[i] = ax.map(i);

    const Surface* ss = r.src ? r.src->surface() : nullptr;
    std::optional<SourceConverter> converter;
    if (ss)
        converter.emplace(*r.src, dst);

    // The row buffers are sized for the full destination width and reused by every clipped run.
    // They start as zeros, so rop3 gets a pattern of 0 in a transparent copy that has none.
    int n = ax.count;
    std::vector<uint32_t> srow(static_cast<size_t>(n)), prow(static_cast<size_t>(n)),
        drow(static_cast<size_t>(n)), keep(static_cast<size_t>(n)), line;
    if (ss)
        line.resize(static_cast<size_t>(ss->width()));
    RECT area{ax.dst0, ay.dst0, ax.dst0 + ax.count, ay.dst0 + ay.count};
    // A mirrored copy of equal size counts as stretched too, because the direct read takes source
    // pixels in ascending order.
    bool stretched_x = ax.count != ax.src_count || ax.flip;
    for_each_clipped_row(dst, area, [&](int y, int l, int rgt) {
        int sy = ss ? ay.map(y - ay.dst0) : 0;
        // Destination rows with no source row behind them keep their contents.
        if (ss && (sy < 0 || sy >= ss->height()))
            return;
        int i0 = l - ax.dst0, i1 = rgt - ax.dst0;
        if (ss) {
            // Only the columns whose source pixel exists are drawn.
            while (i0 < i1 && (src_x[i0] < 0 || src_x[i0] >= ss->width()))
                ++i0;
            while (i1 > i0 && (src_x[i1 - 1] < 0 || src_x[i1 - 1] >= ss->width()))
                --i1;
        }
        int m = i1 - i0;
        if (m <= 0)
            return;
        int x0 = ax.dst0 + i0;
        if (ss) {
            if (!stretched_x) {
                ss->read_row(src_x[i0], sy, m, srow.data());
            } else {
                // With mirroring the first column is the highest, hence min and max. The span is
                // read once and then picked from: columns 7, 6, 5, 4 read 4 to 7 and take line[3]
                // down to line[0].
                int lo = std::min(src_x[i0], src_x[i1 - 1]);
                int hi = std::max(src_x[i0], src_x[i1 - 1]);
                ss->read_row(lo, sy, hi - lo + 1, line.data());
                for (int k = 0; k < m; ++k)
                    srow[k] = line[src_x[i0 + k] - lo];
            }
            // The comparison must come before convert, which overwrites srow with destination
            // values. It is made on source colours, so the destination's depth does not affect
            // which pixels are left out.
            if (r.transparent)
                for (int k = 0; k < m; ++k)
                    keep[k] = (converter->color(srow[k]) & 0x00FFFFFF) != *r.transparent;
            converter->convert(srow.data(), m);
        }
        if (!pattern.null())
            pattern.row(x0, y, m, prow.data());
        // 0xCC is a plain source copy. Its result does not depend on the destination, so reading
        // those pixels is skipped.
        if (r.code == 0xCC && !r.transparent) {
            ds.write_row(x0, y, m, srow.data());
            return;
        }
        ds.read_row(x0, y, m, drow.data());
        // Pixels matching the transparent colour keep the value just read into drow and are
        // written back unchanged.
        if (r.transparent) {
            for (int k = 0; k < m; ++k)
                if (keep[k])
                    drow[k] = rop3(r.code, prow[k], srow[k], drow[k]);
        } else {
            // Null pointers stand for the operands this operation does not have.
            rop3_row(r.code, pattern.null() ? nullptr : prow.data(), ss ? srow.data() : nullptr,
                     drow.data(), m);
        }
        ds.write_row(x0, y, m, drow.data());
    });
    note_drawn(dst);
}

// Compares the areas as half-open ranges, so ones that merely touch do not overlap: source 0 to 10
// and destination 10 to 20 fail the second test. Overlap needs both axes to meet on the same
// surface.
bool overlaps(const BlitRequest& r) {
    if (!r.src || r.src->surface() != r.dst->surface())
        return false;
    return r.x.src0 < r.x.dst0 + r.x.count && r.x.dst0 < r.x.src0 + r.x.src_count &&
           r.y.src0 < r.y.dst0 + r.y.count && r.y.dst0 < r.y.src0 + r.y.src_count;
}

// Runs the request with the overlapping source area copied to a surface of its own first.
void run_from_snapshot(BlitRequest r) {
    const Surface& s = *r.src->surface();
    // Just the part of the source area that lies on the surface is copied; if none does, there is
    // nothing to draw.
    RECT area{std::max(r.x.src0, 0), std::max(r.y.src0, 0),
              std::min(r.x.src0 + r.x.src_count, s.width()),
              std::min(r.y.src0 + r.y.src_count, s.height())};
    if (area.left >= area.right || area.top >= area.bottom)
        return;
    Surface::Format f;
    f.width = area.right - area.left;
    f.height = area.bottom - area.top;
    f.bits_per_pixel = s.bits_per_pixel();
    f.palette = s.palette();
    f.masks = s.masks();
    // The format is passed as a copy because its width and height are still needed for the loop
    // below.
    auto copy = Surface::create(f);
    if (!copy)
        return;
    std::vector<uint32_t> row(static_cast<size_t>(f.width));
    for (int y = 0; y < f.height; ++y) {
        s.read_row(area.left, area.top + y, f.width, row.data());
        copy->write_row(0, y, f.width, row.data());
    }
    // A temporary context stands in for the source. It copies the state, so the background colour
    // used in monochrome conversion carries over, while its pixels come from the snapshot.
    DeviceContext view;
    view.fixed_surface = copy;
    view.state = r.src->state;
    view.state.bitmap = nullptr;
    view.memory = false;
    // The snapshot keeps the monochrome rule of its source.
    if (r.src->monochrome()) {
        view.memory = true;
        auto b = std::make_shared<BitmapObject>();
        b->surface = copy;
        b->monochrome = true;
        view.state.bitmap = b;
    }
    // Shifts the source origin into the snapshot: 30 becomes 0, while -2 stays -2 because the copy
    // starts at 0. Lengths stay the same, so scaling is unchanged and pixels off the surface still
    // fall outside the copy.
    r.x.src0 -= area.left;
    r.y.src0 -= area.top;
    // The request was taken by value, so pointing it at this local context does not affect the
    // caller.
    r.src = &view;
    run_blit(r);
}

// Shared path of the public calls: look up contexts, build both axes in surface coordinates, then
// draw directly or from a snapshot. Bad handles give FALSE; a transfer with nothing to draw gives
// TRUE.
BOOL blit(HDC hdst, int x, int y, int w, int h, HDC hsrc, int sx, int sy, int sw, int sh, DWORD rop,
          std::optional<COLORREF> transparent) {
    GdiLock lock(gdi_mutex());
    auto dst = find_dc(hdst);
    if (!dst)
        return FALSE;
    uint8_t code = rop3_code(rop);
    std::shared_ptr<DeviceContext> src;
    // A transparent copy needs the source for its colour test whatever the operation. Otherwise
    // hsrc is not looked up, which lets PatBlt pass null.
    if (rop_uses_source(code) || transparent) {
        src = find_dc(hsrc);
        if (!src)
            return FALSE;
    }
    if (!dst->has_pixels())
        return TRUE;
    if (src && !src->has_pixels())
        return TRUE; // a context without a bitmap has nothing to give
    BlitRequest r{dst.get(),
                  src.get(),
                  make_axis(dst->sx(x), w, src ? src->sx(sx) : 0, sw),
                  make_axis(dst->sy(y), h, src ? src->sy(sy) : 0, sh),
                  code,
                  transparent};
    // An empty source has no pixel to map to. An empty destination is caught in run_blit.
    if (r.x.src_count == 0 || r.y.src_count == 0)
        return TRUE;
    if (overlaps(r))
        run_from_snapshot(r);
    else
        run_blit(r);
    return TRUE;
}

} // namespace

BOOL BitBlt(HDC dst, int x, int y, int width, int height, HDC src, int sx, int sy, DWORD rop) {
    // Negative sizes succeed without drawing and before any handle is checked, unlike in
    // StretchBlt, where their signs cause mirroring.
    if (width < 0 || height < 0)
        return TRUE;
    return blit(dst, x, y, width, height, src, sx, sy, width, height, rop, std::nullopt);
}

BOOL StretchBlt(HDC dst, int x, int y, int width, int height, HDC src, int sx, int sy, int sw,
                int sh, DWORD rop) {
    // Signs are passed on as given, and make_axis turns them into a mirrored copy.
    return blit(dst, x, y, width, height, src, sx, sy, sw, sh, rop, std::nullopt);
}

BOOL PatBlt(HDC hdc, int x, int y, int width, int height, DWORD rop) {
    uint8_t code = rop3_code(rop);
    if (rop_uses_source(code)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // A negative size reaches back from the point.
    if (width < 0) {
        // The start moves before the sign changes: x 10 with width -4 covers 6 to 9.
        x += width;
        width = -width;
    }
    if (height < 0) {
        y += height;
        height = -height;
    }
    return blit(hdc, x, y, width, height, nullptr, 0, 0, width, height, rop, std::nullopt);
}

BOOL TransparentBlt(HDC dst, int x, int y, int width, int height, HDC src, int sx, int sy, int sw,
                    int sh, UINT transparent) {
    if (width < 0 || height < 0 || sw < 0 || sh < 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // The top byte is cleared because run_blit compares 24-bit colours; a stray high byte would
    // keep any pixel from matching.
    return blit(dst, x, y, width, height, src, sx, sy, sw, sh, SRCCOPY, transparent & 0x00FFFFFF);
}

BOOL TransparentImage(HDC dst, int x, int y, int width, int height, HANDLE src, int sx, int sy,
                      int sw, int sh, COLORREF transparent) {
    // Held across the whole call while blit takes the same lock again, so gdi_mutex must allow one
    // thread to lock it repeatedly.
    GdiLock lock(gdi_mutex());
    auto object = find_object(src);
    if (!object) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    if (object->type() == OBJ_BITMAP) {
        // A bitmap source is read through a context of its own for the call.
        HDC view = CreateCompatibleDC(nullptr);
        auto dc = find_dc(view);
        auto bitmap = std::static_pointer_cast<BitmapObject>(object);
        // The bitmap is placed in the state directly, so clip_changed must follow before the
        // context is used. The shared pointer keeps the bitmap alive throughout.
        dc->state.bitmap = bitmap;
        dc->clip_changed();
        BOOL ok = TransparentBlt(dst, x, y, width, height, view, sx, sy, sw, sh, transparent);
        // The default bitmap goes back in before the temporary context is deleted, so the caller's
        // bitmap is no longer attached to it.
        dc->state.bitmap = default_bitmap();
        DeleteDC(view);
        return ok;
    }
    // Other object types are treated as a context handle, and the lookup in blit decides whether
    // it is one.
    return TransparentBlt(dst, x, y, width, height, static_cast<HDC>(src), sx, sy, sw, sh,
                          transparent);
}
