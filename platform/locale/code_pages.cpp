/*
 * Converts between 8-bit or UTF-8 bytes and UTF-16 units. Both directions run the same course:
 * they check the arguments, the code page and the flags, convert the whole text into a temporary
 * string, and let deliver count it or copy it out. Since the target is not touched before the
 * conversion is complete, asking for the size and writing the text go through the same steps and
 * agree on the count. Failures go through fail, which sets the last error and yields the 0 that
 * callers test for.
 */
#include "platform/locale/code_pages.h"

#include <cstring>
#include <optional>
#include <string>

#include "platform/kernel/last_error.h"
#include "platform/locale/windows_1252.h"

namespace {

constexpr char16_t kReplacement = 0xFFFD;

// CP_ACP and CP_OEMCP are accepted as other names of the one 8-bit page, though IsValidCodePage
// answers for the real page numbers alone.
bool is_8bit_page(UINT code_page) {
    return code_page == CP_ACP || code_page == CP_OEMCP || code_page == CP_WINDOWS_1252;
}

int fail(DWORD error) {
    SetLastError(error);
    return 0;
}

// Decodes one UTF-8 sequence at text[i]; advances i. Nothing for a broken sequence (i then
// moves past its first byte only, so the next byte is looked at afresh).
std::optional<char32_t> decode_utf8(const unsigned char* text, size_t length, size_t& i) {
    unsigned char lead = text[i];
    if (lead < 0x80) {
        ++i;
        return lead;
    }
    int extra;
    char32_t code;
    // The smallest code that needs a sequence of this length. C0 AF decodes to 0x2F, which is
    // below 0x80 and so was written too long.
    char32_t minimum;
    if ((lead & 0xE0) == 0xC0) {
        extra = 1, code = lead & 0x1F, minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        extra = 2, code = lead & 0x0F, minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        extra = 3, code = lead & 0x07, minimum = 0x10000;
    } else {
        ++i;
        return std::nullopt;
    }
    for (int k = 1; k <= extra; ++k) {
        // The bound is tested before the byte is read, so a sequence cut short by the end of the
        // text fails without reading beyond it.
        if (i + k >= length || (text[i + k] & 0xC0) != 0x80) {
            ++i;
            return std::nullopt;
        }
        code = (code << 6) | (text[i + k] & 0x3F);
    }
    // ED A0 80 has the right shape but gives 0xD800, half of a surrogate pair, which is no
    // character by itself.
    if (code < minimum || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
        ++i;
        return std::nullopt;
    }
    i += extra + 1;
    return code;
}

// Expects a code that is no surrogate and not above 0x10FFFF; the caller sees to that. U+20AC
// takes the three-byte branch: 0xE0 | 2, 0x80 | 2 and 0x80 | 0x2C give E2 82 AC.
void append_utf8(std::string& out, char32_t code) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

// Copies the converted text out, or reports the size needed.
template <class Text, class Unit> int deliver(const Text& converted, Unit* target, int size) {
    // The count is returned as an int, so a longer text has to be refused before the cast.
    if (converted.size() > static_cast<size_t>(INT32_MAX))
        return fail(ERROR_NOT_ENOUGH_MEMORY);
    int count = static_cast<int>(converted.size());
    // Must come before the comparison below, which would take a size of 0 for a buffer that is too
    // small.
    if (size == 0)
        return count;
    if (count > size)
        return fail(ERROR_INSUFFICIENT_BUFFER);
    for (int k = 0; k < count; ++k)
        target[k] = static_cast<Unit>(converted[k]);
    return count;
}

} // namespace

UINT GetACP() {
    return CP_WINDOWS_1252;
}
UINT GetOEMCP() {
    return CP_WINDOWS_1252;
}

BOOL IsValidCodePage(UINT code_page) {
    return code_page == CP_WINDOWS_1252 || code_page == CP_UTF8;
}

