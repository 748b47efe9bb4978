/*
 * Sends diagnostics to stderr: the two failure reporters print and abort, while trace text is
 * converted to UTF-8 and the program goes on.
 */
#include "platform/classlib/debug.h"

#include <cstdio>
#include <cstdlib>

#include "platform/kernel/unicode.h"

namespace handheld::classlib {

void assertion_failed(const char* file, int line, const char* expression) {
    std::fprintf(stderr, "ASSERT failed: %s at %s:%d\n", expression, file, line);
    std::abort();
}

void contract_violation(const char* what) {
    std::fprintf(stderr, "class library misuse: %s\n", what);
    std::abort();
}

void trace_text(std::wstring_view text) {
    std::string line = to_utf8(text);
    // Written by length, so percent signs stay plain text.
    std::fwrite(line.data(), 1, line.size(), stderr);
}

} // namespace handheld::classlib
