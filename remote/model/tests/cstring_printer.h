// Shows CString values readably in test failure messages.
#pragma once

#include <ostream>

#include "platform/classlib/cstring.h"

// GoogleTest finds this overload through argument-dependent lookup and prints a CString in quotes,
// with units outside printable ASCII as hex escapes.
inline void PrintTo(const CString& text, std::ostream* out) {
    *out << '"';
    for (int i = 0; i < text.GetLength(); ++i) {
        auto unit = static_cast<uint32_t>(text[i]);
        if (unit >= 0x20 && unit < 0x7F)
            *out << static_cast<char>(unit);
        else
            *out << "\\u" << std::hex << unit << std::dec;
    }
    *out << '"';
}
