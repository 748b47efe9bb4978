#include "platform/gdi/font_engine.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>
#include <tuple>

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SYNTHESIS_H
#include FT_TRUETYPE_TABLES_H

#include "platform/gdi/constants.h"
#include "platform/gdi/objects.h"

namespace handheld::gdi {

namespace {

// Caps both character and cell heights, which bounds the size of the glyph bitmaps a caller can
// ask for.
constexpr int kMaxPixelsPerEm = 512;
constexpr const char* kHandheldFamily = "Tahoma";
constexpr const char* kFallbackFamily = "DejaVu Sans";
constexpr int kDefaultPixelsPerEm = 12;

// The loop stops at LF_FACESIZE, so a name that fills the array without a terminator is still read
// within bounds. Characters outside ASCII become '?', which matches none of the known names.
std::string lower_ascii_face(const LOGFONTW& font) {
    std::string out;
    for (int i = 0; i < LF_FACESIZE && font.lfFaceName[i]; ++i) {
        wchar_t c = font.lfFaceName[i];
        out.push_back(c < 128 ? static_cast<char>(std::tolower(static_cast<int>(c))) : '?');
    }
    return out;
}

bool starts_with(const std::string& s, const char* prefix) {
    return s.rfind(prefix, 0) == 0;
}

struct Library {
    // Either member may be null after a failed start; realize_font then ends up with an EmptyFont.
    FT_Library ft = nullptr;
    FcConfig* fontconfig = nullptr;
};

// A configuration of our own: the system's font folders and caches and no substitution rules,
// so that the host's font settings cannot change which file draws a face. The Tahoma-metric
// faces live outside the default folders, so their folder is named here.
constexpr const char* kFontConfig = R"(<?xml version="1.0"?>
<fontconfig>
  <dir>/usr/share/fonts</dir>
  <dir>/usr/local/share/fonts</dir>
  <dir>/usr/share/wine/fonts</dir>
  <cachedir>/var/cache/fontconfig</cachedir>
  <cachedir prefix="xdg">fontconfig</cachedir>
</fontconfig>)";

Library& library() {
    // Built once and never freed, because FreeType faces must not outlive their FT_Library and
    // cached fonts keep theirs open. A failed start is also kept and not tried again.
    static Library* lib = [] {
        auto* l = new Library;
        if (FT_Init_FreeType(&l->ft) != 0)
            l->ft = nullptr;
        l->fontconfig = FcConfigCreate();
        if (l->fontconfig &&
            (!FcConfigParseAndLoadFromMemory(
                 l->fontconfig, reinterpret_cast<const FcChar8*>(kFontConfig), FcFalse) ||
             !FcConfigBuildFonts(l->fontconfig))) {
            FcConfigDestroy(l->fontconfig);
            l->fontconfig = nullptr;
        }
        return l;
    }();
    return *lib;
}

struct FaceFile {
    std::string path;
    int index = 0;
    // These describe the file that was found, not the request; realize_font compares the two to
    // decide what must be synthesised.
    bool bold = false;
    bool italic = false;
};

// Asks fontconfig for the family with the wanted weight and slant.
bool find_face(const std::string& family, bool bold, bool italic, FaceFile& out) {
    FcConfig* config = library().fontconfig;
    if (!config)
        return false;
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_OBLIQUE : FC_SLANT_ROMAN);
    FcPatternAddInteger(pattern, FC_WIDTH, FC_WIDTH_NORMAL);
    // FcFontMatch expects a pattern that has been through both substitution calls, even though
    // this configuration has no rules of its own.
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result;
    FcPattern* match = FcFontMatch(config, pattern, &result);
    FcPatternDestroy(pattern);
    if (!match)
        return false;
    FcChar8* file = nullptr;
    FcChar8* found_family = nullptr;
    int index = 0, weight = FC_WEIGHT_REGULAR, slant = FC_SLANT_ROMAN;
    // Both strings point into match, so the path has to be copied out before match is destroyed.
    bool ok = FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch &&
              FcPatternGetString(match, FC_FAMILY, 0, &found_family) == FcResultMatch;
    // Only the family asked for will do: another machine's substitute would change metrics.
    if (ok) {
        // FcFontMatch returns the nearest font even when the family is not installed, so the name
        // is compared here, ignoring case.
        std::string got(reinterpret_cast<const char*>(found_family));
        std::string want = family;
        std::transform(got.begin(), got.end(), got.begin(), ::tolower);
        std::transform(want.begin(), want.end(), want.begin(), ::tolower);
        ok = got == want;
    }
    if (ok) {
        // A property missing from the match leaves its initial value: index 0, regular weight,
        // upright.
        FcPatternGetInteger(match, FC_INDEX, 0, &index);
        FcPatternGetInteger(match, FC_WEIGHT, 0, &weight);
        FcPatternGetInteger(match, FC_SLANT, 0, &slant);
        out.path = reinterpret_cast<const char*>(file);
        out.index = index;
        out.bold = weight >= FC_WEIGHT_DEMIBOLD;
        // True italics count as well as obliques, although the pattern asked for oblique.
        out.italic = slant != FC_SLANT_ROMAN;
    }
    FcPatternDestroy(match);
    return ok;
}

