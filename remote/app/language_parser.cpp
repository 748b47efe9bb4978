#include "remote/app/language_parser.h"

namespace {

constexpr wchar_t kCr = 0x000D;
constexpr wchar_t kLf = 0x000A;

bool IsBlank(wchar_t unit) {
    return unit == L' ' || unit == L'\t';
}

// The file as UTF-16 units; positions below count units from the start of the file.
class UnitView {
  public:
    UnitView(const BYTE* bytes, size_t size) : bytes_(bytes), end_(static_cast<long>(size / 2)) {}
    long end() const { return end_; }
    wchar_t at(long index) const {
        return static_cast<wchar_t>(bytes_[2 * index] | (bytes_[2 * index + 1] << 8));
    }
    bool IsLineEnd(long index) const {
        return at(index) == kCr && index + 1 < end_ && at(index + 1) == kLf;
    }

  private:
    const BYTE* bytes_;
    long end_;
};

// Where the key and the value of a line start (-1: none), scanning no further than `limit`.
struct LineStarts {
    long key = -1;
    long key_end = -1;
    long value = -1;
};

LineStarts ScanLine(const UnitView& units, long start, long limit) {
    LineStarts found;
    for (long i = start; i < limit; ++i) {
        wchar_t unit = units.at(i);
        if (unit == 0 || units.IsLineEnd(i))
            break;
        if (found.key < 0) {
            if (!IsBlank(unit))
                found.key = i;
        } else if (found.key_end < 0) {
            if (IsBlank(unit))
                found.key_end = i;
        } else if (!IsBlank(unit)) {
            if (unit != L'/')
                found.value = i;
            break;
        }
    }
    return found;
}

std::wstring ReadValue(const UnitView& units, long start) {
    long stop = start;
    while (stop < units.end()) {
        wchar_t unit = units.at(stop);
        if (unit == 0 || unit == L'/' || units.IsLineEnd(stop))
            break;
        ++stop;
    }
    while (stop > start && IsBlank(units.at(stop - 1)))
        --stop;
    std::wstring value;
    for (long i = start; i < stop; ++i)
        value += units.at(i);
    return value;
}

std::wstring ReadKey(const UnitView& units, long start, long stop) {
    std::wstring key;
    for (long i = start; i < stop; ++i)
        key += units.at(i);
    return key;
}

// The start of the line after the one at `start`, or -1 when no CR LF follows before `limit`.
long NextLine(const UnitView& units, long start, long limit) {
    for (long i = start; i < limit; ++i) {
        if (units.IsLineEnd(i))
            return i + 2;
    }
    return -1;
}

} // namespace

std::vector<LanguageEntry> ParseLanguageFile(const BYTE* bytes, size_t size) {
    std::vector<LanguageEntry> entries;
    // The mark and the first unit's low byte must be there before anything is looked at.
    if (!bytes || size < 3 || bytes[0] != 0xFF || bytes[1] != 0xFE || bytes[2] == 0)
        return entries;
    UnitView units(bytes, size);
    // Nothing is read from a line that starts within the file's last two units.
    long limit = units.end() - 2;
    for (long line = 1; line >= 0 && line < limit; line = NextLine(units, line, limit)) {
        if (units.at(line) == 0 || (units.at(line) == L'/' && units.at(line + 1) == L'/'))
            continue;
        LineStarts starts = ScanLine(units, line, limit);
        if (starts.value < 0 || units.at(starts.key) == L'/')
            continue;
        if (entries.size() == kMaxLanguageEntries)
            break;
        entries.push_back(
            {ReadKey(units, starts.key, starts.key_end), ReadValue(units, starts.value)});
    }
    return entries;
}
