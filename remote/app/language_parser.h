// The reader of the language file "ZirkRemote.lng": UTF-16LE text after the mark FF FE, one
// "KEY value" line each, lines ending with CR LF. A line starting with "//" is a comment; a value
// ends at the first "/" or the line's end, without its trailing blanks and tabs.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "platform/kernel/types.h"

struct LanguageEntry {
    std::wstring key;
    std::wstring value;
};

// The most entries a table holds (its count is 16 bits).
constexpr size_t kMaxLanguageEntries = 65535;

// The entries of the file's bytes in line order, duplicates kept. A file shorter than its mark
// and first unit, without the mark, or whose third byte is 0 gives no entries.
std::vector<LanguageEntry> ParseLanguageFile(const BYTE* bytes, size_t size);
