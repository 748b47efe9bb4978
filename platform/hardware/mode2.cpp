#include "platform/hardware/mode2.h"

#include <cstdlib>

namespace handheld::mode2 {
namespace {

bool is_blank(char c) {
    return c == ' ' || c == '\t' || c == '\r';
}

std::string_view trim(std::string_view s) {
    while (!s.empty() && is_blank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && is_blank(s.back()))
        s.remove_suffix(1);
    return s;
}

std::optional<int32_t> parse_count(std::string_view digits) {
    if (digits.empty() || digits.size() > 10)
        return std::nullopt;
    int64_t value = 0;
    for (char c : digits) {
        if (c < '0' || c > '9')
            return std::nullopt;
        value = value * 10 + (c - '0');
    }
    if (value > INT32_MAX)
        return std::nullopt;
    return static_cast<int32_t>(value);
}

std::optional<int32_t> parse_line(std::string_view line) {
    size_t gap = 0;
    while (gap < line.size() && !is_blank(line[gap]))
        ++gap;
    std::string_view word = line.substr(0, gap);
    auto count = parse_count(trim(line.substr(gap)));
    if (!count || gap == line.size())
        return std::nullopt;
    if (word == "pulse")
        return *count;
    if (word == "space" || word == "timeout")
        return -*count;
    return std::nullopt;
}

} // namespace

std::optional<std::vector<int32_t>> parse(std::string_view text) {
    std::vector<int32_t> entries;
    while (!text.empty()) {
        size_t end = text.find('\n');
        std::string_view line = trim(text.substr(0, end));
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        if (line.empty() || line.front() == '#')
            continue;
        auto entry = parse_line(line);
        if (!entry)
            return std::nullopt;
        // A zero-length entry has no sign: kept, "space 0" would turn into a pulse.
        if (*entry != 0)
            entries.push_back(*entry);
    }
    return entries;
}

std::string format_entry(int32_t entry) {
    if (entry == 0)
        return {};
    if (entry > 0)
        return "pulse " + std::to_string(entry) + "\n";
    return "space " + std::to_string(-static_cast<int64_t>(entry)) + "\n";
}

std::string format(std::span<const int32_t> entries) {
    std::string text;
    for (int32_t entry : entries)
        text += format_entry(entry);
    return text;
}

} // namespace handheld::mode2
