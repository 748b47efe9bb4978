// The text of an edit control with its selection, length limit and one-step undo, apart from
// any window: positions are indexes of UTF-16 units, the anchor is the fixed end of the selection
// and the caret the moving one.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace handheld::controls {

struct EditLine {
    size_t start;  // index of the first unit
    size_t length; // units shown on the line (without the line break)
};

// Width in pixels of n units of text.
using MeasureText = std::function<int(const wchar_t* text, size_t n)>;

// The lines as shown: broken at "\r\n", "\n" and "\r", and, with a wrap width above 0, between
// words (a word wider than the line is broken between units). Always at least one line.
std::vector<EditLine> layout_lines(const std::wstring& text, int wrap_width,
                                   const MeasureText& measure);
// The line that holds a position (a position at a wrap belongs to the next line).
size_t line_of(const std::vector<EditLine>& lines, size_t pos);

class EditText {
  public:
    const std::wstring& text() const { return text_; }
    size_t anchor() const { return anchor_; }
    size_t caret() const { return caret_; }
    size_t sel_start() const { return std::min(anchor_, caret_); }
    size_t sel_end() const { return std::max(anchor_, caret_); }
    bool has_selection() const { return anchor_ != caret_; }
    std::wstring selected() const { return text_.substr(sel_start(), sel_end() - sel_start()); }

    // Replaces everything (cut to the limit), caret at the start; forgets the undo step.
    void set_text(const std::wstring& text);
    // EM_SETSEL: start -1 drops the selection (caret stays), end -1 means the end of the text;
    // a start beyond the end selects backwards.
    void set_selection(long start, long end);
    void move_caret(size_t pos, bool extend);
    // Puts s in place of the selection, cut so that the limit holds; false when nothing
    // changed. `cut_short` tells whether the limit cut s.
    bool replace_selection(const std::wstring& s, bool* cut_short = nullptr);
    bool delete_back();
    bool delete_forward();

    void set_limit(size_t limit) { limit_ = limit; }
    size_t limit() const { return limit_; }

    bool can_undo() const { return has_undo_; }
    // Back to the text before the last change; a second undo redoes it.
    bool undo();
    void forget_undo() { has_undo_ = false; }

    // Word edges around a position, for double taps and word-wise movement.
    size_t word_start(size_t pos) const;
    size_t word_end(size_t pos) const;

    static constexpr size_t kNoLimit = 0x7FFFFFFE;

  private:
    void remember();

    std::wstring text_;
    size_t anchor_ = 0;
    size_t caret_ = 0;
    size_t limit_ = kNoLimit;
    bool has_undo_ = false;
    std::wstring undo_text_;
    size_t undo_anchor_ = 0;
    size_t undo_caret_ = 0;
};

} // namespace handheld::controls
