// Fonts realised from LOGFONTW records with FreeType through fontconfig: the handheld's own face
// maps onto a Tahoma-metric face, every other face onto DejaVu faces, at 96 dots per inch, with fixed hinting, so that metrics and pixels
// are the same on every run.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/gdi/types.h"

namespace handheld::gdi {

struct GlyphImage {
    int left = 0; // from the pen position to the first column
    int top = 0;  // from the baseline up to the first row
    int width = 0;
    int height = 0;
    int advance = 0;
    std::vector<uint8_t> coverage; // width * height, 0 to 255
};

struct FontMetrics {
    int ascent = 0;
    int descent = 0;
    int height = 0;
    int internal_leading = 0;
    int external_leading = 0;
    int ave_char_width = 0;
    int max_char_width = 0;
    int underline_offset = 1; // rows below the baseline
    int underline_thickness = 1;
    int strikeout_offset = 0; // rows above the baseline
    int strikeout_thickness = 1;
    bool fixed_pitch = false;
};

class RealizedFont {
  public:
    virtual ~RealizedFont() = default;
    virtual const FontMetrics& metrics() const = 0;
    virtual const GlyphImage& glyph(char32_t code_point) = 0;
    int advance(char32_t code_point) { return glyph(code_point).advance; }
    // The family that renders it.
    virtual const std::string& family() const = 0;
};

// Never null: without any usable face a font draws nothing but still measures.
std::shared_ptr<RealizedFont> realize_font(const LOGFONTW& font);

// The family that stands in for a handheld face name (DejaVu Sans when it is missing).
std::string stand_in_family(const LOGFONTW& font);

// UTF-16 units (one per wchar_t) as code points; a lone surrogate becomes U+FFFD. first_unit[i]
// is the index of the first unit of code point i.
void decode_utf16(const wchar_t* text, size_t count, std::vector<char32_t>& code_points,
                  std::vector<size_t>& first_unit);

} // namespace handheld::gdi
