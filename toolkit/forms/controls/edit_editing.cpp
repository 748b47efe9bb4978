// The edit's editing primitives and its clipboard transfers.
#include <algorithm>
#include <cstring>

#include "toolkit/forms/controls/clipboard_access.h"
#include "toolkit/forms/controls/edit.h"

void ControlEdit::clamp_selection() {
    int32_t length = static_cast<int32_t>(text_.size());
    anchor_ = std::clamp(anchor_, 0, length);
    caret_ = std::clamp(caret_, 0, length);
}

void ControlEdit::delete_selection() {
    replace_selection(L"");
}

// Cutting, pasting, deleting and typing come through here; an empty text just removes the
// selection. With "hello", anchor 4 and caret 1, inserting "XY" gives "hXYo" and puts both ends at
// 3.
void ControlEdit::replace_selection(const std::wstring& text) {
    // The selection may have been set beyond the text; it never reaches outside it here.
    clamp_selection();
    size_t lo = static_cast<size_t>(std::min(anchor_, caret_));
    size_t hi = static_cast<size_t>(std::max(anchor_, caret_));
    std::wstring edited = text_.substr(0, lo) + text + text_.substr(hi);
    anchor_ = caret_ = static_cast<int32_t>(lo + text.size());
    // The selection has already collapsed, but a replacement that leaves the text as it was raises
    // no change.
    if (edited == text_)
        return;
    text_ = std::move(edited);
    raise_change();
    invalidate();
}

void ControlEdit::copy() {
    int32_t length = static_cast<int32_t>(text_.size());
    int32_t lo = std::clamp(std::min(anchor_, caret_), 0, length);
    int32_t hi = std::clamp(std::max(anchor_, caret_), 0, length);
    std::u16string units(text_.begin() + lo, text_.begin() + hi);
    units.push_back(u'\0');
    ClipboardWriterHandle writer = std::make_unique<ClipboardWriter>(
        kClipboardUnicodeText, units.size() * sizeof(char16_t), true);
    if (writer->valid())
        std::memcpy(writer->data(), units.data(), units.size() * sizeof(char16_t));
}

void ControlEdit::cut() {
    copy();
    delete_selection();
}

void ControlEdit::paste() {
    ClipboardReaderHandle reader = std::make_unique<ClipboardReader>(kClipboardUnicodeText);
    // A size below one unit would make the unsigned count below wrap round to a huge number.
    if (!reader->valid() || reader->size() < 2)
        return;
    size_t count = reader->size() / 2 - 1;
    const auto* bytes = static_cast<const unsigned char*>(reader->data());
    std::wstring text;
    for (size_t i = 0; i < count; ++i) {
        // The low byte comes first; joining single bytes needs no alignment of the clipboard's
        // memory.
        auto unit = static_cast<wchar_t>(bytes[2 * i] | (bytes[2 * i + 1] << 8));
        // Units past the terminator were never part of the text.
        if (unit == 0)
            break;
        // Control characters are dropped, so "a", tab, "b" is pasted as "ab".
        if (unit >= 32)
            text.push_back(unit);
    }
    // Released first, so that the clipboard reader isn't held while replace_selection raises the
    // change.
    reader.reset();
    replace_selection(text);
}
