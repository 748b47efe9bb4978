/*
 * Reduces both texts to 16-bit units, builds a sort key for each under the same options and
 * compares the keys. The lstrcmp functions take the same way and shift the result back to a signed
 * order.
 */
#include "platform/locale/compare_string.h"

#include <cwchar>
#include <string>

#include "platform/kernel/last_error.h"
#include "platform/locale/collation.h"

namespace {

constexpr DWORD kKnownFlags = NORM_IGNORECASE | NORM_IGNORENONSPACE | NORM_IGNORESYMBOLS |
                              SORT_STRINGSORT | NORM_IGNOREKANATYPE | NORM_IGNOREWIDTH;

std::u16string units(LPCWSTR text, int length) {
    // A length of 0 is a valid empty text here, unlike in the code page conversions.
    size_t n = length == -1 ? std::wcslen(text) : static_cast<size_t>(length);
    std::u16string out(n, u'\0');
    for (size_t i = 0; i < n; ++i)
        out[i] = static_cast<char16_t>(text[i] & 0xFFFF);
    return out;
}

} // namespace

int CompareStringW(LCID, DWORD flags, LPCWSTR a, int a_length, LPCWSTR b, int b_length) {
    if (!a || !b || a_length < -1 || b_length < -1) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    if (flags & ~kKnownFlags) {
        SetLastError(ERROR_INVALID_FLAGS);
        return 0;
    }
    handheld::locale::SortOptions options;
    options.ignore_case = flags & NORM_IGNORECASE;
    options.ignore_accents = flags & NORM_IGNORENONSPACE;
    options.ignore_symbols = flags & NORM_IGNORESYMBOLS;
    options.string_sort = flags & SORT_STRINGSORT;
    int order = handheld::locale::compare_sort_keys(
        handheld::locale::make_sort_key(units(a, a_length), options),
        handheld::locale::make_sort_key(units(b, b_length), options));
    // An order of -1, 0 or 1 lands on 1, 2 or 3, which leaves 0 free for failure.
    return CSTR_EQUAL + order;
}

namespace {
int compare_or_null(LPCWSTR a, LPCWSTR b, DWORD flags) {
    // Nulls are settled first because CompareStringW would fail with 0, which would come out below
    // as -2.
    if (!a || !b)
        return (a ? 1 : 0) - (b ? 1 : 0);
    return CompareStringW(LOCALE_USER_DEFAULT, flags, a, -1, b, -1) - CSTR_EQUAL;
}
} // namespace

int lstrcmpW(LPCWSTR a, LPCWSTR b) {
    return compare_or_null(a, b, 0);
}
int lstrcmpiW(LPCWSTR a, LPCWSTR b) {
    return compare_or_null(a, b, NORM_IGNORECASE);
}