// Rounds up for non-negative units, so that no part of an ascent or descent is cut off: 2049 units
// at 12 pixels and 2048 units per em give 13.
long scale_up(long units, int ppem, int upem) {
    return (units * ppem + upem - 1) / upem;
}
long scale_round(long units, int ppem, int upem) {
    return std::lround(static_cast<double>(units) * ppem / upem);
}

class FreeTypeFont final : public RealizedFont {
  public:
    // Takes ownership of the face, which the destructor closes. The face must not be shared,
    // because its pixel size and transform are set here and in render.
    FreeTypeFont(std::string family, FT_Face face, int ppem, bool embolden, bool oblique,
                 bool monochrome)
        : family_(std::move(family)), face_(face), embolden_(embolden), oblique_(oblique),
          monochrome_(monochrome) {
        FT_Set_Pixel_Sizes(face_, 0, static_cast<FT_UInt>(ppem));
        compute_metrics(ppem);
    }
    ~FreeTypeFont() override {
        if (face_)
            FT_Done_Face(face_);
    }

    const FontMetrics& metrics() const override { return metrics_; }
    const std::string& family() const override { return family_; }

    const GlyphImage& glyph(char32_t cp) override {
        // A glyph that failed to render is cached too, as a blank. Returned references survive
        // later insertions, since unordered_map does not move its elements when it grows.
        auto it = glyphs_.find(cp);
        if (it != glyphs_.end())
            return it->second;
        return glyphs_.emplace(cp, render(cp)).first->second;
    }

