/*
 * Converts text between UTF-8 and UTF-16 and compares names without regard to case. Both
 * directions go through a code point: utf8_from_units joins surrogate pairs and hands the result
 * to append_utf8, while units_from_utf8 repeats decode_utf8 and splits large code points into
 * pairs again. Two templates hold these loops so that the char16_t and wchar_t versions behave
 * alike. Case handling is separate and works on single units through fold_case, with no state or
 * locale involved.
 */
#include "platform/kernel/unicode.h"

namespace handheld {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

bool is_high_surrogate(char32_t u) {
    return u >= 0xD800 && u <= 0xDBFF;
}
bool is_low_surrogate(char32_t u) {
    return u >= 0xDC00 && u <= 0xDFFF;
}

// Writes the shortest form for the value. It does not check for surrogates or values above
// 0x10FFFF, so callers must filter them first.
void append_utf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// Units are taken through `unit(i)` so that both UTF-16 containers share one conversion.
template <class Units> std::string utf8_from_units(const Units& text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        // wchar_t can be wider than 16 bits and signed; the mask reduces the element to one code
        // unit before the range tests.
        char32_t u = static_cast<char32_t>(text[i]) & 0xFFFF;
        if (is_high_surrogate(u) && i + 1 < text.size()) {
            char32_t next = static_cast<char32_t>(text[i + 1]) & 0xFFFF;
            if (is_low_surrogate(next)) {
                // Each half carries 10 bits above 0x10000. For D83D DE00: 0x10000 + (0x3D << 10) +
                // 0x200 = 0x1F600.
                append_utf8(out, 0x10000 + ((u - 0xD800) << 10) + (next - 0xDC00));
                ++i;
                continue;
            }
        }
        // A surrogate that gets here has no partner. Only this unit is replaced; the one after it
        // is examined on its own.
        append_utf8(out, is_high_surrogate(u) || is_low_surrogate(u) ? kReplacement : u);
    }
    return out;
}

// Decodes one UTF-8 sequence at `pos`; a broken one yields U+FFFD and consumes one byte.
char32_t decode_utf8(std::string_view text, size_t& pos) {
    auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    unsigned char lead = byte(pos);
    if (lead < 0x80) {
        ++pos;
        return lead;
    }
    int length = 0;
    char32_t c = 0;
    // The smallest value that needs this length; anything lower is an overlong form.
    char32_t minimum = 0;
    if ((lead & 0xE0) == 0xC0) {
        length = 2, c = lead & 0x1F, minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, c = lead & 0x0F, minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, c = lead & 0x07, minimum = 0x10000;
    } else {
        ++pos;
        return kReplacement;
    }
    // The sequence is cut off by the end of the text. This check must come before the loop, which
    // reads the following bytes without a bounds test.
    if (pos + length > text.size()) {
        ++pos;
        return kReplacement;
    }
    for (int k = 1; k < length; ++k) {
        unsigned char b = byte(pos + k);
        if ((b & 0xC0) != 0x80) {
            // Only the lead byte is consumed, so the bytes after it are decoded afresh: E2 82 41
            // gives U+FFFD, U+FFFD, then 'A'.
            ++pos;
            return kReplacement;
        }
        c = (c << 6) | (b & 0x3F);
    }
    // Rejects well-shaped but illegal values: C0 AF (overlong 0x2F), ED A0 80 (surrogate D800), F4
    // 90 80 80 (0x110000).
    if (c < minimum || c > 0x10FFFF || is_high_surrogate(c) || is_low_surrogate(c)) {
        ++pos;
        return kReplacement;
    }
    pos += length;
    return c;
}

template <class Out> Out units_from_utf8(std::string_view text) {
    Out out;
    // Enough for any input, as no sequence yields more units than it has bytes.
    out.reserve(text.size());
    size_t pos = 0;
    while (pos < text.size()) {
        char32_t c = decode_utf8(text, pos);
        if (c >= 0x10000) {
            // The reverse of the joining above: 0x1F600 leaves 0xF600, whose top bits 0x3D give
            // D83D and low bits 0x200 give DE00.
            c -= 0x10000;
            out += static_cast<typename Out::value_type>(0xD800 + (c >> 10));
            out += static_cast<typename Out::value_type>(0xDC00 + (c & 0x3FF));
        } else {
            out += static_cast<typename Out::value_type>(c);
        }
    }
    return out;
}

} // namespace

