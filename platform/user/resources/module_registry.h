// The table of every loaded module's resources (internal to the resource calls).
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/user/resources/registration.h"

namespace handheld::resources {

// Names compare in upper case, unit by unit, as the handheld compares them.
std::wstring to_upper_units(std::wstring_view text);

// A type or name as the calls take it: an id (MAKEINTRESOURCE or "#123") or a text.
struct ResourceKey {
    WORD id = 0;
    std::wstring text; // empty: the id counts
    static ResourceKey from(LPCWSTR value);
    bool matches(const wchar_t* entry_text, WORD entry_id) const;
};

// The entry of that type and name in the module (null = the program); null with the last error
// set (ERROR_RESOURCE_TYPE_NOT_FOUND, ERROR_RESOURCE_NAME_NOT_FOUND) when there is none.
const Entry* find_entry(HMODULE module, LPCWSTR name, LPCWSTR type);
// Whether the pointer is an entry of a loaded module.
bool is_entry(const Entry* entry);
// The handle a call takes for "the program" when given null.
HMODULE resolve(HMODULE module);

} // namespace handheld::resources