  private:
    void compute_metrics(int ppem) {
        int upem = face_->units_per_EM ? face_->units_per_EM : 2048;
        long asc = face_->ascender, desc = -face_->descender;
        long avg = 0, strike_pos = 0, strike_size = 0;
        // The Windows ascent and descent replace the face's own when they are not both zero.
        // cell_height follows the same rule and has to stay in step, or the size chosen for a cell
        // height would not produce that height.
        if (auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(face_, FT_SFNT_OS2))) {
            if (os2->usWinAscent + os2->usWinDescent > 0) {
                asc = os2->usWinAscent;
                desc = os2->usWinDescent;
            }
            avg = os2->xAvgCharWidth;
            strike_pos = os2->yStrikeoutPosition;
            strike_size = os2->yStrikeoutSize;
        }
        FontMetrics& m = metrics_;
        m.ascent = static_cast<int>(scale_up(asc, ppem, upem));
        m.descent = static_cast<int>(scale_up(desc, ppem, upem));
        // With an ascent of 2000, a descent of 400 and 2048 units per em, 12 pixels per em give 12
        // + 3 = 15 rows, 3 of them internal leading.
        m.height = m.ascent + m.descent;
        m.internal_leading = std::max(0, m.height - ppem);
        long hhea_line = face_->height;
        m.external_leading =
            std::max(0, static_cast<int>(scale_round(hhea_line, ppem, upem)) - m.height);
        // At least 1, also when there is no OS/2 table and avg is still 0.
        m.ave_char_width = static_cast<int>(std::max(1L, scale_round(avg, ppem, upem)));
        m.max_char_width =
            static_cast<int>(std::max(1L, scale_round(face_->max_advance_width, ppem, upem)));
        // FreeType gives positions below the baseline as negative numbers, hence the sign change.
        m.underline_offset =
            static_cast<int>(std::max(1L, scale_round(-face_->underline_position, ppem, upem)));
        m.underline_thickness =
            static_cast<int>(std::max(1L, scale_round(face_->underline_thickness, ppem, upem)));
        m.strikeout_offset = static_cast<int>(scale_round(strike_pos, ppem, upem));
        // Covers a face without an OS/2 table and a position that rounds to nothing.
        if (m.strikeout_offset <= 0)
            m.strikeout_offset = m.ascent / 3;
        m.strikeout_thickness =
            static_cast<int>(std::max(1L, scale_round(strike_size, ppem, upem)));
        m.fixed_pitch = FT_IS_FIXED_WIDTH(face_);
        if (embolden_)
            m.max_char_width += 1;
    }

    GlyphImage render(char32_t cp) {
        GlyphImage g;
        // Matrix entries are 16.16 fixed point, so 0x3333 is about 0.2: a point 10 pixels above
        // the baseline moves 2 pixels to the right.
        FT_Matrix shear{0x10000, oblique_ ? 0x3333 : 0, 0, 0x10000};
        FT_Set_Transform(face_, oblique_ ? &shear : nullptr, nullptr);
        // Outlines only: a face's embedded strikes would turn off smoothing at some sizes and
        // not at others.
        FT_Int32 flags = FT_LOAD_DEFAULT | FT_LOAD_NO_BITMAP |
                         (monochrome_ ? FT_LOAD_TARGET_MONO : FT_LOAD_TARGET_LIGHT);
        // A character the face lacks is not an error here: FreeType loads its missing-glyph shape.
        // A real failure returns a blank with no advance.
        if (FT_Load_Char(face_, cp, flags) != 0)
            return g;
        FT_GlyphSlot slot = face_->glyph;
        // Emboldening can widen the advance, so it has to come before the advance is read.
        if (embolden_)
            FT_GlyphSlot_Embolden(slot);
        // Advances are in 64ths of a pixel, and adding 32 rounds to the nearest: 480, which is 7.5
        // pixels, becomes 8.
        g.advance = static_cast<int>((slot->advance.x + 32) >> 6);
        // On failure the advance is already stored, so the text after this glyph keeps its place.
        if (FT_Render_Glyph(slot, monochrome_ ? FT_RENDER_MODE_MONO : FT_RENDER_MODE_LIGHT) != 0)
            return g;
        const FT_Bitmap& b = slot->bitmap;
        g.left = slot->bitmap_left;
        g.top = slot->bitmap_top;
        g.width = static_cast<int>(b.width);
        g.height = static_cast<int>(b.rows);
        g.coverage.resize(static_cast<size_t>(g.width) * g.height);
        for (int y = 0; y < g.height; ++y) {
            // Rows are pitch bytes apart, which can differ from the width because of padding or
            // packed bits.
            const unsigned char* row = b.buffer + static_cast<long>(y) * b.pitch;
            for (int x = 0; x < g.width; ++x) {
                // Monochrome rows hold eight pixels a byte, leftmost in the top bit: x = 10 reads
                // bit 5 of byte 1. Expanding to 0 or 255 gives both modes the same coverage
                // format.
                uint8_t v = b.pixel_mode == FT_PIXEL_MODE_MONO
                                ? (((row[x >> 3] >> (7 - (x & 7))) & 1) ? 255 : 0)
                                : row[x];
                g.coverage[static_cast<size_t>(y) * g.width + x] = v;
            }
        }
        return g;
    }

    std::string family_;
    FT_Face face_;
    bool embolden_;
    bool oblique_;
    bool monochrome_;
    FontMetrics metrics_;
    std::unordered_map<char32_t, GlyphImage> glyphs_;
};

