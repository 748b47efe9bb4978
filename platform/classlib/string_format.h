// The printf-style formatter behind CString::Format and TRACE, working on UTF-16 units.
// Arguments arrive with their C++ type (a variadic template builds the list), so a conversion
// can never read an argument of the wrong size: %d of a 64-bit value takes its low 32 bits as
// the handheld would, %s of a narrow string widens it through code page 1252, a missing argument
// formats as nothing. Integer sizes follow the handheld: int and long are 32 bits, "ll" and
// "I64" are 64 bits, "h" 16 bits, "hh" 8 bits.
#pragma once

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <string>
#include <type_traits>

namespace handheld::classlib {

struct FormatArg {
    enum class Kind {
        none,
        signed_int,
        unsigned_int,
        narrow_char,
        floating,
        wide_text,
        narrow_text,
        pointer
    };
    Kind kind = Kind::none;
    union {
        int64_t i;
        uint64_t u;
        double d;
        const wchar_t* wide;
        const char* narrow;
        const void* ptr;
    };
    FormatArg() : u(0) {}
};

// Something that hands out its text as a zero-terminated wide string (CString does).
template <class T>
concept HasWideText = requires(const T& t) {
    { t.GetString() } -> std::convertible_to<const wchar_t*>;
};

template <class T> FormatArg make_format_arg(const T& value) {
    using D = std::decay_t<T>;
    FormatArg arg;
    if constexpr (std::is_same_v<D, char>) {
        arg.kind = FormatArg::Kind::narrow_char;
        arg.u = static_cast<unsigned char>(value);
    } else if constexpr (std::is_same_v<D, bool>) {
        arg.kind = FormatArg::Kind::signed_int;
        arg.i = value ? 1 : 0;
    } else if constexpr (std::is_enum_v<D>) {
        return make_format_arg(static_cast<std::underlying_type_t<D>>(value));
    } else if constexpr (std::is_integral_v<D> && std::is_signed_v<D>) {
        arg.kind = FormatArg::Kind::signed_int;
        arg.i = static_cast<int64_t>(value);
    } else if constexpr (std::is_integral_v<D>) {
        arg.kind = FormatArg::Kind::unsigned_int;
        arg.u = static_cast<uint64_t>(value);
    } else if constexpr (std::is_floating_point_v<D>) {
        arg.kind = FormatArg::Kind::floating;
        arg.d = static_cast<double>(value);
    } else if constexpr (std::is_same_v<D, const wchar_t*> || std::is_same_v<D, wchar_t*>) {
        arg.kind = FormatArg::Kind::wide_text;
        arg.wide = value;
    } else if constexpr (std::is_same_v<D, const char*> || std::is_same_v<D, char*>) {
        arg.kind = FormatArg::Kind::narrow_text;
        arg.narrow = value;
    } else if constexpr (std::is_pointer_v<D> || std::is_null_pointer_v<D>) {
        arg.kind = FormatArg::Kind::pointer;
        arg.ptr = value;
    } else if constexpr (HasWideText<D>) {
        arg.kind = FormatArg::Kind::wide_text;
        arg.wide = value.GetString();
    } else {
        static_assert(sizeof(D) == 0, "this type cannot be formatted");
    }
    return arg;
}

// Formats `format` with the first `count` entries of `args`.
std::wstring format_string(const wchar_t* format, const FormatArg* args, size_t count);

} // namespace handheld::classlib
