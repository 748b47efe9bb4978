// A value handle for a font named by its descriptor ("14 1 0 0 Tahoma") and a skin scale;
// handles of the same descriptor and scale share one platform font.
#pragma once

#include <cstdint>
#include <string>

#include "toolkit/base/canvas/colour.h"
#include "toolkit/base/text/point.h"

class Canvas;
class FontRep;
struct FontRepNode;

class Font {
  public:
    Font() : Font(1) {}
    explicit Font(int32_t scale);
    Font(const Font& other);
    Font& operator=(const Font& other);
    ~Font();

    // An empty font takes the shared font of (descriptor, its scale); a font that has one
    // ignores the call. Returns the end of the text.
    const wchar_t* set_descriptor(const wchar_t* begin, const wchar_t* end);
    const char* set_descriptor(const char* begin, const char* end);
    void set_descriptor(const std::wstring& descriptor) {
        set_descriptor(descriptor.data(), descriptor.data() + descriptor.size());
    }
    bool get_descriptor(std::wstring& out) const;
    bool has_rep() const { return node_ != nullptr; }
    FontRep* get_rep() const;
    int32_t scale() const { return scale_; }
    void release_rep();

    // (0, 0) for an empty font.
    Point text_extent(const std::wstring& text) const;
    // One line into the box; an empty font draws nothing.
    void draw_text(Canvas& canvas, Rgb colour, const std::wstring& text, Point origin, Point size,
                   int horizontal, int vertical) const;
    // Shortened to the longest prefix that fits with "…" after it when the text is at least as
    // wide as the box.
    void draw_text_ellipsis(Canvas& canvas, Rgb colour, const std::wstring& text, Point origin,
                            Point size, int horizontal, int vertical) const;
    // The same with "…" in front of a suffix.
    void draw_text_ellipsis_start(Canvas& canvas, Rgb colour, const std::wstring& text,
                                  Point origin, Point size, int horizontal, int vertical) const;

  private:
    FontRepNode* node_ = nullptr; // null: the empty font
    int32_t scale_ = 1;
};