// A font without a face: it measures as a box font of its size and draws nothing.
class EmptyFont final : public RealizedFont {
  public:
    // A size of 12 gives an ascent of 10, a descent of 3, a height of 13 and an advance of 6 for
    // whatever character is asked for. The image has no rows or columns, so there is nothing to
    // draw.
    explicit EmptyFont(int ppem) {
        metrics_.ascent = ppem - ppem / 5;
        metrics_.descent = ppem / 5 + 1;
        metrics_.height = metrics_.ascent + metrics_.descent;
        metrics_.ave_char_width = std::max(1, ppem / 2);
        metrics_.max_char_width = ppem;
        blank_.advance = metrics_.ave_char_width;
    }
    const FontMetrics& metrics() const override { return metrics_; }
    const GlyphImage& glyph(char32_t) override { return blank_; }
    const std::string& family() const override { return family_; }

  private:
    FontMetrics metrics_;
    GlyphImage blank_;
    std::string family_;
};

// Works from font units alone, so pixels_per_em can try sizes without changing the face.
int cell_height(FT_Face face, int ppem) {
    int upem = face->units_per_EM ? face->units_per_EM : 2048;
    long asc = face->ascender, desc = -face->descender;
    if (auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2)))
        if (os2->usWinAscent + os2->usWinDescent > 0) {
            asc = os2->usWinAscent;
            desc = os2->usWinDescent;
        }
    return static_cast<int>(scale_up(asc, ppem, upem) + scale_up(desc, ppem, upem));
}

// Negative heights are character heights (the em), positive ones cell heights.
int pixels_per_em(FT_Face face, LONG height) {
    if (height == 0)
        return kDefaultPixelsPerEm;
    if (height < 0)
        return static_cast<int>(std::clamp<long>(-static_cast<long>(height), 1, kMaxPixelsPerEm));
    int want = static_cast<int>(std::min<long>(height, kMaxPixelsPerEm));
    // Steps down from the wanted height until the cell fits. With the ascent of 2000 and descent
    // of 400 above, a height of 15 tries 15, 14 and 13, whose cells are 18, 17 and 16 rows, and
    // settles on 12. The result never drops below 1, even if that cell is still too tall.
    int ppem = want;
    while (ppem > 1 && cell_height(face, ppem) > want)
        --ppem;
    return ppem;
}

using FontKey = std::tuple<std::string, int, int, bool, bool, bool>;

// Callers must hold the GDI lock. Entries are not evicted, so a realised font stays open for the
// life of the process.
std::map<FontKey, std::shared_ptr<RealizedFont>>& font_cache() {
    static auto* cache = new std::map<FontKey, std::shared_ptr<RealizedFont>>;
    return *cache;
}

} // namespace

std::string stand_in_family(const LOGFONTW& font) {
    std::string face = lower_ascii_face(font);
    // The longer DejaVu names must come first, since the plain "dejavu sans" prefix would also
    // match the mono family.
    if (starts_with(face, "dejavu sans mono"))
        return "DejaVu Sans Mono";
    if (starts_with(face, "dejavu serif"))
        return "DejaVu Serif";
    if (starts_with(face, "dejavu sans"))
        return "DejaVu Sans";
    if (starts_with(face, "courier") || face == "lucida console" || face == "consolas" ||
        face == "fixedsys" || face == "terminal" || face == "monospace")
        return "DejaVu Sans Mono";
    if (starts_with(face, "times") || face == "georgia" || face == "serif" ||
        starts_with(face, "bookman") || face == "garamond" || face == "palatino")
        return "DejaVu Serif";
    if (face.empty()) {
        // Pitch and family hints count just for an unnamed font; a named but unknown face goes to
        // the fallback whatever its pitch.
        int family = font.lfPitchAndFamily & 0xF0;
        if ((font.lfPitchAndFamily & 0x03) == FIXED_PITCH || family == FF_MODERN)
            return "DejaVu Sans Mono";
        if (family == FF_ROMAN)
            return "DejaVu Serif";
    }
    // The handheld's own face and the names that mean it: dialogs and controls were sized for
    // its widths, so a wider stand-in cuts their labels.
    if (face.empty() || face == "tahoma" || face == "system" || face == "ms sans serif" ||
        starts_with(face, "ms shell dlg"))
        return kHandheldFamily;
    // Arial and every other face.
    return kFallbackFamily;
}

