/*
 * Draws into a bitmap through a memory context that the canvas creates and owns. The base class
 * starts with a null context, because previous_ can be filled only after the base is built; the
 * constructor then sets the context and applies the clip that was skipped until then.
 */
#include "toolkit/base/canvas/bitmap_canvas.h"

#include "platform/gdi/gdi.h"
#include "toolkit/base/bitmap/argb_bitmap.h"
#include "toolkit/base/log/gluck.h"
#include "toolkit/base/screen/screen_dc.h"

namespace {

HDC memory_dc_with(HDC reference, HBITMAP bitmap, HGDIOBJ& previous) {
    HDC dc = CreateCompatibleDC(reference);
    previous = dc ? SelectObject(dc, bitmap) : nullptr;
    if (!previous) {
        gluck(L"BitmapCanvas::BitmapCanvas", L"Failed to select bitmap into context");
    }
    return dc;
}

} // namespace

BitmapCanvas::BitmapCanvas(HDC reference, HBITMAP bitmap, Point size)
    : Canvas(nullptr, {0, 0}, size) {
    set_dc(memory_dc_with(reference, bitmap, previous_));
    apply_clip();
}

BitmapCanvas::~BitmapCanvas() {
    // The bitmap is taken out of the context before the context goes; it is not deleted here and
    // remains its owner's.
    SelectObject(dc(), previous_);
    DeleteDC(dc());
}

std::unique_ptr<BitmapCanvas> make_bitmap_canvas(const ArgbBitmap& bitmap) {
    // The screen context serves only as the model for the memory context, so it may end here; the
    // bitmap must outlive the canvas.
    ScreenDC screen;
    return std::make_unique<BitmapCanvas>(screen.get(), bitmap.bitmap(),
                                          Point{bitmap.width(), bitmap.height()});
}
