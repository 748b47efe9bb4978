// One decoded picture shared by every handle of its key: the image, an optional mask (1-bit, or
// an 8-bit alpha mask) and the size as loaded.
#pragma once

#include <array>
#include <cstdint>

#include "platform/gdi/types.h"
#include "toolkit/base/text/point.h"

class Canvas;
class Picture;
struct PictureKey;

class PictureRep {
  public:
    // Loads the key's picture: at a scale other than 1 the prepared variant name + "_x" + scale
    // when there is one, else the picture itself stretched by the scale.
    explicit PictureRep(const PictureKey& key);
    ~PictureRep();
    PictureRep(const PictureRep&) = delete;
    PictureRep& operator=(const PictureRep&) = delete;

    // The size as loaded (before any stretching by the scale).
    Point size() const { return size_; }
    HBITMAP image() const { return image_; }
    HBITMAP mask() const { return mask_; }
    bool alpha_mask() const { return alpha_mask_; }
    int32_t scale() const { return scale_; }

    // Fills the loaded image and mask from the key's archive or folder; true with an image.
    bool load(const PictureKey& key);
    // Replaces the loaded bitmaps by copies stretched by the factor; false when the copies
    // cannot be made (the representation then has neither image nor mask).
    bool stretch_by_scale(HDC dc, double factor);

    void draw(Canvas& canvas, Point origin, Point end, const Picture& picture) const;
    bool hit_test(Point point, Point origin, Point end, const Picture& picture) const;
    std::array<uint8_t, 4> pixel_colour(Point point, Point origin, Point end,
                                        const Picture& picture) const;

  private:
    void adopt_loaded();
    void delete_loaded();

    Point size_;
    HBITMAP image_ = nullptr;
    HBITMAP loaded_image_ = nullptr;
    HBITMAP mask_ = nullptr;
    HBITMAP loaded_mask_ = nullptr;
    bool alpha_mask_ = false;
    int32_t scale_ = 1;
};
