// A canvas that draws into a bitmap, selected into a memory context for the canvas's life.
#pragma once

#include <memory>

#include "toolkit/base/canvas/canvas.h"

class ArgbBitmap;

class BitmapCanvas : public Canvas {
  public:
    // `size` is the bitmap's; the canvas covers (0, 0) to it. A bitmap that cannot be selected
    // is fatal.
    BitmapCanvas(HDC reference, HBITMAP bitmap, Point size);
    ~BitmapCanvas() override;

  private:
    HGDIOBJ previous_ = nullptr;
};

// A canvas over an ArgbBitmap, on the screen's context.
std::unique_ptr<BitmapCanvas> make_bitmap_canvas(const ArgbBitmap& bitmap);
