/*
 * Lets many Font values share one platform font: copies point at the same FontRepNode and are
 * counted in it. Each Font, even an empty one, also registers as a user of the FontRepSet, so the
 * set exists before a node is acquired and until the last Font is gone. Measuring and drawing are
 * passed to the node's FontRep. The ellipsis variants first look for the cut by measuring pieces
 * of the text.
 */
#include "toolkit/base/font/font.h"

#include "platform/gdi/gdi.h"
#include "toolkit/base/font/font_rep.h"
#include "toolkit/base/text/ansi.h"

namespace {

constexpr wchar_t ellipsis = L'\u2026';

// The longest length whose text still leaves room for the ellipsis, found by bisection as the
// toolkit always has: `lo` ends at the last fitting length, `hi` at the first that does not.
template <class Measure>
void bisect_fit(size_t length, int32_t room, Measure width_of, size_t& lo, size_t& hi) {
    // `hi` is assumed not to fit and is not measured at the start. With length 10, 10 units per
    // character and room 45, `hi` falls to 5, then `lo` climbs through 2 and 3 to 4, giving lo 4
    // and hi 5. If even length 0 does not fit, both end at 0.
    lo = 0;
    hi = length;
    for (;;) {
        const size_t mid = (lo + hi) / 2;
        if (width_of(mid) >= room) {
            if (hi == mid) {
                return;
            }
            hi = mid;
        } else {
            if (lo == mid) {
                return;
            }
            lo = mid;
        }
    }
}

} // namespace

Font::Font(int32_t scale) : scale_(scale) {
    FontRepSet::add_user();
}

Font::Font(const Font& other) : node_(other.node_), scale_(other.scale_) {
    FontRepSet::add_user();
    if (node_) {
        ++node_->count;
    }
}

Font& Font::operator=(const Font& other) {
    // Handles on the same node skip the exchange, which covers self-assignment: releasing first
    // could destroy the very node about to be taken.
    if (node_ != other.node_) {
        release_rep();
        node_ = other.node_;
        if (node_) {
            ++node_->count;
        }
    }
    scale_ = other.scale_;
    return *this;
}

Font::~Font() {
    // The node lives inside the set, so it is released before remove_user, which may destroy the
    // set.
    release_rep();
    FontRepSet::remove_user();
}

void Font::release_rep() {
    if (node_) {
        FontRepSet::instance()->release(node_);
        node_ = nullptr;
    }
}

const wchar_t* Font::set_descriptor(const wchar_t* begin, const wchar_t* end) {
    // Changing the descriptor of a font that has one takes a release_rep first.
    if (!node_) {
        node_ = FontRepSet::instance()->acquire({std::wstring(begin, end), scale_});
    }
    return end;
}

const char* Font::set_descriptor(const char* begin, const char* end) {
    set_descriptor(widen({begin, static_cast<size_t>(end - begin)}));
    return end;
}

bool Font::get_descriptor(std::wstring& out) const {
    if (!node_) {
        return false;
    }
    out = node_->key.descriptor;
    return true;
}

FontRep* Font::get_rep() const {
    return node_ ? node_->rep.get() : nullptr;
}

Point Font::text_extent(const std::wstring& text) const {
    return node_ ? node_->rep->text_extent(text) : Point{0, 0};
}

void Font::draw_text(Canvas& canvas, Rgb colour, const std::wstring& text, Point origin, Point size,
                     int horizontal, int vertical) const {
    if (node_) {
        node_->rep->draw_text(canvas, colour, text, origin, size, horizontal, vertical,
                              DT_NOPREFIX);
    }
}

void Font::draw_text_ellipsis(Canvas& canvas, Rgb colour, const std::wstring& text, Point origin,
                              Point size, int horizontal, int vertical) const {
    // A text exactly as wide as the box counts as too wide and is shortened.
    if (text.empty() || text_extent(text).x < size.x) {
        draw_text(canvas, colour, text, origin, size, horizontal, vertical);
        return;
    }
    // The ellipsis is measured once and added to every prefix: in a box of 50 with an ellipsis of
    // 10, the prefix must stay below 40. When none fits, the ellipsis is drawn alone.
    const int32_t e = text_extent(std::wstring(1, ellipsis)).x;
    size_t lo = 0, hi = 0;
    bisect_fit(
        text.size(), size.x, [&](size_t n) { return text_extent(text.substr(0, n)).x + e; }, lo,
        hi);
    draw_text(canvas, colour, text.substr(0, lo) + ellipsis, origin, size, horizontal, vertical);
}

void Font::draw_text_ellipsis_start(Canvas& canvas, Rgb colour, const std::wstring& text,
                                    Point origin, Point size, int horizontal, int vertical) const {
    if (text.empty() || text_extent(text).x < size.x) {
        draw_text(canvas, colour, text, origin, size, horizontal, vertical);
        return;
    }
    // Room is kept for two ellipses here, but the suffix drawn is `hi` long, the first length that
    // failed the test. With 10 units per character, an ellipsis of 10 and a box of 65, length 5
    // fails (50 + 20), so five characters and one ellipsis are drawn, 60 wide.
    const int32_t e = 2 * text_extent(std::wstring(1, ellipsis)).x;
    size_t lo = 0, hi = 0;
    bisect_fit(
        text.size(), size.x,
        [&](size_t n) { return text_extent(text.substr(text.size() - n)).x + e; }, lo, hi);
    draw_text(canvas, colour, ellipsis + text.substr(text.size() - hi), origin, size, horizontal,
              vertical);
}
