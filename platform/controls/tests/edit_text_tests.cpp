/*
 * Checks how text is divided into display lines and how the edit model changes its text, both
 * without creating a window. The layout cases run in a table against a made-up font, so the
 * expected breaks follow from arithmetic. The model test drives one object through a single
 * sequence, in which its text, limit and undo state carry over from step to step, so the order of
 * the steps matters.
 */
#include <gtest/gtest.h>

#include "platform/controls/edit_text.h"

namespace handheld::controls::test {
namespace {

// Every unit is 5 pixels wide.
int fixed_width(const wchar_t*, size_t n) {
    return static_cast<int>(n) * 5;
}

// A width of 0 turns wrapping off, leaving line ends as the only breaks.
struct LayoutCase {
    std::wstring text;
    int width;
    std::vector<std::wstring> lines;
};

TEST(EditTextLayout, LinesBreakAtLineEndsAndBetweenWords) {
    std::vector<LayoutCase> cases = {
        {L"", 0, {L""}},
        {L"abc", 0, {L"abc"}},
        {L"a\r\nb", 0, {L"a", L"b"}},
        {L"a\nb\rc", 0, {L"a", L"b", L"c"}},
        {L"ab\r\n", 0, {L"ab", L""}},
        {L"one two three", 30, {L"one ", L"two ", L"three"}},
        {L"one two three", 40, {L"one two ", L"three"}},
        {L"one two", 100, {L"one two"}},
        {L"abcdefghij", 20, {L"abcd", L"efgh", L"ij"}}, // a word wider than the line
        {L"go  now", 20, {L"go  ", L"now"}},            // blanks stay at the end of the line
    };
    for (auto& c : cases) {
        auto lines = layout_lines(c.text, c.width, fixed_width);
        std::vector<std::wstring> got;
        // Each line is a range within the text; the range leaves out the line end but keeps
        // trailing blanks.
        for (auto& l : lines)
            got.push_back(c.text.substr(l.start, l.length));
        EXPECT_EQ(got, c.lines) << "text of " << c.text.size() << " units in width " << c.width;
    }
}

TEST(EditTextModel, LimitSelectionDeletionAndUndo) {
    EditText t;
    t.set_limit(5);
    t.set_text(L"abcdefg");
    EXPECT_EQ(t.text(), L"abcdefg") << "the limit binds typing, not the program";
    t.set_text(L"ab");
    t.move_caret(2, false);
    bool cut = false;
    // Three of the five units fit beside "ab", so the call succeeds and also reports the cut.
    EXPECT_TRUE(t.replace_selection(L"cdefg", &cut));
    EXPECT_TRUE(cut);
    EXPECT_EQ(t.text(), L"abcde");
    EXPECT_FALSE(t.replace_selection(L"x", &cut)) << "full: nothing changes";
    t.set_selection(3, 1); // backwards
    EXPECT_EQ(t.sel_start(), 1u);
    EXPECT_EQ(t.caret(), 1u);
    EXPECT_TRUE(t.delete_back()) << "deletes exactly the selection";
    EXPECT_EQ(t.text(), L"ade");
    EXPECT_TRUE(t.undo());
    EXPECT_EQ(t.text(), L"abcde");
    EXPECT_TRUE(t.undo()) << "a second undo redoes";
    EXPECT_EQ(t.text(), L"ade");
    t.set_limit(EditText::kNoLimit);
    t.set_text(L"x\r\ny");
    t.move_caret(3, false);
    EXPECT_TRUE(t.delete_back());
    EXPECT_EQ(t.text(), L"xy") << "a line break goes as one";
    t.move_caret(0, false);
    EXPECT_FALSE(t.delete_back());
    t.move_caret(2, false);
    EXPECT_FALSE(t.delete_forward());
    // An end of -1 reaches the end of the text, while a start of -1 drops the selection.
    t.set_selection(0, -1);
    EXPECT_EQ(t.selected(), L"xy");
    t.set_selection(-1, 0);
    EXPECT_FALSE(t.has_selection());
    t.set_text(L"turn the tv on");
    EXPECT_EQ(t.word_start(7), 5u);
    EXPECT_EQ(t.word_end(5), 9u) << "the word with the blank after it";
}

} // namespace
} // namespace handheld::controls::test
