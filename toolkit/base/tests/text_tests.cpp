/*
 * Checks the text helpers: conversion between wide and ANSI text, line and token scanning, case
 * mapping, and the parsing and formatting of numbers. The parsers take a begin and an end pointer
 * and return where they stopped, or null on failure, so the tests compare the result pointer as
 * well as the value. Start values that no case expects by chance show whether a failed call
 * touched its output.
 */
#include <gtest/gtest.h>

#include "toolkit/base/tests/test_support.h"
#include "toolkit/base/text/ansi.h"
#include "toolkit/base/text/numbers.h"
#include "toolkit/base/text/scan.h"

namespace {

// Python's cp1252 codec is the reference for every byte the code page defines.
TEST(AnsiText, WidensEveryDefinedByteLikePythonsCodec) {
    // Python prints one line for each byte it can decode, the byte and its code point, and skips
    // the undefined ones. Each line ends in a line feed, which the loop relies on to step to the
    // next.
    auto reference = toolkit_test::run("/usr/bin/python3 -c \"import sys\n"
                                       "for b in range(256):\n"
                                       "    try: print(b, ord(bytes([b]).decode('cp1252')))\n"
                                       "    except UnicodeDecodeError: pass\"");
    ASSERT_EQ(reference.status, 0) << reference.output;
    int checked = 0;
    size_t at = 0;
    while (at < reference.output.size()) {
        size_t end = reference.output.find('\n', at);
        unsigned byte = 0;
        unsigned unit = 0;
        ASSERT_EQ(sscanf(reference.output.c_str() + at, "%u %u", &byte, &unit), 2);
        std::string narrow_text(1, static_cast<char>(byte));
        std::wstring wide = widen(narrow_text);
        ASSERT_EQ(wide.size(), 1u);
        EXPECT_EQ(static_cast<unsigned>(wide[0]), unit) << "byte " << byte;
        EXPECT_EQ(narrow(wide), narrow_text) << "byte " << byte;
        ++checked;
        at = end + 1;
    }
    // Code page 1252 leaves 5 of the 256 bytes undefined. The count also keeps the test from
    // passing on empty output.
    EXPECT_EQ(checked, 251);
}

TEST(AnsiText, UnitsOutsideTheCodePageBecomeQuestionMarksOneForOne) {
    // The middle holds one Cyrillic unit and a surrogate pair. Each unit is replaced on its own,
    // so the pair gives two question marks and the length stays 5.
    std::wstring text = {L'a', static_cast<wchar_t>(0x0416), static_cast<wchar_t>(0xD83D),
                         static_cast<wchar_t>(0xDE00), L'b'};
    EXPECT_EQ(narrow(text), "a???b");
    std::string out = "old";
    const wchar_t* end = text.data() + text.size();
    EXPECT_EQ(narrow_from_wide(out, text.data(), end), end);
}

TEST(Scanning, ReadLineCountsMixedLineEndsAsOneAndRepeatedAsTwo) {
    // A carriage return and a line feed in either order end one line, so "b\n\rc" has no empty
    // line between, while "\r\r" ends two. The last line has no line end and still counts.
    std::wstring text = L"a\r\n\nb\n\rc\r\rd";
    const wchar_t* p = text.data();
    const wchar_t* end = p + text.size();
    std::vector<std::wstring> lines;
    while (p != end) {
        std::wstring line;
        p = read_line(p, end, line);
        lines.push_back(line);
    }
    EXPECT_EQ(lines, (std::vector<std::wstring>{L"a", L"", L"b", L"c", L"", L"d"}));
}

TEST(Scanning, ReadTokenStopsAtWhiteSpaceWithoutConsumingIt) {
    std::string text = "key=value  rest";
    std::wstring token;
    const char* stop = read_token(text.data(), text.data() + text.size(), token);
    EXPECT_EQ(token, L"key=value");
    EXPECT_EQ(*stop, ' ');
}

TEST(Scanning, CaseMappingCoversLatinAndCyrillic) {
    EXPECT_EQ(to_lower(std::wstring(L"AbC\u00C9\u0421\u041A\u0401")),
              L"abc\u00E9\u0441\u043A\u0451");
    // The upper case of U+00FF is U+0178, outside Latin-1, so a fixed offset would not do for it.
    EXPECT_EQ(to_upper(std::wstring(L"abc\u00E9\u0441\u043A\u0451\u00FF")),
              L"ABC\u00C9\u0421\u041A\u0401\u0178");
}

struct IntCase {
    const char* text;
    bool ok;
    int32_t value;      // out after the call (start value 99)
    ptrdiff_t consumed; // where the result points, when ok
};

TEST(Numbers, ParseIntFollowsTheConsumingRule) {
    // One character after the digits is consumed too, whatever it is: "12 34" and "12-34" both end
    // at 3, but "+7" at 2, since nothing follows. Input that runs out before a digit leaves the
    // output at 99, whereas "-x" fails with 0 written.
    const IntCase cases[] = {
        {"", false, 99, 0},
        {"   ", false, 99, 0},
        {"-", false, 99, 0},
        {"-x", false, 0, 0},
        {"+7", true, 7, 2},
        {"12 34", true, 12, 3},
        {"12-34", true, 12, 3},
        {"  -42", true, -42, 5},
        {"2147483647", true, 2147483647, 10},
        {"4294967297", true, 1, 10}, // wraps in 32 bits
        {"-2147483648", true, INT32_MIN, 11},
    };
    for (const IntCase& c : cases) {
        int32_t out = 99;
        const char* begin = c.text;
        const char* end = begin + strlen(begin);
        const char* result = parse_int(begin, end, out);
        EXPECT_EQ(result != nullptr, c.ok) << c.text;
        EXPECT_EQ(out, c.value) << c.text;
        if (c.ok) {
            EXPECT_EQ(result - begin, c.consumed) << c.text;
        }
        // The same table runs through the wide overload, which must agree on success and value.
        std::wstring wide = widen(c.text);
        int32_t wide_out = 99;
        const wchar_t* wide_result = parse_int(wide.data(), wide.data() + wide.size(), wide_out);
        EXPECT_EQ(wide_result != nullptr, c.ok) << c.text;
        EXPECT_EQ(wide_out, c.value) << c.text;
    }
}

TEST(Numbers, ParseInt64KeepsSixtyFourBits) {
    // The magnitude is one more than the largest positive 64-bit value, so it is the tightest case
    // for the sign handling.
    std::string text = "-9223372036854775808";
    int64_t out = 0;
    ASSERT_TRUE(parse_int64(text.data(), text.data() + text.size(), out));
    EXPECT_EQ(out, INT64_MIN);
}

TEST(Numbers, ParseDoubleCases) {
    // Unlike parse_int, the character after the number is left alone: "12 " ends at 2. An exponent
    // counts after a whole number, so "2e3x" gives 2000, but not after a fraction, so "1.5e3"
    // stops at 3 with 1.5. A text with no number fails and writes 0.
    struct Case {
        const char* text;
        bool ok;
        double value;
        ptrdiff_t consumed;
    } const cases[] = {
        {".5", true, 0.5, 2},      {"5.", true, 5, 2},   {"1.5e3", true, 1.5, 3},
        {"12", true, 12, 2},       {"12 ", true, 12, 2}, {"2e3x", true, 2000, 4},
        {"-0.25", true, -0.25, 5}, {"x", false, 0, 0},
    };
    for (const auto& c : cases) {
        double out = -1;
        const char* begin = c.text;
        const char* result = parse_double(begin, begin + strlen(begin), out);
        EXPECT_EQ(result != nullptr, c.ok) << c.text;
        EXPECT_DOUBLE_EQ(out, c.value) << c.text;
        if (c.ok) {
            EXPECT_EQ(result - begin, c.consumed) << c.text;
        }
    }
    // An exponent without digits fails the whole number, and here the output keeps its start
    // value.
    double untouched = -1;
    std::string bad_exponent = "1e";
    EXPECT_EQ(parse_double(bad_exponent.data(), bad_exponent.data() + 2, untouched), nullptr);
    EXPECT_EQ(untouched, -1);
}

TEST(Numbers, ParsePointChangesNothingUnlessBothNumbersAreRead) {
    std::string good = "3 -4 rest";
    Point out{7, 7};
    EXPECT_NE(parse_point(good.data(), good.data() + good.size(), out), nullptr);
    EXPECT_EQ(out, (Point{3, -4}));
    // The first number parses, but without a second one the 3 must not reach the output.
    std::string half = "3 ";
    Point kept{7, 7};
    EXPECT_EQ(parse_point(half.data(), half.data() + half.size(), kept), nullptr);
    EXPECT_EQ(kept, (Point{7, 7}));
}

TEST(Numbers, FormattingGivesTheWholeTextEvenPastTheOldBufferSizes) {
    EXPECT_EQ(format_int(INT32_MIN), "-2147483648");
    EXPECT_EQ(format_double(1.5), "1.500000");
    std::string huge = format_double(1e300);
    // 1e300 has 301 digits before the point; the point and six decimals add 7.
    EXPECT_EQ(huge.size(), 301u + 7u);
    EXPECT_EQ(huge.substr(0, 2), "10");
    std::string point;
    // One space separates the numbers, the form parse_point reads above.
    write_point(point, {-1, 2});
    EXPECT_EQ(point, "-1 2");
}

} // namespace
