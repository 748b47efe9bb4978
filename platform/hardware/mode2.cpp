#include "platform/hardware/mode2.h"

#include <algorithm>
#include <cstdlib>

#include "platform/kernel/unicode.h"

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

// Hands each line that is neither blank nor a comment to `use` with its 1-based number and
// whether its end of line is there, until `use` answers false. A byte-order mark, which some
// editors put before the first line of a UTF-8 file, is no part of that line.
template <typename Use> bool for_each_line(std::string_view text, Use use) {
    constexpr std::string_view byte_order_mark = "\xEF\xBB\xBF";
    if (text.starts_with(byte_order_mark))
        text.remove_prefix(byte_order_mark.size());
    size_t number = 0;
    while (!text.empty()) {
        size_t end = text.find('\n');
        bool ended = end != std::string_view::npos;
        std::string_view line = trim(text.substr(0, end));
        text = ended ? text.substr(end + 1) : std::string_view();
        ++number;
        if (line.empty() || line.front() == '#')
            continue;
        if (!use(line, number, ended))
            return false;
    }
    return true;
}

bool names_duration(std::string_view line) {
    auto word = line.substr(0, std::min(line.find_first_of(" \t"), line.size()));
    return word == "pulse" || word == "space";
}

bool is_control(char16_t unit) {
    return unit < 0x20 || (unit >= 0x7F && unit <= 0x9F);
}

// The marks, embeddings, overrides and isolates that reorder the text around them on a terminal
// that honours them: a quoted line could show its characters, or the message's own, in another
// order than they stand.
bool is_bidi_control(char16_t unit) {
    return unit == 0x061C || unit == 0x200E || unit == 0x200F ||
           (unit >= 0x202A && unit <= 0x202E) || (unit >= 0x2066 && unit <= 0x2069);
}

} // namespace

std::optional<std::vector<int32_t>> parse(std::string_view text) {
    std::vector<int32_t> entries;
    bool whole = for_each_line(text, [&entries](std::string_view line, size_t, bool) {
        auto entry = parse_line(line);
        if (!entry)
            return false;
        // A zero-length entry has no sign: kept, "space 0" would turn into a pulse.
        if (*entry != 0)
            entries.push_back(*entry);
        return true;
    });
    if (!whole)
        return std::nullopt;
    return entries;
}

std::optional<Recording> parse_recording(std::string_view text, RecordingFault* fault) {
    Recording recording;
    bool seen_duration = false;
    RecordingFault found;
    bool whole = for_each_line(text, [&](std::string_view line, size_t number, bool ended) {
        if (!seen_duration && !names_duration(line)) {
            if (recording.skipped_lines++ == 0)
                recording.first_skipped = shown_line(line);
            return true;
        }
        seen_duration = true;
        // A capture tool ends every line it writes: a last line without its end is where the
        // writing stopped, and its number may have lost digits ("pulse 5" of "pulse 560").
        if (!ended) {
            found.cut = true;
            found.text = "its last line (line " + std::to_string(number) + ", \"" +
                         shown_line(line) +
                         "\") has no end of line (end the last line with a line break)";
            return false;
        }
        auto entry = parse_line(line);
        if (!entry) {
            found.text = "line " + std::to_string(number) +
                         " is neither \"pulse N\" nor \"space N\": \"" + shown_line(line) + "\"";
            return false;
        }
        // Silence before the first pulse is the time the tool waited, not part of the signal:
        // a capture tool starts with the time since its device was opened, often seconds.
        if (*entry > 0 || (*entry < 0 && !recording.entries.empty()))
            recording.entries.push_back(*entry);
        return true;
    });
    if (whole && recording.entries.empty()) {
        found.text = "it holds no pulse";
        if (recording.skipped_lines)
            found.text += " (its first line reads \"" + recording.first_skipped + "\")";
    }
    if (!found.text.empty()) {
        if (fault)
            *fault = std::move(found);
        return std::nullopt;
    }
    return recording;
}

std::string shown_line(std::string_view line) {
    constexpr size_t longest = 60; // characters
    // Bytes that are no UTF-8 (a binary file) become U+FFFD, as in every text the platform
    // converts, so what reaches a terminal is text.
    std::u16string units = utf16_from_utf8(line);
    std::u16string shown;
    size_t characters = 0;
    for (size_t i = 0; i < units.size(); ++i) {
        if (characters == longest) {
            shown += u"...";
            break;
        }
        char16_t unit = units[i];
        bool pair = unit >= 0xD800 && unit <= 0xDBFF && i + 1 < units.size() &&
                    units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF;
        shown += is_control(unit) || is_bidi_control(unit) ? u'?' : unit;
        if (pair)
            shown += units[++i];
        ++characters;
    }
    return to_utf8(shown);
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
