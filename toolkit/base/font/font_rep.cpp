/*
 * Makes platform fonts from descriptors, measures and draws text with them, and shares them
 * through one set for the process. font_from_descriptor fills the LOGFONTW from which FontRep
 * creates the font it owns. FontRepSet keeps one counted node per descriptor and scale: acquire
 * creates it on first use and release erases it at zero. The set itself lives from the first
 * registered user to the last. The counts are plain integers without a lock, so calls must not run
 * at the same time on different threads.
 */
#include "toolkit/base/font/font_rep.h"

#include <algorithm>

#include "platform/gdi/gdi.h"
#include "toolkit/base/canvas/canvas.h"
#include "toolkit/base/log/log_stream.h"
#include "toolkit/base/screen/screen_dc.h"
#include "toolkit/base/text/numbers.h"
#include "toolkit/base/text/scan.h"

namespace {

// Font heights are based on this fixed density; the screen's own value is only logged.
constexpr int32_t dots_per_inch = 96;
constexpr int32_t points_per_inch = 72;
constexpr size_t longest_face = LF_FACESIZE - 1;

std::unique_ptr<FontRepSet> the_set;
uint32_t the_users = 0;

// The result is ORed into a DrawText format, where 0 means left or top.
UINT alignment_flag(int value, UINT centre, UINT far) {
    // Values other than 0, 1 and 2 count as the near edge.
    switch (value) {
    case 1:
        return centre;
    case 2:
        return far;
    default:
        return 0;
    }
}

// Selects a font for the object's life (a null font selects nothing).
class FontSelection {
  public:
    FontSelection(HDC dc, HFONT font)
        : dc_(dc), previous_(font ? SelectObject(dc, font) : nullptr) {}
    // Putting the previous font back leaves the context as it was and frees this font for
    // deletion.
    ~FontSelection() {
        if (previous_) {
            SelectObject(dc_, previous_);
        }
    }
    FontSelection(const FontSelection&) = delete;
    FontSelection& operator=(const FontSelection&) = delete;

  private:
    HDC dc_;
    HGDIOBJ previous_;
};

} // namespace

bool font_from_descriptor(const std::wstring& descriptor, int32_t scale, LOGFONTW& font,
                          int32_t& points) {
    const wchar_t* at = descriptor.data();
    const wchar_t* end = at + descriptor.size();
    int32_t numbers[4] = {};
    for (int32_t& n : numbers) {
        at = parse_int(at, end, n);
        // A null from parse_int ends the parse before `font` and `points` are written, so a failed
        // call leaves both unchanged.
        if (!at) {
            return false;
        }
    }
    at = skip_spaces(at, end);
    // Everything after the four numbers is the face name, so it may contain blanks.
    const std::wstring face(at, end);
    points = numbers[0];
    font = LOGFONTW{};
    const int64_t height = int64_t{dots_per_inch} * numbers[0] * scale;
    // The negative sign asks for character height instead of cell height. 14 points at scale 1
    // give 96 * 14 / 72 = 18.67, cut to -18; scale 2 gives -37.
    font.lfHeight = static_cast<LONG>(-height / points_per_inch);
    font.lfWeight = numbers[1] != 0 ? FW_BOLD : FW_NORMAL;
    font.lfItalic = static_cast<BYTE>(numbers[2]);
    font.lfUnderline = static_cast<BYTE>(numbers[3]);
    font.lfCharSet = DEFAULT_CHARSET;
    // Longer names are cut to leave space for the terminating zero.
    const size_t n = std::min(face.size(), longest_face);
    std::copy_n(face.begin(), n, font.lfFaceName);
    font.lfFaceName[n] = 0;
    return true;
}

