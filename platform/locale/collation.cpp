/*
 * Turns a text into a list of weights and compares two such lists level by level. push_unit gives
 * a unit one or more elements, make_sort_key drops or blanks what the options leave out, and
 * compare_sort_keys goes through the primaries of the whole text before it looks at an accent, and
 * through the accents before case. A difference in accent thus counts only when all primaries
 * agree, wherever it stands. The units set aside in ignored decide last.
 */
#include "platform/locale/collation.h"

#include <algorithm>
#include <array>

#include "platform/kernel/unicode.h"

namespace handheld::locale {
namespace {

// The bases lie far enough apart that the groups cannot overlap: a symbol adds at most 0x303F, a
// digit at most 9 and a letter at most 25 * 4, with thorn right behind z.
constexpr uint32_t kSymbolBase = 0x1000;
constexpr uint32_t kDigitBase = 0x20000;
constexpr uint32_t kLetterBase = 0x30000;
constexpr uint32_t kThorn = kLetterBase + 26 * 4;
constexpr uint32_t kOtherLetterBase = 0x40000;
// Tells a ligature from the same letters written out: U+00E6 has the primaries of "ae" and differs
// from it at the accent level.
constexpr uint16_t kExpansionAccent = 9;

uint32_t letter(char base) {
    return kLetterBase + static_cast<uint32_t>(base - 'a') * 4;
}

// 0xC0..0xDF (and, lower case, 0xE0..0xFF): the base letter ('*' for the few that are not a
// plain accented letter) and the accent.
constexpr std::string_view kLatin1Bases = "aaaaaa*ceeeeiiiidnooooo*ouuuuy**";
// Shares its index with kLatin1Bases: 0xC9 and 0xE9 both come to index 9, base 'e' with accent 1.
constexpr std::array<uint16_t, 32> kLatin1Accents = {
    2, 1, 3, 5, 4, 6, 0, 7, 2, 1, 3, 4, 2, 1, 3, 4, 9, 5, 2, 1, 3, 5, 4, 0, 8, 2, 1, 3, 4, 1, 0, 0};

struct ExtendedRange {
    char16_t first;
    char16_t last;
    std::string_view base;
};
// The ranges follow one another without a gap from 0x100 to 0x17F, so the search in push_unit
// finds a base for every unit it is given. Keep it so, or a unit would vanish from the key.
constexpr std::array<ExtendedRange, 22> kLatinExtendedA = {{
    {0x100, 0x105, "a"}, {0x106, 0x10D, "c"},  {0x10E, 0x111, "d"}, {0x112, 0x11B, "e"},
    {0x11C, 0x123, "g"}, {0x124, 0x127, "h"},  {0x128, 0x131, "i"}, {0x132, 0x133, "ij"},
    {0x134, 0x135, "j"}, {0x136, 0x138, "k"},  {0x139, 0x142, "l"}, {0x143, 0x14B, "n"},
    {0x14C, 0x151, "o"}, {0x152, 0x153, "oe"}, {0x154, 0x159, "r"}, {0x15A, 0x161, "s"},
    {0x162, 0x167, "t"}, {0x168, 0x173, "u"},  {0x174, 0x175, "w"}, {0x176, 0x178, "y"},
    {0x179, 0x17E, "z"}, {0x17F, 0x17F, "s"},
}};

bool is_word_sort_ignorable(char16_t u) {
    return u == u'-' || u == u'\'' || u == 0x00AD || u == 0x2010 || u == 0x2011 || u == 0x2019;
}

bool is_control(char16_t u) {
    return u < 0x20 || (u >= 0x7F && u <= 0x9F);
}

uint16_t case_of(char16_t u) {
    // fold_case gives the upper-case form: a unit it changes is lower case.
    return fold_case(u) == u ? 1 : 0;
}

void push_letters(std::vector<SortElement>& out, std::string_view bases, uint16_t accent,
                  uint16_t upper) {
    for (size_t k = 0; k < bases.size(); ++k)
        out.push_back({letter(bases[k]), static_cast<uint16_t>(k == 0 ? accent : 0), upper, false});
}

void push_unit(std::vector<SortElement>& out, char16_t u) {
    if (u >= u'0' && u <= u'9') {
        out.push_back({kDigitBase + (u - u'0'), 0, 0, false});
    } else if (u == 0xB9 || u == 0xB2 || u == 0xB3) {
        // 0xB2 and 0xB3 carry their digit in the low bits, 0xB9 does not. The accent weight puts a
        // superscript after the plain digit.
        uint32_t digit = u == 0xB9 ? 1 : u - 0xB0;
        out.push_back({kDigitBase + digit, 11, 0, false});
    } else if ((u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z')) {
        bool upper = u <= u'Z';
        out.push_back({letter(static_cast<char>(upper ? u - u'A' + u'a' : u)), 0,
                       static_cast<uint16_t>(upper), false});
    } else if (u >= 0xC0 && u <= 0xFF && u != 0xD7 && u != 0xF7) {
        size_t index = (u - 0xC0) & 0x1F;
        // 0xDF lies among the capitals but is a small letter. 0xFF, at the same index, is a
        // different letter and has its own branch below.
        uint16_t upper = u < 0xE0 && u != 0xDF;
        if (u == 0xC6 || u == 0xE6)
            push_letters(out, "ae", kExpansionAccent, upper);
        else if (u == 0xDF)
            push_letters(out, "ss", kExpansionAccent, 0);
        else if (u == 0xDE || u == 0xFE)
            out.push_back({kThorn, 0, upper, false});
        else if (u == 0xFF)
            push_letters(out, "y", 4, 0);
        else
            push_letters(out, kLatin1Bases.substr(index, 1), kLatin1Accents[index], upper);
    } else if (u >= 0x100 && u <= 0x17F) {
        for (const ExtendedRange& range : kLatinExtendedA)
            if (u >= range.first && u <= range.last) {
                // Neighbouring units share an accent weight: 0x100 and 0x101 both get 10 and
                // differ by case, 0x102 gets 11. Starting at 10 keeps clear of the Latin-1
                // accents.
                auto accent = static_cast<uint16_t>(10 + (u - range.first) / 2);
                push_letters(out, range.base, accent, case_of(u));
                break;
            }
    } else if (u < 0x100 || (u >= 0x2000 && u <= 0x2BFF) || (u >= 0x3000 && u <= 0x303F)) {
        out.push_back({kSymbolBase + u, 0, 0, true});
    } else {
        out.push_back({kOtherLetterBase + fold_case(u), 0, case_of(u), false});
    }
}

template <class Get> int compare_level(const SortKey& a, const SortKey& b, Get get) {
    size_t n = std::min(a.elements.size(), b.elements.size());
    for (size_t i = 0; i < n; ++i) {
        auto x = get(a.elements[i]), y = get(b.elements[i]);
        if (x != y)
            return x < y ? -1 : 1;
    }
    // With equal beginnings the shorter list sorts first. Unequal lengths are settled at the
    // primary level, so the later levels compare lists of one length.
    if (a.elements.size() != b.elements.size())
        return a.elements.size() < b.elements.size() ? -1 : 1;
    return 0;
}

} // namespace

SortKey make_sort_key(std::u16string_view text, const SortOptions& options) {
    SortKey key;
    for (size_t position = 0; position < text.size(); ++position) {
        char16_t u = text[position];
        // Comes before the next test so that these units leave no trace, not even in ignored:
        // "co-op" then equals "coop".
        if (options.ignore_symbols && is_word_sort_ignorable(u))
            continue;
        if (is_control(u) || (!options.string_sort && is_word_sort_ignorable(u))) {
            // Position in the upper half, unit in the lower: the hyphen of "co-op" becomes
            // 0x0002002D. The position is capped so that the shift cannot overflow.
            key.ignored.push_back(static_cast<uint32_t>(std::min<size_t>(position, 0xFFFF)) << 16 |
                                  u);
            continue;
        }
        size_t first = key.elements.size();
        push_unit(key.elements, u);
        // One unit may have added two elements, as a ligature does, so all from first on are
        // treated.
        for (size_t k = first; k < key.elements.size(); ++k) {
            if (options.ignore_accents)
                key.elements[k].secondary = 0;
            if (options.ignore_case)
                key.elements[k].tertiary = 0;
        }
        if (options.ignore_symbols && first < key.elements.size() && key.elements[first].symbol)
            key.elements.resize(first);
    }
    return key;
}

int compare_sort_keys(const SortKey& a, const SortKey& b) {
    if (int r = compare_level(a, b, [](const SortElement& e) { return e.primary; }))
        return r;
    if (int r = compare_level(a, b, [](const SortElement& e) { return e.secondary; }))
        return r;
    if (int r = compare_level(a, b, [](const SortElement& e) { return e.tertiary; }))
        return r;
    // The lists compare element by element, and an empty one is less, which puts "coop" before
    // "co-op".
    if (a.ignored != b.ignored)
        return a.ignored < b.ignored ? -1 : 1;
    return 0;
}

} // namespace handheld::locale