std::string to_utf8(std::u16string_view text) {
    return utf8_from_units(text);
}
std::string to_utf8(std::wstring_view text) {
    return utf8_from_units(text);
}
std::string to_utf8(const wchar_t* text) {
    return text ? utf8_from_units(std::wstring_view(text)) : std::string();
}

std::u16string utf16_from_utf8(std::string_view text) {
    return units_from_utf8<std::u16string>(text);
}
std::wstring wide_from_utf8(std::string_view text) {
    return units_from_utf8<std::wstring>(text);
}

// Lone surrogates pass through unchanged here and in to_wide, so converting UTF-16 text there and
// back loses nothing.
std::u16string to_u16(std::wstring_view text) {
    std::u16string out;
    out.reserve(text.size());
    for (wchar_t c : text)
        out += static_cast<char16_t>(c);
    return out;
}

std::wstring to_wide(std::u16string_view text) {
    std::wstring out;
    out.reserve(text.size());
    for (char16_t c : text)
        out += static_cast<wchar_t>(c);
    return out;
}

bool has_lone_surrogate(std::u16string_view text) {
    for (size_t i = 0; i < text.size(); ++i) {
        char32_t u = text[i];
        if (is_high_surrogate(u) && i + 1 < text.size() && is_low_surrogate(text[i + 1])) {
            // Steps over the low half of a valid pair, which would otherwise count as lone.
            ++i;
        } else if (is_high_surrogate(u) || is_low_surrogate(u)) {
            return true;
        }
    }
    return false;
}

char16_t fold_case(char16_t u) {
    if (u < 0x80)
        return (u >= u'a' && u <= u'z') ? static_cast<char16_t>(u - 0x20) : u;
    // 0xF7 is the division sign, not a letter; 0xDF lies outside the range and has no single-unit
    // capital.
    if (u >= 0xE0 && u <= 0xFE && u != 0xF7)
        return static_cast<char16_t>(u - 0x20);
    // The capital of this letter lies outside Latin-1, so the fixed offset does not apply.
    if (u == 0xFF)
        return 0x178;
    if (u >= 0x100 && u <= 0x17F) {
        // Latin Extended-A pairs capital and small letters; the odd stretch 0x139..0x148 and
        // 0x179..0x17E has the small letter on the even code.
        bool odd_stretch = (u >= 0x139 && u <= 0x148) || (u >= 0x179 && u <= 0x17E);
        // These have no partner in the block, and the parity rule would map some of them to an
        // unrelated letter.
        if (u == 0x131 || u == 0x138 || u == 0x149 || u == 0x17F)
            return u;
        if (odd_stretch)
            return (u % 2 == 0) ? static_cast<char16_t>(u - 1) : u;
        return (u % 2 == 1) ? static_cast<char16_t>(u - 1) : u;
    }
    // Final sigma 0x3C2 is left out because 0x3A2 is not a letter. It therefore does not compare
    // equal to 0x3C3.
    if (u >= 0x3B1 && u <= 0x3C9 && u != 0x3C2)
        return static_cast<char16_t>(u - 0x20);
    if (u >= 0x430 && u <= 0x44F)
        return static_cast<char16_t>(u - 0x20);
    if (u >= 0x450 && u <= 0x45F)
        return static_cast<char16_t>(u - 0x50);
    return u;
}

bool equal_ignoring_case(std::u16string_view a, std::u16string_view b) {
    // Folding maps one unit to one unit, so texts of different length can never match.
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (a[i] != b[i] && fold_case(a[i]) != fold_case(b[i]))
            return false;
    }
    return true;
}

std::u16string upper_case(std::u16string_view text) {
    std::u16string out(text);
    for (auto& c : out)
        c = fold_case(c);
    return out;
}

} // namespace handheld