int MultiByteToWideChar(UINT code_page, DWORD flags, LPCSTR source, int source_length,
                        LPWSTR target, int target_size) {
    if (!source || source_length == 0 || source_length < -1 || target_size < 0 ||
        (target_size > 0 && !target))
        return fail(ERROR_INVALID_PARAMETER);
    bool utf8 = code_page == CP_UTF8;
    if (!utf8 && !is_8bit_page(code_page))
        return fail(ERROR_INVALID_PARAMETER);
    DWORD allowed = utf8 ? MB_ERR_INVALID_CHARS
                         : MB_PRECOMPOSED | MB_COMPOSITE | MB_USEGLYPHCHARS | MB_ERR_INVALID_CHARS;
    if (flags & ~allowed || ((flags & MB_PRECOMPOSED) && (flags & MB_COMPOSITE)))
        return fail(ERROR_INVALID_FLAGS);
    size_t length =
        source_length == -1 ? std::strlen(source) + 1 : static_cast<size_t>(source_length);
    auto* bytes = reinterpret_cast<const unsigned char*>(source);
    std::u16string converted;
    converted.reserve(length);
    if (!utf8) {
        for (size_t i = 0; i < length; ++i)
            converted += handheld::locale::unit_from_1252(bytes[i]);
        return deliver(converted, target, target_size);
    }
    for (size_t i = 0; i < length;) {
        // decode_utf8 moves i itself, by at least one byte even on failure, so the loop has no
        // step of its own and still ends.
        std::optional<char32_t> code = decode_utf8(bytes, length, i);
        if (!code) {
            if (flags & MB_ERR_INVALID_CHARS)
                return fail(ERROR_NO_UNICODE_TRANSLATION);
            converted += kReplacement;
        } else if (*code >= 0x10000) {
            // U+1F600 leaves v = 0xF600; its upper bits 0x3D give 0xD83D and its lower ten bits
            // 0x200 give 0xDE00.
            char32_t v = *code - 0x10000;
            converted += static_cast<char16_t>(0xD800 + (v >> 10));
            converted += static_cast<char16_t>(0xDC00 + (v & 0x3FF));
        } else {
            converted += static_cast<char16_t>(*code);
        }
    }
    return deliver(converted, target, target_size);
}

int WideCharToMultiByte(UINT code_page, DWORD flags, LPCWSTR source, int source_length,
                        LPSTR target, int target_size, LPCSTR default_char, LPBOOL used_default) {
    if (!source || source_length == 0 || source_length < -1 || target_size < 0 ||
        (target_size > 0 && !target))
        return fail(ERROR_INVALID_PARAMETER);
    bool utf8 = code_page == CP_UTF8;
    if (!utf8 && !is_8bit_page(code_page))
        return fail(ERROR_INVALID_PARAMETER);
    if (utf8 && (default_char || used_default))
        return fail(ERROR_INVALID_PARAMETER);
    DWORD allowed = utf8 ? 0
                         : WC_DISCARDNS | WC_SEPCHARS | WC_DEFAULTCHAR | WC_COMPOSITECHECK |
                               WC_NO_BEST_FIT_CHARS;
    if (flags & ~allowed)
        return fail(ERROR_INVALID_FLAGS);
    size_t length =
        source_length == -1 ? std::wcslen(source) + 1 : static_cast<size_t>(source_length);
    std::string converted;
    converted.reserve(length);
    if (!utf8) {
        // Just the first byte of default_char is used, so a unit is replaced by exactly one byte.
        char fallback = default_char ? *default_char : '?';
        bool defaulted = false;
        for (size_t i = 0; i < length; ++i) {
            auto unit = static_cast<char16_t>(source[i] & 0xFFFF);
            if (std::optional<uint8_t> byte = handheld::locale::byte_from_1252(unit)) {
                converted += static_cast<char>(*byte);
            } else {
                converted += fallback;
                defaulted = true;
            }
        }
        // Set before deliver runs, so the caller learns of replacements from a size query or a
        // failed copy too.
        if (used_default)
            *used_default = defaulted ? TRUE : FALSE;
        return deliver(converted, target, target_size);
    }
    for (size_t i = 0; i < length; ++i) {
        char32_t unit = static_cast<char16_t>(source[i] & 0xFFFF);
        // A high surrogate that is the last unit, or has no low one after it, falls through to the
        // replacement below.
        if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < length) {
            char32_t low = static_cast<char16_t>(source[i + 1] & 0xFFFF);
            if (low >= 0xDC00 && low <= 0xDFFF) {
                append_utf8(converted, 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00));
                // The pair used two units; without this step its low half would be met again and
                // replaced as a lone surrogate.
                ++i;
                continue;
            }
        }
        append_utf8(converted, (unit >= 0xD800 && unit <= 0xDFFF) ? kReplacement : unit);
    }
    return deliver(converted, target, target_size);
}
