/*
 * Formats through CString::Format by way of one helper and compares the resulting text. Plain int
 * conversions are held against the host's swprintf over a grid of fields and values. Where the
 * handheld's rules differ from the host's or C leaves the result undefined, as with 32-bit long,
 * narrow text under %s or missing arguments, the expected text is written out.
 */
#include <climits>
#include <cstdint>
#include <cwchar>
#include <string>

#include <gtest/gtest.h>

#include "platform/classlib/cstring.h"

namespace {

// Arguments keep their own types on the way to Format, which the mismatch and 64-bit cases below
// depend on.
template <class... Args> std::wstring fmt(const wchar_t* format, const Args&... args) {
    CString s;
    s.Format(format, args...);
    return std::wstring(s.GetString());
}

TEST(Format, IntegersFollowTheCLibrary) {
    // glibc's swprintf is the reference for the conversions that mean the same on both sides.
    const wchar_t* fields[] = {L"%d",   L"%5d",  L"%-5d|", L"%05d", L"%+d",    L"% d",  L"%02d",
                               L"%.3d", L"%.0d", L"%8.3d", L"%u",   L"%x",     L"%X",   L"%#x",
                               L"%#X",  L"%08X", L"%o",    L"%#o",  L"%-+6d|", L"%+05d"};
    // 0 is the value for which %.0d prints no digits and %#x drops its prefix; INT_MIN has no
    // positive counterpart in an int.
    const int values[] = {0, 1, -1, 7, 42, -42, 255, 65535, INT_MAX, INT_MIN};
    for (const wchar_t* field : fields) {
        for (int value : values) {
            wchar_t expected[64];
            swprintf(expected, 64, field, value);
            EXPECT_EQ(fmt(field, value), expected) << "field " << field << " value " << value;
        }
    }
}

TEST(Format, IntegerSizesAreTheHandhelds) {
    // long is 32 bits on the handheld; a 64-bit value given to %d or %ld shows its low half.
    EXPECT_EQ(fmt(L"%ld", LONG(-5)), L"-5");
    EXPECT_EQ(fmt(L"%lu", DWORD(4000000000u)), L"4000000000");
    // 0x100000005 is 2^32 + 5, so its low half is 5.
    EXPECT_EQ(fmt(L"%d", int64_t(0x100000005)), L"5");
    EXPECT_EQ(fmt(L"%u", -1), L"4294967295");
    EXPECT_EQ(fmt(L"%x", -1), L"ffffffff");
    EXPECT_EQ(fmt(L"%I64d", int64_t(-9000000000)), L"-9000000000");
    EXPECT_EQ(fmt(L"%lld", int64_t(9000000000)), L"9000000000");
    EXPECT_EQ(fmt(L"%I64X", uint64_t(0xFEDCBA9876543210)), L"FEDCBA9876543210");
    // Cut to 16 bits: 70000 - 65536 = 4464. Likewise %hhu below keeps 8 bits: 300 - 256 = 44.
    EXPECT_EQ(fmt(L"%hd", 70000), L"4464");
    EXPECT_EQ(fmt(L"%hu", -1), L"65535");
    EXPECT_EQ(fmt(L"%hhu", 300), L"44");
    EXPECT_EQ(fmt(L"%d", BYTE(200)), L"200");
    EXPECT_EQ(fmt(L"%d", WORD(65535)), L"65535");
    EXPECT_EQ(fmt(L"%d", true), L"1");
    EXPECT_EQ(fmt(L"%d", L'A'), L"65");
}

TEST(Format, TextsWidthsAndPrecision) {
    const CString word(L"Volume");
    // Precision cuts the text before width pads it: %6.2s keeps ab of abcdef and puts four spaces
    // in front. Width alone cuts nothing, so a longer text overruns its field. Under %s the
    // argument's type decides whether it is read as wide or narrow.
    struct Case {
        std::wstring got;
        std::wstring expected;
    } cases[] = {
        {fmt(L"%s", L"wide"), L"wide"},
        {fmt(L"[%8s]", L"abc"), L"[     abc]"},
        {fmt(L"[%-5s]", L"ab"), L"[ab   ]"},
        {fmt(L"[%-5s]", L"longer"), L"[longer]"},
        {fmt(L"[%.2s]", L"abcdef"), L"[ab]"},
        {fmt(L"[%6.2s]", L"abcdef"), L"[    ab]"},
        {fmt(L"%s", word), L"Volume"},
        {fmt(L"%S", "narrow"), L"narrow"},
        {fmt(L"%s", "caf\xE9 \x80"), L"caf\u00E9 \u20AC"}, // narrow text is code page 1252
        {fmt(L"%s", static_cast<const wchar_t*>(nullptr)), L"(null)"},
        {fmt(L"%c%c", L'x', 'y'), L"xy"},
        {fmt(L"%C", 0x80), L"\u20AC"},
        {fmt(L"[%3c]", L'z'), L"[  z]"},
        {fmt(L"100%%"), L"100%"},
        {fmt(L"%s   %d msec", L"Your selection:", 1500), L"Your selection:   1500 msec"},
        {fmt(L"%s %d", L"Read cmd", 2), L"Read cmd 2"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.got, c.expected);
}

TEST(Format, StarWidthAndPrecisionComeFromArguments) {
    EXPECT_EQ(fmt(L"[%*d]", 5, 42), L"[   42]");
    // A negative width from an argument means left-aligned in its absolute value: 42 gets three
    // spaces after it.
    EXPECT_EQ(fmt(L"[%*d]", -5, 42), L"[42   ]");
    EXPECT_EQ(fmt(L"[%.*s]", 3, L"abcdef"), L"[abc]");
    // A negative precision counts as none given, so the whole text appears.
    EXPECT_EQ(fmt(L"[%.*s]", -1, L"abc"), L"[abc]");
}

TEST(Format, LongValuesAreNotCut) {
    std::wstring long_text(5000, L'q');
    std::wstring got = fmt(L"<%s>", long_text.c_str());
    EXPECT_EQ(got.size(), 5002u);
    EXPECT_EQ(got, L"<" + long_text + L">");
    // 1199 spaces and one digit.
    EXPECT_EQ(fmt(L"%1200d", 7).size(), 1200u);
}

TEST(Format, FloatingPointUsesCNotation) {
    EXPECT_EQ(fmt(L"%f", 1.5), L"1.500000");
    EXPECT_EQ(fmt(L"%.2f", 3.14159), L"3.14");
    EXPECT_EQ(fmt(L"%8.3f|", -2.0), L"  -2.000|");
    // %g keeps plain notation down to an exponent of -4, which is this value's.
    EXPECT_EQ(fmt(L"%g", 0.0001), L"0.0001");
}

TEST(Format, BadFormatsAndMissingArgumentsStaySafe) {
    // A missing argument formats as nothing; extra arguments are ignored.
    EXPECT_EQ(fmt(L"a%db%sc"), L"abc");
    EXPECT_EQ(fmt(L"%d", 1, 2, 3), L"1");
    // %n never writes anywhere.
    int target = 5;
    // %n gives no text, and the text after it goes on as usual.
    EXPECT_EQ(fmt(L"x%ny", &target), L"xy");
    EXPECT_EQ(target, 5);
    // A conversion cut off by the end of the format, and an unknown one.
    EXPECT_EQ(fmt(L"tail%", 1), L"tail");
    // An unknown conversion is copied out whole, with its width and precision.
    EXPECT_EQ(fmt(L"%5.2k!", 1), L"%5.2k!");
    // A type mismatch shows something defined rather than reading the wrong argument size.
    EXPECT_EQ(fmt(L"%s", 42), L"");
    // The fraction is dropped, not rounded.
    EXPECT_EQ(fmt(L"%d", 2.9), L"2");
    // Huge widths are bounded.
    EXPECT_EQ(fmt(L"%999999999999d", 1).size(), size_t{1} << 16);
    EXPECT_EQ(fmt(nullptr), L"");
}

TEST(Format, PointerIsUpperCaseHex) {
    // Eight digits without a 0x prefix; a null pointer is filled up with zeros.
    EXPECT_EQ(fmt(L"%p", reinterpret_cast<void*>(0x1234ABCD)), L"1234ABCD");
    EXPECT_EQ(fmt(L"%p", nullptr), L"00000000");
}

} // namespace
