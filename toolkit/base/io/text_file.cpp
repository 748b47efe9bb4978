/*
 * Reads the rest of a stream in one go and returns it as wide or narrow text. Both readers share
 * read_raw, which looks for the byte-order mark and reports whether all the expected octets
 * arrived; they differ only in which encoding needs converting.
 */
#include "toolkit/base/io/text_file.h"

#include <algorithm>
#include <vector>

#include "toolkit/base/text/ansi.h"

namespace {

struct RawText {
    bool utf16 = false;
    std::vector<uint8_t> octets; // without the byte-order mark
    bool complete = false;
};

RawText read_raw(OctetStreamIn& in, uint32_t max_octets) {
    RawText raw;
    uint32_t n = std::min(max_octets, in.remaining());
    // Whole UTF-16 units after a two-octet mark always make an even count, so an odd one skips the
    // mark check. With n at 0 the read counts as complete and the text is empty.
    if (n % 2 == 1 || n < 2) {
        raw.octets.resize(n);
        raw.complete = in.read(raw.octets.data(), n) == n;
        return raw;
    }
    uint8_t mark[2];
    if (in.read(mark, 2) != 2) {
        return raw;
    }
    raw.utf16 = mark[0] == 0xFF && mark[1] == 0xFE;
    if (!raw.utf16) {
        // Without the mark these two octets are text and go back in front: for "abcd", "ab" is
        // kept here and "cd" is read after it.
        raw.octets.assign(mark, mark + 2);
    }
    size_t start = raw.octets.size();
    raw.octets.resize(start + n - 2);
    raw.complete = in.read(raw.octets.data() + start, n - 2) == n - 2;
    return raw;
}

std::wstring units_from_octets(const std::vector<uint8_t>& octets) {
    std::wstring text(octets.size() / 2, L'\0');
    for (size_t i = 0; i < text.size(); ++i) {
        text[i] = static_cast<wchar_t>(octets[2 * i] | (octets[2 * i + 1] << 8));
    }
    return text;
}

} // namespace

std::wstring read_text_file(OctetStreamIn& in, uint32_t max_octets) {
    RawText raw = read_raw(in, max_octets);
    if (!raw.complete) {
        return {};
    }
    if (raw.utf16) {
        return units_from_octets(raw.octets);
    }
    return widen(
        std::string_view(reinterpret_cast<const char*>(raw.octets.data()), raw.octets.size()));
}

std::string read_text_file_narrow(OctetStreamIn& in, uint32_t max_octets) {
    RawText raw = read_raw(in, max_octets);
    if (!raw.complete) {
        return {};
    }
    if (raw.utf16) {
        return narrow(units_from_octets(raw.octets));
    }
    return std::string(raw.octets.begin(), raw.octets.end());
}
