// A value handle for a named image. Handles of the same path, name and scale share one decoded
// representation; each adds its own nine-slice geometry: per axis a start zone [A, B), a middle
// zone [B, C) and an end zone [C, D), the middle stretched or tiled.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "toolkit/base/text/point.h"

class Canvas;
class PictureRep;
struct PictureKey;
struct PictureRepNode;

class Picture {
  public:
    // The empty picture: all points (0, 0), tiled.
    Picture();
    Picture(const Picture& other);
    Picture& operator=(const Picture& other);
    ~Picture();

    // The shared representation for (path, name, scale), loaded when no handle has it yet. A
    // and B are (0, 0), C and D the representation's size. A representation that fails to load
    // is shared too; is_valid tells.
    static Picture load(const std::wstring& path, const std::wstring& name, bool stretch);
    static Picture load_scaled(const std::wstring& path, const std::wstring& name, bool stretch,
                               int32_t scale);

    // Lets go of the representation; the handle becomes empty.
    void release_rep();
    PictureRep* get_rep() const;
    // The (path, name, scale) of the representation, or null for the empty picture.
    const PictureKey* get_key() const;
    // True for an empty picture, else whether the representation has an image.
    bool is_valid() const;
    bool is_empty() const { return node_ == nullptr; }

    Point a() const { return a_; }
    Point b() const { return b_; }
    Point c() const { return c_; }
    Point d() const { return d_; }
    bool stretch() const { return stretch_ != 0; }
    void set_a(Point p) { a_ = p; }
    void set_b(Point p) { b_ = p; }
    void set_c(Point p) { c_ = p; }
    void set_d(Point p) { d_ = p; }
    void set_stretch(bool stretch) { stretch_ = stretch ? 1 : 0; }

    // The sum of the fixed zones.
    Point min_size() const;
    // D - A.
    Point natural_size() const;

    // Reads "ax ay bx by cx cy dx dy [stretch-token] name": every coordinate times `factor`, and
    // an empty handle takes the representation of (path, name, factor). Returns the end of the
    // text, or null when a point cannot be read.
    const wchar_t* parse(const wchar_t* begin, const wchar_t* end, const std::wstring& path,
                         int32_t factor);

    // The source pixel under a destination point of the picture drawn over [origin, end), or -1
    // on an axis that misses it.
    Point map_point(Point point, Point origin, Point end) const;
    static int32_t map_axis(int32_t p, int32_t d0, int32_t d1, int32_t a, int32_t b, int32_t c,
                            int32_t d, bool stretch);

    // Nine-slice drawing into the rectangle (origin, origin + size) of the canvas.
    void draw(Canvas& canvas, Point origin, Point size) const;
    // A drawing entry that draws nothing.
    void draw(int32_t, int32_t, int32_t, int32_t, int32_t, int32_t) const {}
    // True when the point does NOT fall on an opaque pixel of the picture drawn at
    // (origin, size): an empty picture, a point outside, or a mask pixel of 0.
    bool hit_test(Point point, Point origin, Point size) const;
    // R, G, B, A of the source pixel under the point (A = 255); all 0 when the point misses or
    // there is no image.
    std::array<uint8_t, 4> pixel_colour(Point point, Point origin, Point size) const;

  private:
    void take_rep(const std::wstring& path, const std::wstring& name, int32_t scale);

    PictureRepNode* node_ = nullptr; // null: the empty picture
    Point a_, b_, c_, d_;
    uint8_t stretch_ = 0;
};

// Whether a name has more than two units and ends in "_1" or "_8".
bool is_mask_name(const std::wstring& name);
