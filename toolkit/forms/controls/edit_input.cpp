// The edit's pen, keys, typed text and context menu.
#include <algorithm>

#include "toolkit/base/log/log_stream.h"
#include "toolkit/base/text/scan.h"
#include "toolkit/forms/controls/edit.h"
#include "toolkit/forms/form/form.h"
#include "toolkit/forms/menus/popup_menu.h"

namespace {
constexpr uint32_t kDoubleTap = 1;
// The letter key codes follow KEY_A in alphabetical order, so C is two after it.
constexpr KeyCode kKeyC = static_cast<KeyCode>(KEY_A + 2);
constexpr KeyCode kKeyV = static_cast<KeyCode>(KEY_A + 21);
constexpr KeyCode kKeyX = static_cast<KeyCode>(KEY_A + 23);

// Word scans over the text, kept within [0, length] whatever position they start from.
int32_t word_end(const std::wstring& text, int32_t pos) {
    int32_t n = static_cast<int32_t>(text.size());
    pos = std::clamp(pos, 0, n);
    // The blanks after the word are skipped too: from 0 in "ab  cd" the result is 4, the start of
    // the next word.
    while (pos < n && !is_space(text[pos]))
        ++pos;
    while (pos < n && is_space(text[pos]))
        ++pos;
    return pos;
}

int32_t word_start(const std::wstring& text, int32_t pos) {
    int32_t n = static_cast<int32_t>(text.size());
    pos = std::clamp(pos, 0, n);
    // The position at the end of the text counts as no blank, which lets the second loop step back
    // from it: in "ab cd", 5 gives 3.
    auto space_at = [&](int32_t i) { return i < n && is_space(text[i]); };
    while (pos > 0 && space_at(pos))
        --pos;
    while (pos > 0 && !space_at(pos))
        --pos;
    if (space_at(pos))
        ++pos;
    return pos;
}
} // namespace

void ControlEdit::on_pen_down(Point p, uint32_t flags) {
    dragging_ = true;
    caret_ = anchor_ = index_at(p);
    // select_word widens from the tapped index, so both ends have to be set first.
    if (flags & kDoubleTap)
        select_word();
    pen_down_ = p;
}

// The blanks after the word are taken along: a double tap at 1 in "one two" sets the anchor to 0
// and the caret to 4.
void ControlEdit::select_word() {
    caret_ = word_end(text_, caret_);
    anchor_ = word_start(text_, anchor_);
}

void ControlEdit::on_pointer_move(Point p) {
    if (!dragging_)
        return;
    caret_ = index_at(p);
    invalidate();
}

void ControlEdit::on_pen_up(Point p, uint32_t flags) {
    if (!dragging_)
        return;
    dragging_ = false;
    // A release at the very point of the press leaves the caret alone; otherwise a double tap
    // would lose its word selection at once.
    if (p != pen_down_)
        caret_ = index_at(p);
    raise_click((flags & kDoubleTap) != 0, p);
    invalidate();
    blink_ = 0;
}

void ControlEdit::on_context_up(Point p, uint32_t) {
    show_context_menu(p);
}

void ControlEdit::show_context_menu(Point p) {
    Form* form = get_form();
    if (!form)
        return;
    int32_t lo = std::min(anchor_, caret_), hi = std::max(anchor_, caret_);
    bool selected = lo != hi;
    // The ends aren't clamped here, so a selection set beyond the text also counts as whole.
    bool whole = lo <= 0 && hi >= static_cast<int32_t>(text_.size());
    MenuItem root;
    auto add = [&](const wchar_t* id, const wchar_t* text, bool enabled) {
        MenuItem item(id, translate(id, text));
        item.enabled = enabled;
        root.children.push_back(item);
    };
    // cut(), paste() and delete_selection() don't look at readonly_ themselves, so the check is
    // made in these flags.
    add(L"menuCut", L"Cut", selected && !readonly_);
    add(L"menuCopy", L"Copy", selected);
    add(L"menuPaste", L"Paste", !readonly_);
    add(L"menuDelete", L"Delete", selected && !readonly_);
    root.add_separator();
    add(L"menuSelectAll", L"Select All", !text_.empty() && !whole);
    std::wstring chosen = PopupMenu::track(*form, root.children, p, 0, 0);
    if (chosen == L"menuCut")
        cut();
    else if (chosen == L"menuCopy")
        copy();
    else if (chosen == L"menuPaste")
        paste();
    else if (chosen == L"menuDelete")
        delete_selection();
    else if (chosen == L"menuSelectAll")
        set_selection(0, static_cast<int32_t>(text_.size()));
}