FontRep::FontRep(const std::wstring& descriptor, int32_t scale) {
    LOGFONTW logical{};
    int32_t points = 0;
    if (!font_from_descriptor(descriptor, scale, logical, points)) {
        // The object stays usable without a font: FontSelection then selects nothing, and text is
        // measured and drawn in whatever font the context holds.
        return;
    }
    log_stream() << "Creating font: {" << descriptor << "}\n";
    log_stream() << "height=" << points << " name.scale=" << scale << "}\n";
    {
        ScreenDC screen;
        log_stream() << "dpiy=" << GetDeviceCaps(screen.get(), LOGPIXELSY)
                     << " log_font.lfHeight=" << static_cast<int>(logical.lfHeight) << "}\n";
    }
    font_ = CreateFontIndirectW(&logical);
    if (!font_) {
        log_stream() << "ERROR: FontRep::FontRep() Failed to create font\n";
    }
}

FontRep::~FontRep() {
    if (font_) {
        DeleteObject(font_);
    }
}

Point FontRep::text_extent(const std::wstring& text) const {
    ScreenDC screen;
    FontSelection selection(screen.get(), font_);
    RECT rect{0, 0, 1, 1};
    // DT_CALCRECT adjusts the rectangle instead of drawing. Without DT_SINGLELINE, line breaks in
    // the text add to the height, unlike in draw_text.
    const int height = DrawTextW(screen.get(), text.c_str(), static_cast<int>(text.size()), &rect,
                                 DT_CALCRECT | DT_NOPREFIX | DT_VCENTER);
    // The rectangle starts 1 wide, so empty text gets its width of 0 explicitly.
    return {text.empty() ? 0 : rect.right, height};
}

int FontRep::draw_text(Canvas& canvas, Rgb colour, const std::wstring& text, Point origin,
                       Point size, int horizontal, int vertical, UINT extra_format) const {
    HDC dc = canvas.dc();
    const COLORREF previous_colour = SetTextColor(dc, colour_ref(colour));
    // DT_VCENTER and DT_BOTTOM take effect only together with DT_SINGLELINE.
    const UINT format = alignment_flag(horizontal, DT_CENTER, DT_RIGHT) |
                        alignment_flag(vertical, DT_VCENTER, DT_BOTTOM) | extra_format |
                        DT_SINGLELINE;
    {
        FontSelection selection(dc, font_);
        const int previous_mode = SetBkMode(dc, TRANSPARENT);
        RECT rect{origin.x, origin.y, origin.x + size.x, origin.y + size.y};
        DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &rect, format);
        // Mode, font and colour are all restored, since the canvas's context is shared with other
        // drawing.
        SetBkMode(dc, previous_mode);
    }
    SetTextColor(dc, previous_colour);
    return 0;
}

// Descriptors are compared as plain text, so two spellings of the same font, such as one with an
// extra blank, get separate nodes.
bool FontKey::operator<(const FontKey& other) const {
    if (scale != other.scale) {
        return scale < other.scale;
    }
    return descriptor.compare(other.descriptor) < 0;
}

void FontRepSet::add_user() {
    if (the_users++ == 0) {
        the_set = std::make_unique<FontRepSet>();
    }
}

void FontRepSet::remove_user() {
    // The check for 0 keeps an unmatched call from wrapping the unsigned count.
    if (the_users > 0 && --the_users == 0) {
        the_set.reset();
    }
}

FontRepSet* FontRepSet::instance() {
    // Null while no user is registered.
    return the_set.get();
}

FontRepNode* FontRepSet::acquire(const FontKey& key) {
    auto found = nodes_.find(key);
    if (found == nodes_.end()) {
        FontRepNode node;
        node.key = key;
        node.rep = std::make_unique<FontRep>(key.descriptor, key.scale);
        found = nodes_.emplace(key, std::move(node)).first;
    }
    ++found->second.count;
    // Map elements keep their address, so the pointer stays valid while other fonts come and go.
    // Each acquire needs one matching release.
    return &found->second;
}

void FontRepSet::release(FontRepNode* node) {
    if (node && --node->count == 0) {
        // Erasing destroys the FontRep and its platform font, so the caller must drop its pointer,
        // as Font::release_rep does.
        nodes_.erase(node->key);
    }
}
