// The order in which the lists sort and find their items' texts: letter case does not count.
#pragma once

#include <algorithm>
#include <cwctype>
#include <string>

namespace handheld::controls {

inline int compare_text(const std::wstring& a, const std::wstring& b) {
    size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        wint_t x = std::towlower(static_cast<wint_t>(a[i]));
        wint_t y = std::towlower(static_cast<wint_t>(b[i]));
        if (x != y)
            return x < y ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : a.size() < b.size() ? -1 : 1;
}

} // namespace handheld::controls