bool ControlEdit::on_text(const std::wstring& text) {
    if (!drawn())
        return false;
    log_stream() << L"on_text" << text << L"\n";
    if (readonly_)
        return false;
    // Text that arrives during a drag is swallowed: true is returned, but nothing is inserted.
    if (dragging_)
        return true;
    // An empty text clears the whole edit, not just the selection.
    if (text.empty()) {
        set_text(L"");
        return true;
    }
    replace_selection(text);
    blink_ = 0;
    return true;
}

bool ControlEdit::move_by_key(KeyCode key) {
    int32_t length = static_cast<int32_t>(text_.size());
    int32_t caret = std::clamp(caret_, 0, length);
    bool ctrl = key_state(KEY_CTRL);
    int32_t target = caret;
    switch (key) {
    case KEY_LEFT:
        // Stepping back first takes Ctrl+Left off a word's first character: from 3 in "ab cd" it
        // goes to 2 and then to 0.
        target = std::max(caret - 1, 0);
        if (ctrl)
            target = word_start(text_, target);
        break;
    case KEY_RIGHT:
        target = std::min(caret + 1, length);
        if (ctrl)
            target = word_end(text_, target);
        break;
    case KEY_HOME:
        target = 0;
        break;
    case KEY_END:
        target = length;
        break;
    default:
        return false;
    }
    caret_ = target;
    // With Shift the anchor stays, which extends the selection; without it both ends meet at the
    // caret.
    if (!key_state(KEY_SHIFT))
        anchor_ = target;
    blink_ = 0;
    invalidate();
    return true;
}

bool ControlEdit::on_key_down(KeyCode key) {
    if (!drawn() || dragging_)
        return false;
    bool ctrl = key_state(KEY_CTRL), shift = key_state(KEY_SHIFT);
    switch (static_cast<int32_t>(key)) {
    case kKeyC:
        if (!ctrl)
            return false;
        copy();
        return true;
    case KEY_INSERT:
        if (ctrl)
            copy();
        else if (shift && !readonly_)
            paste();
        return ctrl || shift;
    case kKeyV:
    case kKeyX:
        if (!ctrl)
            return false;
        if (!readonly_)
            key == kKeyV ? paste() : cut();
        return true;
    case KEY_DELETE:
    case KEY_BACKSPACE:
        if (key == KEY_DELETE && shift) {
            if (!readonly_)
                cut();
            return true;
        }
        if (!readonly_) {
            // Clamping comes before the comparison: in a text of length 3, an anchor of 5 and a
            // caret of 7 both become 3 and select nothing.
            clamp_selection();
            int32_t length = static_cast<int32_t>(text_.size());
            // With nothing selected the caret moves by one, so that delete_selection removes a
            // single character: at 1 in "abc", Delete takes "b" and Backspace takes "a". Delete at
            // the end and Backspace at the start leave both ends equal and remove nothing.
            if (anchor_ == caret_ && key == KEY_DELETE)
                caret_ = std::min(caret_ + 1, length);
            else if (anchor_ == caret_)
                caret_ = std::max(caret_ - 1, 0);
            delete_selection();
        }
        invalidate();
        return true;
    case KEY_MENU: {
        Point origin = inner_origin();
        int32_t before =
            look_font().text_extent(text_.substr(0, std::clamp<size_t>(caret_, 0, text_.size()))).x;
        show_context_menu({origin.x + scroll_ + before, origin.y + inner_size().y / 2});
        invalidate();
        return true;
    }
    default:
        return move_by_key(key);
    }
}