std::shared_ptr<RealizedFont> realize_font(const LOGFONTW& font) {
    GdiLock lock(gdi_mutex());
    bool bold = font.lfWeight >= FW_SEMIBOLD;
    bool italic = font.lfItalic != 0;
    bool mono = font.lfQuality == NONANTIALIASED_QUALITY;
    std::string family = stand_in_family(font);
    FaceFile file;
    Library& lib = library();
    FT_Face face = nullptr;
    // The second lookup assigns the fallback to family inside the call, so the font later reports
    // the family that really draws it.
    if (lib.ft &&
        (find_face(family, bold, italic, file) ||
         (family != kFallbackFamily && find_face(family = kFallbackFamily, bold, italic, file)))) {
        if (FT_New_Face(lib.ft, file.path.c_str(), file.index, &face) != 0)
            face = nullptr;
    }
    if (!face) {
        // Without a face there is no cell to fit, so positive and negative heights are both taken
        // as the em size.
        LONG h = font.lfHeight;
        int ppem = h < 0 ? static_cast<int>(std::min<long>(-static_cast<long>(h), kMaxPixelsPerEm))
                         : (h > 0 ? static_cast<int>(std::min<long>(h, kMaxPixelsPerEm))
                                  : kDefaultPixelsPerEm);
        return std::make_shared<EmptyFont>(std::max(ppem, 1));
    }
    // The face has to be open before the cache can be searched, because the key needs the fitted
    // size.
    int ppem = pixels_per_em(face, font.lfHeight);
    bool embolden = bold && !file.bold;
    bool oblique = italic && !file.italic;
    // Keyed by file and fitted size, not by the request, so a character height and a cell height
    // that resolve to the same size share one font.
    FontKey key{file.path + "#" + std::to_string(file.index), ppem, 0, embolden, oblique, mono};
    auto& cache = font_cache();
    auto it = cache.find(key);
    if (it != cache.end()) {
        // The cached font owns a face of its own, so the one just opened would leak if it were not
        // closed.
        FT_Done_Face(face);
        return it->second;
    }
    auto realized = std::make_shared<FreeTypeFont>(family, face, ppem, embolden, oblique, mono);
    cache.emplace(key, realized);
    return realized;
}

void decode_utf16(const wchar_t* text, size_t count, std::vector<char32_t>& code_points,
                  std::vector<size_t>& first_unit) {
    code_points.clear();
    first_unit.clear();
    for (size_t i = 0; i < count; ++i) {
        // wchar_t can be wider than 16 bits, so just the low unit is kept.
        uint32_t u = static_cast<uint32_t>(text[i]) & 0xFFFF;
        first_unit.push_back(i);
        if (u >= 0xD800 && u <= 0xDBFF && i + 1 < count) {
            uint32_t v = static_cast<uint32_t>(text[i + 1]) & 0xFFFF;
            if (v >= 0xDC00 && v <= 0xDFFF) {
                // The units D83D and DE00 give 0x10000 + 0xF400 + 0x200 = 0x1F600. The extra step
                // of i consumes the second unit, so first_unit gets one entry for the pair.
                code_points.push_back(0x10000 + ((u - 0xD800) << 10) + (v - 0xDC00));
                ++i;
                continue;
            }
        }
        code_points.push_back(u >= 0xD800 && u <= 0xDFFF ? 0xFFFD : u);
    }
}

} // namespace handheld::gdi
