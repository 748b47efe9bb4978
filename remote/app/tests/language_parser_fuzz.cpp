// Language files as a damaged file could hold them: the parser reads only inside the buffer,
// and every entry it gives obeys the line rules.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "remote/app/language_parser.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto entries = ParseLanguageFile(data, size);
    if (entries.size() > kMaxLanguageEntries)
        std::abort();
    for (const LanguageEntry& entry : entries) {
        if (entry.key.empty() || entry.key[0] == L'/' || entry.value.empty())
            std::abort();
        if (entry.key.find_first_of(L" \t") != std::wstring::npos)
            std::abort();
        if (entry.value.find(L'/') != std::wstring::npos || entry.value.back() == L' ' ||
            entry.value.back() == L'\t')
            std::abort();
    }
    return 0;
}
