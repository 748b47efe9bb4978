// How a module's compiled-in resources reach the platform: the C++ file that rescomp generates
// for a module holds a table of entries and one Registration object, which enters the table
// under the module's instance handle while the module is loaded.
#pragma once

#include <cstddef>

#include "platform/kernel/types.h"

namespace handheld::resources {

struct Entry {
    const wchar_t* type_name; // null: the type is type_id
    WORD type_id;
    const wchar_t* name; // null: the name is name_id
    WORD name_id;
    const unsigned char* data;
    size_t size;
};

class Registration {
  public:
    // The module is the one that holds `entries` (the generated file's own table).
    Registration(const Entry* entries, size_t count);
    ~Registration();
    Registration(const Registration&) = delete;
    Registration& operator=(const Registration&) = delete;

  private:
    HMODULE module_;
    const Entry* entries_;
};

// The instance handle of the module (program or shared library) that holds the address.
HMODULE module_of(const void* address);
// The program's instance handle.
HMODULE program_module();

namespace detail {
// One per translation unit, so its address always lies in the module being compiled.
[[maybe_unused]] static const char module_anchor = 0;
} // namespace detail

// The instance handle of the module whose code calls this (a library's own resources).
[[maybe_unused]] static inline HMODULE this_module() {
    return module_of(&detail::module_anchor);
}

} // namespace handheld::resources
