/*
 * Translates cursor names into system cursors and makes them current. parse finds the name in a
 * fixed table and loads the cursor for its id; the narrow overload widens its text and uses the
 * wide one. apply passes the handle on, with the arrow standing in when there is none.
 */
#include "toolkit/base/font/cursor.h"

#include <string_view>

#include "platform/user/resources/resources.h"
#include "platform/user/user.h"
#include "toolkit/base/font/current_cursor.h"
#include "toolkit/base/text/ansi.h"

namespace {

struct NamedCursor {
    std::wstring_view name;
    int id;
};

// The ids are the platform's predefined cursor resources, loaded without a module. None is 0,
// which leaves 0 free to mean an unknown name.
constexpr NamedCursor cursors[] = {
    {L"ARROW", 32512},   {L"HAND", 32649},     {L"IBEAM", 32513},  {L"SIZENESW", 32643},
    {L"SIZENS", 32645},  {L"SIZENWSE", 32642}, {L"SIZEWE", 32644}, {L"WAIT", 32514},
    {L"SIZEALL", 32646}, {L"NO", 32648},       {L"HELP", 32651},   {L"APPSTARTING", 32650},
};

constexpr int arrow_id = 32512;

HCURSOR system_cursor(int id) {
    return LoadCursorW(nullptr, MAKEINTRESOURCEW(id));
}

} // namespace

int cursor_id(const wchar_t* begin, const wchar_t* end) {
    const std::wstring_view text(begin, static_cast<size_t>(end - begin));
    for (const NamedCursor& cursor : cursors) {
        if (cursor.name == text) {
            return cursor.id;
        }
    }
    return 0;
}

const wchar_t* Cursor::parse(const wchar_t* begin, const wchar_t* end) {
    const int id = cursor_id(begin, end);
    // An unknown name also drops a cursor set earlier, so apply then shows the arrow.
    handle_ = id ? system_cursor(id) : nullptr;
    return id ? end : nullptr;
}

const char* Cursor::parse(const char* begin, const char* end) {
    const std::wstring wide = widen({begin, static_cast<size_t>(end - begin)});
    // The inner result points into the temporary `wide`, so it is used only as yes or no and the
    // caller gets its own `end`.
    return parse(wide.data(), wide.data() + wide.size()) ? end : nullptr;
}

void Cursor::apply() const {
    // The arrow is loaded once and kept for the process.
    static const HCURSOR arrow = system_cursor(arrow_id);
    set_current_cursor(handle_ ? handle_ : arrow);
}
