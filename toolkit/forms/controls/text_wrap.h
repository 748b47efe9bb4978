// The frame's word wrap (included by frame.h).
#pragma once

#include <string>
#include <vector>

template <class Measure>
std::vector<std::wstring> wrap_text(const std::wstring& text, int32_t available,
                                    const Measure& measure) {
    std::vector<std::wstring> lines;
    size_t start = 0;
    // The last break candidate of the current line; npos while the line has none yet, so a
    // word wider than the frame is kept whole on a line of its own instead of being cut.
    size_t last_break = std::wstring::npos;
    auto fits = [&](size_t end) { return measure(text.substr(start, end - start)) <= available; };
    auto break_if_wide = [&](size_t end) {
        if (fits(end) || last_break == std::wstring::npos || last_break < start)
            return;
        lines.push_back(text.substr(start, last_break - start));
        start = last_break + 1;
    };
    size_t i = 0;
    while (i < text.size()) {
        wchar_t c = text[i];
        bool separator = c == L'\\' && i + 1 < text.size() && text[i + 1] == L'n';
        if (c == L'\n' || separator) {
            break_if_wide(i);
            lines.push_back(text.substr(start, i - start));
            start = i + (separator ? 2 : 1);
            last_break = std::wstring::npos;
            i = start;
            continue;
        }
        if (c <= L' ') {
            break_if_wide(i);
            last_break = i;
        }
        ++i;
    }
    break_if_wide(text.size());
    lines.push_back(text.substr(start));
    return lines;
}
