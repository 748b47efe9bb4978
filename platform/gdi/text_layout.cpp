/*
 * Lays out a string in stages: it decodes UTF-16, strips '&' prefixes, splits paragraphs, wraps
 * them if asked, and shortens lines that are still too wide. Prefixes go first so that a removed
 * '&' takes no width. One Measurer serves wrapping, shortening and the final advances, so they
 * agree on where text ends. Nothing is kept between calls, and even an empty text gives one line.
 */
#include "platform/gdi/text_layout.h"

#include <algorithm>

#include "platform/gdi/constants.h"
#include "platform/gdi/font_engine.h"

namespace handheld::gdi {

namespace {

using Chars = std::vector<LayoutChar>;

// Lines can break only at these two; a hyphen or a no-break space counts as part of a word.
bool is_blank(char32_t c) {
    return c == U' ' || c == U'\t';
}

// A tab's width depends on where it starts, so a line has to be measured from x = 0 and the widths
// of its pieces cannot simply be added. The font is held by reference and must outlive the
// Measurer.
class Measurer {
  public:
    Measurer(const LayoutFont& font, UINT format) : font_(font) {
        expand_ = (format & DT_EXPANDTABS) != 0;
        // With DT_TABSTOP the second byte of format holds the tab size in characters; without it,
        // or when that byte is 0, the size is 8. A byte of 4 and an average width of 6 make tab_
        // 24. It is at least 1, so step can divide by it.
        int chars = (format & DT_TABSTOP) ? static_cast<int>((format >> 8) & 0xFF) : 8;
        tab_ = std::max(1, (chars ? chars : 8) * std::max(1, font.ave_char_width));
    }
    // The step of c when the pen stands at x.
    int step(char32_t c, int x) const {
        // With tab_ 24, a tab at x = 30 takes 18 to reach 48, and one already on a stop at 24
        // takes a full 24. Unexpanded tabs are as wide as a space.
        if (c == U'\t')
            return expand_ ? ((x / tab_) + 1) * tab_ - x : font_.advance(U' ');
        return font_.advance(c);
    }
    int width(const Chars& chars) const {
        int x = 0;
        for (const LayoutChar& c : chars)
            x += step(c.cp, x);
        return x;
    }
    LayoutLine finish(Chars chars) const {
        LayoutLine line;
        int x = 0;
        for (const LayoutChar& c : chars) {
            int s = step(c.cp, x);
            line.advances.push_back(s);
            x += s;
        }
        // The move has to follow the loop, which still reads chars.
        line.chars = std::move(chars);
        line.width = x;
        return line;
    }

