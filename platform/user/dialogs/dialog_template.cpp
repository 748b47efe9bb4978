/*
 * Turns the packed bytes of a dialog template, classic or extended, into a DialogTemplate. The
 * first two words decide the layout; the header is read next, then the counted items one after
 * another. Everything goes through a single Reader whose position only moves forward, so fields
 * must be read in exactly the order they are stored, including those whose value is dropped. The
 * first read that fails ends the parse with no result, never a partial one.
 */
#include "platform/user/dialogs/dialog_template.h"

#include <cstdint>
#include <cstring>

namespace handheld::dialogs {
namespace {

// A cursor with a bounds check. offset_ counts from the start of the template and left_ is what
// may still be read; the two must move together.
class Reader {
  public:
    // Without a size the remaining count is SIZE_MAX, so in practice the checks pass and the
    // terminators and counts in the data decide where reading ends.
    Reader(const BYTE* p, std::optional<size_t> size) : start_(p), left_(size.value_or(SIZE_MAX)) {}

    // A read that does not fit copies nothing and leaves the position alone. Copying bytes also
    // means the source needs no particular alignment.
    bool bytes(void* out, size_t n) {
        if (left_ < n)
            return false;
        std::memcpy(out, start_ + offset_, n);
        offset_ += n;
        left_ -= n;
        return true;
    }
    bool word(WORD& out) {
        BYTE b[2];
        if (!bytes(b, 2))
            return false;
        // The low byte comes first: 0x34 0x12 reads as 0x1234.
        out = static_cast<WORD>(b[0] | (b[1] << 8));
        return true;
    }
    bool dword(DWORD& out) {
        WORD lo, hi;
        if (!word(lo) || !word(hi))
            return false;
        out = lo | (static_cast<DWORD>(hi) << 16);
        return true;
    }
    bool short_value(short& out) {
        WORD w;
        if (!word(w))
            return false;
        out = static_cast<short>(w);
        return true;
    }
    // Reads 16-bit units up to a zero, which is consumed but not stored. Text without its zero
    // fails once the data runs out.
    bool text(std::wstring& out) {
        out.clear();
        for (WORD c;;) {
            if (!word(c))
                return false;
            if (c == 0)
                return true;
            out.push_back(static_cast<wchar_t>(c));
        }
    }
    // The first word picks the form. Zero means nothing given and leaves out as it was, so callers
    // pass a fresh object; 0xFFFF means that the next word is an ordinal; anything else is already
    // the first character of a name. For "OK" the O is stored first and text() then supplies "K".
    bool name_or_ordinal(NameOrOrdinal& out) {
        WORD first;
        if (!word(first))
            return false;
        if (first == 0)
            return true;
        if (first == 0xFFFF)
            return word(out.ordinal);
        out.name.assign(1, static_cast<wchar_t>(first));
        std::wstring rest;
        if (!text(rest))
            return false;
        out.name += rest;
        return true;
    }
    bool align4() {
        // At offset 18 the padding is 2. The outer remainder turns 4 into 0 when the offset is
        // already a multiple of 4, such as 20.
        size_t pad = (4 - offset_ % 4) % 4; // the template starts DWORD-aligned
        if (left_ < pad)
            return false;
        offset_ += pad;
        left_ -= pad;
        return true;
    }

  private:
    const BYTE* start_;
    size_t offset_ = 0;
    size_t left_;
};

bool read_item(Reader& r, bool extended, ItemTemplate& item) {
    if (!r.align4())
        return false;
    // The extended layout puts a help value first and the extended style before the style; the
    // classic layout has the style first. The help value is read just to move past it.
    if (extended) {
        DWORD help;
        if (!r.dword(help) || !r.dword(item.ex_style) || !r.dword(item.style))
            return false;
    } else if (!r.dword(item.style) || !r.dword(item.ex_style)) {
        return false;
    }
    if (!r.short_value(item.x) || !r.short_value(item.y) || !r.short_value(item.cx) ||
        !r.short_value(item.cy))
        return false;
    // The id takes 32 bits in an extended item and 16 in a classic one. Reading the wrong width
    // would shift every field after it.
    if (extended) {
        if (!r.dword(item.id))
            return false;
    } else {
        WORD id;
        if (!r.word(id))
            return false;
        item.id = id;
    }
    if (!r.name_or_ordinal(item.window_class) || !r.name_or_ordinal(item.title))
        return false;
    WORD extra;
    if (!r.word(extra))
        return false;
    // The size word counts the bytes that follow it, not itself. An extra of 3 reads three bytes,
    // and the stored vector becomes five long, beginning with 3 and 0.
    if (extra > 0) {
        item.creation_data.resize(extra);
        if (!r.bytes(item.creation_data.data(), extra))
            return false;
        // Controls receive the data with its size word in front.
        item.creation_data.insert(item.creation_data.begin(),
                                  {static_cast<BYTE>(extra), static_cast<BYTE>(extra >> 8)});
    }
    return true;
}

} // namespace

std::optional<DialogTemplate> read_template(const void* data, std::optional<size_t> size) {
    if (!data)
        return std::nullopt;
    Reader r(static_cast<const BYTE*>(data), size);
    DialogTemplate t;
    WORD first, second;
    if (!r.word(first) || !r.word(second))
        return std::nullopt;
    // Word 1 followed by 0xFFFF marks the extended layout. Otherwise the same two words are the
    // low and high halves of the classic style, which is why they are read before the layout is
    // known.
    bool extended = first == 1 && second == 0xFFFF;
    WORD count;
    if (extended) {
        DWORD help;
        if (!r.dword(help) || !r.dword(t.ex_style) || !r.dword(t.style))
            return std::nullopt;
    } else {
        t.style = first | (static_cast<DWORD>(second) << 16);
        if (!r.dword(t.ex_style))
            return std::nullopt;
    }
    if (!r.word(count) || !r.short_value(t.x) || !r.short_value(t.y) || !r.short_value(t.cx) ||
        !r.short_value(t.cy))
        return std::nullopt;
    if (!r.name_or_ordinal(t.menu) || !r.name_or_ordinal(t.window_class) || !r.text(t.title))
        return std::nullopt;
    // The font fields are present only with this style bit. Reading them without it, or skipping
    // them with it, would misplace all the items. Weight and italic exist only in the extended
    // layout; a classic template keeps the defaults of 400 and upright.
    if (t.style & DS_SETFONT) {
        t.has_font = true;
        if (!r.word(t.point_size))
            return std::nullopt;
        if (extended) {
            BYTE italic_charset[2];
            if (!r.word(t.weight) || !r.bytes(italic_charset, 2))
                return std::nullopt;
            t.italic = italic_charset[0] != 0;
        }
        if (!r.text(t.face))
            return std::nullopt;
    }
    // Items are read one by one: a damaged count costs only what the data really holds.
    for (WORD i = 0; i < count; ++i) {
        ItemTemplate item;
        // One item that cannot be read discards the whole template, including the items already
        // collected.
        if (!read_item(r, extended, item))
            return std::nullopt;
        t.items.push_back(std::move(item));
    }
    return t;
}

} // namespace handheld::dialogs
