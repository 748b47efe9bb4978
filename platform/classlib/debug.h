// Diagnostics of the class library: ASSERT, VERIFY and TRACE.
// In a debug build (NDEBUG not defined) a failed ASSERT reports the place on stderr and stops the
// program, and TRACE writes its formatted text to stderr. In a release build ASSERT and TRACE
// vanish (their arguments are not evaluated) while VERIFY still evaluates its expression.
#pragma once

#include <cstddef>
#include <string_view>

#include "platform/classlib/string_format.h"

namespace handheld::classlib {

[[noreturn]] void assertion_failed(const char* file, int line, const char* expression);

// Called where going on would read or write outside an object (an element of an empty list, a
// position that is null): reports the caller's mistake and stops, in every build, rather than
// leaving behaviour undefined.
[[noreturn]] void contract_violation(const char* what);

void trace_text(std::wstring_view text);

template <class... Args> void trace(const wchar_t* format, const Args&... args) {
    const FormatArg list[] = {make_format_arg(args)..., FormatArg{}};
    trace_text(format_string(format, list, sizeof...(Args)));
}

} // namespace handheld::classlib

#ifdef NDEBUG
#define ASSERT(f) ((void)0)
#define VERIFY(f) ((void)(f))
#define TRACE(...) ((void)0)
#else
#define ASSERT(f) ((f) ? (void)0 : ::handheld::classlib::assertion_failed(__FILE__, __LINE__, #f))
#define VERIFY(f) ASSERT(f)
#define TRACE(...) ::handheld::classlib::trace(__VA_ARGS__)
#endif
