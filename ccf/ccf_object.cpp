/*
 * Copies the file's 8-bit texts into the tree's arena, each closed with a NUL, and widens them on
 * demand.
 */
#include "ccf/ccf_object.h"

#include <cstring>

#include "ccf/ansi_text.h"

CCFString CCFString::Copy(CCFArena& arena, const uint8_t* chars, size_t length) {
    char* text = static_cast<char*>(arena.Allocate(length + 1, 1));
    std::memcpy(text, chars, length);
    text[length] = '\0';
    return CCFString(text);
}

CCFString CCFString::FromText(CCFArena& arena, const CCFBytes& bytes, uint32_t reference) {
    if (reference == 0 || !bytes.Has(reference, 1))
        return {};
    const size_t length = bytes.U8(reference);
    // A length byte of 5 at offset 100 takes the characters at 101 to 105. The sum is made in 64
    // bits, so a reference of 0xFFFFFFFF does not wrap round to 0.
    const uint8_t* chars = bytes.At(uint64_t{reference} + 1, length);
    if (!chars)
        return {};
    return Copy(arena, chars, length);
}

CCFString CCFString::FromFixed(CCFArena& arena, const CCFBytes& bytes, uint64_t offset, size_t n) {
    const uint8_t* chars = bytes.At(offset, n);
    if (!chars)
        return {};
    return Copy(arena, chars, n);
}

std::wstring CCFString::ToWide() const {
    if (!text_)
        return {};
    return AnsiToWide(std::string_view(text_, std::strlen(text_)));
}