  private:
    const LayoutFont& font_;
    bool expand_ = false;
    int tab_ = 8;
};

// Removes '&' prefixes: "&x" underlines x, "&&" is one '&'.
Chars strip_prefixes(const std::vector<char32_t>& cps, UINT format) {
    Chars out;
    bool prefixes = !(format & DT_NOPREFIX);
    bool show = !(format & DT_HIDEPREFIX);
    for (size_t i = 0; i < cps.size(); ++i) {
        if (prefixes && cps[i] == U'&') {
            // The character after '&' is consumed at once, so the second half of "&&" does not
            // start a new prefix: "&&&x" gives '&' and an underlined x. A lone '&' at the end
            // disappears.
            if (i + 1 < cps.size()) {
                ++i;
                out.push_back({cps[i], show && cps[i] != U'&'});
            }
            continue;
        }
        out.push_back({cps[i], false});
    }
    return out;
}

// Starts with one paragraph, so empty text still yields one. "\r\n" counts as a single break, and
// "a\n\nb" gives "a", an empty paragraph and "b". In single-line mode the breaks are dropped with
// nothing in their place, so "a\nb" becomes "ab".
std::vector<Chars> split_paragraphs(const Chars& text, bool single_line) {
    std::vector<Chars> out(1);
    for (size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i].cp;
        if (c == U'\r' || c == U'\n') {
            if (!single_line) {
                if (c == U'\r' && i + 1 < text.size() && text[i + 1].cp == U'\n')
                    ++i;
                out.emplace_back();
            }
            continue;
        }
        out.back().push_back(text[i]);
    }
    return out;
}

// Greedy wrapping at blanks; the blanks at a break are not shown. A word longer than the
// line stays whole unless the text is laid out like an edit control.
void wrap(const Chars& para, int width, bool break_words, const Measurer& m,
          std::vector<Chars>& lines) {
    // With characters 10 wide and width 50, "hello world" overflows at 'w', goes back to the blank
    // at index 5 and emits "hello"; start then skips the blank, and "world" fits exactly.
    size_t start = 0;
    while (true) {
        int x = 0;
        size_t i = start, last_break = SIZE_MAX;
        for (; i < para.size(); ++i) {
            int s = m.step(para[i].cp, x);
            // Blanks do not trigger a break themselves and may hang over the edge. Requiring i >
            // start puts at least one character on a line, so the loop advances even when width is
            // smaller than a single character.
            if (is_blank(para[i].cp)) {
                last_break = i;
            } else if (x + s > width && i > start) {
                break;
            }
            x += s;
        }
        // The rest fits. An empty paragraph arrives here at once and still produces its blank
        // line.
        if (i >= para.size()) {
            lines.emplace_back(para.begin() + static_cast<long>(start), para.end());
            return;
        }
        size_t end;
        if (last_break != SIZE_MAX && last_break > start) {
            end = last_break;
        } else if (break_words) {
            end = i;
        } else {
            // The long word runs on to the next blank.
            end = i;
            while (end < para.size() && !is_blank(para[end].cp))
                ++end;
            if (end >= para.size()) {
                lines.emplace_back(para.begin() + static_cast<long>(start), para.end());
                return;
            }
        }
        size_t trimmed = end;
        while (trimmed > start && is_blank(para[trimmed - 1].cp))
            --trimmed;
        lines.emplace_back(para.begin() + static_cast<long>(start),
                           para.begin() + static_cast<long>(trimmed));
        start = end;
        while (start < para.size() && is_blank(para[start].cp))
            ++start;
        // If just blanks followed the break, no extra empty line is added for them.
        if (start >= para.size())
            return;
    }
}

Chars dots() {
    return {{U'.', false}, {U'.', false}, {U'.', false}};
}

// The longest start of the line that fits with the ellipsis after it.
Chars end_ellipsis(const Chars& line, int width, const Measurer& m) {
    Chars best = dots();
    // Begins one character short of the full line, since callers pass a line that is already too
    // wide. With every character 10 wide and width 60, three characters and the dots remain. If
    // even the dots are too wide, they are returned anyway.
    for (size_t n = line.size(); n-- > 0;) {
        Chars candidate(line.begin(), line.begin() + static_cast<long>(n));
        Chars d = dots();
        candidate.insert(candidate.end(), d.begin(), d.end());
        if (m.width(candidate) <= width)
            return candidate;
    }
    return best;
}

// Keeps the last path component and as much of the start as fits: "\a\b...\file.txt".
Chars path_ellipsis(const Chars& line, int width, const Measurer& m) {
    size_t sep = SIZE_MAX;
    for (size_t i = 0; i < line.size(); ++i)
        if (line[i].cp == U'\\' || line[i].cp == U'/')
            sep = i;
    if (sep == SIZE_MAX)
        return end_ellipsis(line, width, m);
    // The tail begins at the last separator and includes it. With characters 10 wide and width
    // 140, "C:\dir\file.txt" becomes "C:...\file.txt".
    Chars tail(line.begin() + static_cast<long>(sep), line.end());
    for (size_t n = sep; n-- > 0;) {
        Chars candidate(line.begin(), line.begin() + static_cast<long>(n));
        Chars d = dots();
        candidate.insert(candidate.end(), d.begin(), d.end());
        candidate.insert(candidate.end(), tail.begin(), tail.end());
        if (m.width(candidate) <= width)
            return candidate;
    }
    Chars only = dots();
    only.insert(only.end(), tail.begin(), tail.end());
    // When the dots and the last component are still too wide together, the component itself is
    // cut from the end and gets a second ellipsis.
    return m.width(only) <= width ? only : end_ellipsis(only, width, m);
}

} // namespace

std::vector<LayoutLine> layout_text(const wchar_t* text, size_t count, UINT format, int width,
                                    const LayoutFont& font) {
    std::vector<char32_t> cps;
    std::vector<size_t> first;
    decode_utf16(text, count, cps, first);
    Measurer m(font, format);
    bool single = (format & DT_SINGLELINE) != 0;
    std::vector<Chars> lines;
    for (const Chars& para : split_paragraphs(strip_prefixes(cps, format), single)) {
        // DT_SINGLELINE overrides DT_WORDBREAK.
        if (!single && (format & DT_WORDBREAK))
            wrap(para, width, (format & DT_EDITCONTROL) != 0, m, lines);
        else
            lines.push_back(para);
    }
    std::vector<LayoutLine> out;
    for (Chars& line : lines) {
        // Applies to wrapped lines as well, for instance one holding an overlong word.
        // DT_PATH_ELLIPSIS takes priority over the other two flags, and with none of them the line
        // stays wider than the rectangle.
        if (m.width(line) > width) {
            if (format & DT_PATH_ELLIPSIS)
                line = path_ellipsis(line, width, m);
            else if (format & (DT_END_ELLIPSIS | DT_WORD_ELLIPSIS))
                line = end_ellipsis(line, width, m);
        }
        out.push_back(m.finish(std::move(line)));
    }
    return out;
}

} // namespace handheld::gdi
