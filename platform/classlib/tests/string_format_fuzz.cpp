// Formats arbitrary format strings against a fixed mix of arguments: any format must give a
// bounded result without reading outside its text or its arguments.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/classlib/string_format.h"

using handheld::classlib::FormatArg;
using handheld::classlib::make_format_arg;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::wstring format;
    for (size_t i = 0; i + 1 < size; i += 2)
        format.push_back(static_cast<wchar_t>(data[i] | (data[i + 1] << 8)));
    const wchar_t wide[] = L"wide text";
    const char narrow[] = "narrow \x80";
    const FormatArg args[] = {
        make_format_arg(-42),    make_format_arg(int64_t{-9000000000}),
        make_format_arg(3.25),   make_format_arg(wide),
        make_format_arg(narrow), make_format_arg(nullptr),
        make_format_arg('c'),    make_format_arg(uint16_t{65535}),
        make_format_arg(L'w'),   make_format_arg(static_cast<const void*>(data)),
    };
    std::wstring out = handheld::classlib::format_string(format.c_str(), args, std::size(args));
    // Every conversion adds at most one bounded field.
    if (out.size() > format.size() * ((size_t{1} << 16) + 64) + 64)
        __builtin_trap();
    return 0;
}
