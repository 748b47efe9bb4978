/*
 * Splits text into display lines and keeps an editable string with a selection, a length limit and
 * one undo step. Line layout works on a plain string and a measuring callback, so it holds no
 * state and has to be run again after the text or the width changes. Edits by typing or deleting
 * come together in replace_selection, which applies the limit, saves the undo snapshot and leaves
 * the caret after the inserted text. The delete methods only widen an empty selection before they
 * call it.
 */
#include "platform/controls/edit_text.h"

#include <algorithm>
#include <cwctype>

namespace handheld::controls {
namespace {

// Both units count as breaks on their own; the callers that must treat "\r\n" as one break look
// for the pair themselves.
bool is_break(wchar_t c) {
    return c == L'\r' || c == L'\n';
}
bool is_space(wchar_t c) {
    return c == L' ' || c == L'\t';
}

// Units that fit into the width, at least one.
size_t fitting(const wchar_t* text, size_t n, int width, const MeasureText& measure) {
    // A binary search, which relies on the width not shrinking as units are added. The middle is
    // rounded up so that lo = mid always moves on: with lo 3 and hi 4, mid is 4, not 3 again.
    // Starting at 1 keeps wrapping from standing still when even one unit is too wide.
    size_t lo = 1, hi = n;
    while (lo < hi) {
        size_t mid = (lo + hi + 1) / 2;
        if (measure(text, mid) <= width)
            lo = mid;
        else
            hi = mid - 1;
    }
    return lo;
}

// Cuts one paragraph, the units from start up to end, into lines. A width of 0 or less turns
// wrapping off, and an empty paragraph still gives one line of length 0.
void wrap_paragraph(const std::wstring& text, size_t start, size_t end, int width,
                    const MeasureText& measure, std::vector<EditLine>& lines) {
    while (true) {
        size_t n = end - start;
        if (width <= 0 || n == 0 || measure(text.data() + start, n) <= width) {
            lines.push_back(EditLine{start, n});
            return;
        }
        size_t fit = fitting(text.data() + start, n, width, measure);
        // Break after the last blank that fits; the blanks stay at the end of the line.
        size_t cut = fit;
        // For "ab cd ef" with 5 units fitting, text[5] is a blank, so cut stays 5 and the loop
        // below takes the blank in as well: the line has 6 units and the next starts at "ef".
        while (cut > 0 && !is_space(text[start + cut]))
            --cut;
        if (cut == 0) {
            // No blank to break at, so the word itself is split where the width runs out.
            cut = fit;
        } else {
            while (start + cut < end && is_space(text[start + cut]))
                ++cut;
        }
        lines.push_back(EditLine{start, cut});
        start += cut;
    }
}

} // namespace

std::vector<EditLine> layout_lines(const std::wstring& text, int wrap_width,
                                   const MeasureText& measure) {
    std::vector<EditLine> lines;
    size_t start = 0;
    // Runs one step past the last unit so that the text's end closes a paragraph too; empty text,
    // or text that ends in a break, therefore gets a final empty line.
    for (size_t i = 0; i <= text.size(); ++i) {
        if (i < text.size() && !is_break(text[i]))
            continue;
        wrap_paragraph(text, start, i, wrap_width, measure, lines);
        if (i == text.size())
            break;
        // In "a\r\nb" the break is found at 1, the "\n" at 2 is skipped and the next line starts
        // at 3.
        if (text[i] == L'\r' && i + 1 < text.size() && text[i + 1] == L'\n')
            ++i;
        start = i + 1;
    }
    return lines;
}

// Searches from the last line back, so a position inside or just before a line break belongs to
// the line the break ends. With no lines the answer is 0, which is then not a valid index.
size_t line_of(const std::vector<EditLine>& lines, size_t pos) {
    for (size_t i = lines.size(); i-- > 0;) {
        if (lines[i].start <= pos)
            return i;
    }
    return 0;
}

void EditText::set_text(const std::wstring& text) {
    // The limit binds what the user types, not what the program sets.
    text_ = text;
    // The old positions and the undo snapshot belong to the text just replaced.
    anchor_ = caret_ = 0;
    has_undo_ = false;
}

// Both ends are clamped to the text. The order is kept: (5, 2) puts the anchor at 5 and the caret
// at 2, while sel_start() and sel_end() still give 2 and 5.
void EditText::set_selection(long start, long end) {
    size_t n = text_.size();
    if (start < 0) {
        anchor_ = caret_;
        return;
    }
    size_t s = std::min<size_t>(static_cast<size_t>(start), n);
    size_t e = end < 0 ? n : std::min<size_t>(static_cast<size_t>(end), n);
    anchor_ = s;
    caret_ = e;
}

void EditText::move_caret(size_t pos, bool extend) {
    caret_ = std::min(pos, text_.size());
    if (!extend)
        anchor_ = caret_;
}

// Has to run before the text is touched. There is one snapshot, so each change overwrites the one
// before.
void EditText::remember() {
    undo_text_ = text_;
    undo_anchor_ = anchor_;
    undo_caret_ = caret_;
    has_undo_ = true;
}

bool EditText::replace_selection(const std::wstring& s, bool* cut_short) {
    size_t lo = sel_start(), hi = sel_end();
    // With 10 units, 3 of them selected, and a limit of 9, kept is 7 and room is 2, so "abcd" goes
    // in as "ab" and cut_short is set. The test keeps the unsigned subtraction from wrapping when
    // the text is already over the limit.
    size_t kept = text_.size() - (hi - lo);
    size_t room = limit_ > kept ? limit_ - kept : 0;
    std::wstring insert = s.substr(0, std::min(s.size(), room));
    if (cut_short)
        *cut_short = insert.size() < s.size();
    // An empty insert over a selection is still a change, as it deletes the selection; without
    // one, the earlier undo step must survive.
    if (insert.empty() && lo == hi)
        return false;
    remember();
    text_.replace(lo, hi - lo, insert);
    anchor_ = caret_ = lo + insert.size();
    return true;
}

bool EditText::delete_back() {
    if (has_selection())
        return replace_selection(L"");
    if (caret_ == 0)
        return false;
    size_t n = 1;
    if (caret_ >= 2 && text_[caret_ - 2] == L'\r' && text_[caret_ - 1] == L'\n')
        n = 2;
    // Selects the unit, or the whole "\r\n", before the caret, so that no half of a line break is
    // left behind and the deletion gets its undo step.
    anchor_ = caret_ - n;
    return replace_selection(L"");
}

bool EditText::delete_forward() {
    if (has_selection())
        return replace_selection(L"");
    if (caret_ >= text_.size())
        return false;
    size_t n = 1;
    if (text_[caret_] == L'\r' && caret_ + 1 < text_.size() && text_[caret_ + 1] == L'\n')
        n = 2;
    anchor_ = caret_ + n;
    return replace_selection(L"");
}

bool EditText::undo() {
    if (!has_undo_)
        return false;
    // Swapping rather than copying keeps the present state as the next snapshot, which makes a
    // second call redo the change.
    std::swap(text_, undo_text_);
    std::swap(anchor_, undo_anchor_);
    std::swap(caret_, undo_caret_);
    return true;
}

// Goes back over whitespace first and then over the word: in "foo bar" position 4 gives 0 and
// position 6 gives 4.
size_t EditText::word_start(size_t pos) const {
    pos = std::min(pos, text_.size());
    while (pos > 0 && std::iswspace(static_cast<wint_t>(text_[pos - 1])))
        --pos;
    while (pos > 0 && !std::iswspace(static_cast<wint_t>(text_[pos - 1])))
        --pos;
    return pos;
}

size_t EditText::word_end(size_t pos) const {
    pos = std::min(pos, text_.size());
    while (pos < text_.size() && !std::iswspace(static_cast<wint_t>(text_[pos])))
        ++pos;
    // Blanks and tabs after the word are included, but a line break is not: in "foo bar" position
    // 0 gives 4.
    while (pos < text_.size() && is_space(text_[pos]))
        ++pos;
    return pos;
}

} // namespace handheld::controls
