// One platform font made from a descriptor ("14 1 0 0 Tahoma": height in points, bold, italic,
// underline, face) at a skin scale, shared by every Font of that descriptor and scale.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "platform/gdi/types.h"
#include "toolkit/base/canvas/colour.h"
#include "toolkit/base/text/point.h"

class Canvas;

// The logical font a descriptor asks for; false when one of the four numbers is missing.
bool font_from_descriptor(const std::wstring& descriptor, int32_t scale, LOGFONTW& font,
                          int32_t& points);

class FontRep {
  public:
    FontRep(const std::wstring& descriptor, int32_t scale);
    ~FontRep();
    FontRep(const FontRep&) = delete;
    FontRep& operator=(const FontRep&) = delete;

    // None when the descriptor could not be read or the font not made.
    HFONT font() const { return font_; }
    // (width, line height) of a single line; width 0 for an empty text.
    Point text_extent(const std::wstring& text) const;
    // One line into the box (origin, origin + size), aligned horizontally 0 left, 1 centre,
    // 2 right and vertically 0 top, 1 centre, 2 bottom, on a transparent background.
    int draw_text(Canvas& canvas, Rgb colour, const std::wstring& text, Point origin, Point size,
                  int horizontal, int vertical, UINT extra_format) const;

  private:
    HFONT font_ = nullptr;
};

struct FontKey {
    std::wstring descriptor;
    int32_t scale = 1;
    // Scale first, then the descriptor unit by unit.
    bool operator<(const FontKey& other) const;
};

struct FontRepNode {
    FontKey key;
    uint32_t count = 0;
    std::unique_ptr<FontRep> rep;
};

// The process-wide set of font representations; it exists while any Font object exists.
class FontRepSet {
  public:
    static void add_user();
    static void remove_user();
    static FontRepSet* instance();

    FontRepNode* acquire(const FontKey& key);
    void release(FontRepNode* node);
    size_t size() const { return nodes_.size(); }

  private:
    std::map<FontKey, FontRepNode> nodes_;
};
