#include "ccf/ccf_object.h"

#include <cstring>

#include "ccf/ansi_text.h"

CCFString CCFString::FromText(const CCFBytes& bytes, uint32_t reference) {
    if (reference == 0 || !bytes.Has(reference, 1))
        return {};
    const size_t length = bytes.U8(reference);
    const uint8_t* chars = bytes.At(uint64_t{reference} + 1, length);
    if (!chars)
        return {};
    return CCFString(std::string(reinterpret_cast<const char*>(chars), length));
}

CCFString CCFString::FromFixed(const CCFBytes& bytes, uint64_t offset, size_t n) {
    const uint8_t* chars = bytes.At(offset, n);
    if (!chars)
        return {};
    return CCFString(std::string(reinterpret_cast<const char*>(chars), n));
}

std::wstring CCFString::ToWide() const {
    if (!text_)
        return {};
    return AnsiToWide(std::string_view(text_->c_str(), std::strlen(text_->c_str())));
}
