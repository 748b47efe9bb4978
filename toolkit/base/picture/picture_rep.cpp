/*
 * Builds the bitmaps behind a picture key and owns them until destruction. load puts the image and
 * an optional mask into the loaded_ pair; from there they are either adopted unchanged or
 * stretched into new bitmaps, and the loaded_ pair ends up empty. For scales other than 1, artwork
 * drawn for that scale is preferred to stretching. The constructor reports no failure: a picture
 * that cannot be loaded simply gets no image.
 */
#include "toolkit/base/picture/picture_rep.h"

#include "platform/gdi/gdi.h"
#include "toolkit/base/log/log_stream.h"
#include "toolkit/base/path/paths.h"
#include "toolkit/base/picture/picture_rep_set.h"
#include "toolkit/base/picture/picture_sources.h"
#include "toolkit/base/screen/screen_dc.h"
#include "toolkit/base/time/stopwatch.h"
#include "toolkit/base/zip/zip_reader.h"

namespace {

void delete_bitmap(HBITMAP& bitmap) {
    if (bitmap) {
        DeleteObject(bitmap);
        // Clearing the handle makes a second call harmless, which matters because failure paths
        // and the destructor both clean up the same members.
        bitmap = nullptr;
    }
}

BITMAP bitmap_info(HBITMAP bitmap) {
    BITMAP info{};
    GetObjectW(bitmap, sizeof info, &info);
    return info;
}

void log_step(const char* step) {
    log_stream() << seconds_since_start() << " PictureRep::PictureRep " << step << "\n";
}

int32_t scaled_side(int32_t side, double factor) {
    // The fraction is cut off: a side of 15 at factor 1.5 gives 22.
    return static_cast<int32_t>(side * factor);
}

// A plain copy at factor 1, else a stretching one.
void stretch_copy(HDC destination, double factor, HDC source, int32_t w, int32_t h, DWORD rop) {
    if (factor == 1.0) {
        BitBlt(destination, 0, 0, w, h, source, 0, 0, rop);
    } else {
        StretchBlt(destination, 0, 0, scaled_side(w, factor), scaled_side(h, factor), source, 0, 0,
                   w, h, rop);
    }
}

} // namespace

PictureRep::PictureRep(const PictureKey& key) : scale_(key.scale) {
    log_step("1");
    if (key.scale != 1) {
        PictureKey variant = key;
        // Key "button" at scale 2 looks for "button_x2" first. That artwork already has its final
        // size, so it is adopted without stretching.
        variant.name += L"_x" + std::to_wstring(key.scale);
        if (load(variant)) {
            adopt_loaded();
            log_step("1.5");
            return;
        }
    }
    // A failed variant load leaves the loaded_ pair empty, so this second attempt starts afresh
    // with the plain name.
    if (load(key)) {
        log_step("2");
        if (key.scale == 1) {
            adopt_loaded();
        } else {
            // The screen's DC sets the colour format of the stretched bitmaps; a fresh memory DC
            // would yield monochrome ones.
            ScreenDC screen;
            stretch_by_scale(screen.get(), key.scale);
        }
    }
    log_step("3");
}

PictureRep::~PictureRep() {
    delete_bitmap(image_);
    delete_bitmap(loaded_image_);
    delete_bitmap(mask_);
    delete_bitmap(loaded_mask_);
}

// Moves ownership. The loaded_ handles must be cleared, or the destructor would delete each bitmap
// twice.
void PictureRep::adopt_loaded() {
    image_ = loaded_image_;
    mask_ = loaded_mask_;
    loaded_image_ = nullptr;
    loaded_mask_ = nullptr;
}

void PictureRep::delete_loaded() {
    delete_bitmap(loaded_image_);
    delete_bitmap(loaded_mask_);
}

// For "ok" this looks for the image "ok", then the mask "ok_1", and "ok_8" only if that is absent.
// Masks are sought only once there is an image, and alpha_mask_ records that the mask came from
// the "_8" name.
bool PictureRep::load(const PictureKey& key) {
    ZipReader archive(key.path);
    const std::wstring folder = directory_part(key.path);
    if (!loaded_image_) {
        load_image_any(key.name, folder, archive, 0, loaded_image_);
    }
    if (loaded_image_ && !loaded_mask_) {
        load_image_any(key.name + L"_1", folder, archive, 0, loaded_mask_);
    }
    if (loaded_image_ && !loaded_mask_) {
        load_image_any(key.name + L"_8", folder, archive, 24, loaded_mask_);
        if (loaded_mask_) {
            alpha_mask_ = true;
        }
    }
    if (!loaded_image_) {
        delete_loaded();
        return false;
    }
    // The size is asked of the bitmap itself, whichever source it came from.
    const BITMAP info = bitmap_info(loaded_image_);
    size_ = {info.bmWidth, info.bmHeight};
    return true;
}

// Takes the loaded_ pair and leaves either a full set of stretched bitmaps or none. A 16 by 16
// image at factor 2 is copied into a 32 by 32 bitmap.
bool PictureRep::stretch_by_scale(HDC dc, double factor) {
    const BITMAP image_info = bitmap_info(loaded_image_);
    log_stream() << "bmp: Width=" << static_cast<int>(image_info.bmWidth)
                 << " Height=" << static_cast<int>(image_info.bmHeight)
                 << " bmBitsPixel=" << static_cast<int>(image_info.bmBitsPixel)
                 << " bmPlanes=" << static_cast<int>(image_info.bmPlanes) << "\n";
    const int32_t w = image_info.bmWidth;
    const int32_t h = image_info.bmHeight;
    image_ = CreateCompatibleBitmap(dc, scaled_side(w, factor), scaled_side(h, factor));
    bool made = image_ != nullptr;
    if (loaded_mask_) {
        const BITMAP mask_info = bitmap_info(loaded_mask_);
        log_stream() << "bitmap_info_a: bmBitsPixel=" << static_cast<int>(mask_info.bmBitsPixel)
                     << " bmPlanes=" << static_cast<int>(mask_info.bmPlanes) << "\n";
        mask_ = CreateCompatibleBitmap(dc, scaled_side(mask_info.bmWidth, factor),
                                       scaled_side(mask_info.bmHeight, factor));
        // A mask that cannot be made fails the whole step, so an image is not kept without the
        // mask it came with.
        made = made && mask_ != nullptr;
    }
    if (made) {
        HDC source = CreateCompatibleDC(dc);
        HDC target = CreateCompatibleDC(dc);
        if (loaded_mask_) {
            HGDIOBJ old_source = SelectObject(source, loaded_mask_);
            HGDIOBJ old_target = SelectObject(target, mask_);
            stretch_copy(target, factor, source, w, h, SRCCOPY);
            // The old bitmaps go back in before the pair is reused and the DCs are deleted: a
            // bitmap still selected into a DC cannot be deleted, and delete_loaded does that
            // below.
            SelectObject(source, old_source);
            SelectObject(target, old_target);
        }
        HGDIOBJ old_source = SelectObject(source, loaded_image_);
        HGDIOBJ old_target = SelectObject(target, image_);
        stretch_copy(target, factor, source, w, h, SRCCOPY);
        SelectObject(source, old_source);
        SelectObject(target, old_target);
        DeleteDC(source);
        DeleteDC(target);
    }
    // The originals are freed on failure too, so no later step can adopt them.
    delete_loaded();
    if (!made) {
        delete_bitmap(image_);
        delete_bitmap(mask_);
    }
    return made;
}
