// String comparison in the handheld's locale.
#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/kernel/last_error.h"
#include "platform/locale/compare_string.h"

namespace {

// Both strings go in with length -1, so they are read up to their terminator; a row with embedded
// zeros would be cut short.
struct Case {
    const wchar_t* a;
    const wchar_t* b;
    DWORD flags;
    // The result for a compared with b. The CSTR_ values run from 1 to 3 with equal in the middle,
    // so swapping the arguments must give 4 - expected: LT (1) turns into GT (3) and EQ (2) stays
    // 2.
    int expected;
};

constexpr int LT = CSTR_LESS_THAN, EQ = CSTR_EQUAL, GT = CSTR_GREATER_THAN;

TEST(CompareString, Table) {
    const Case cases[] = {
        {L"apple", L"Banana", 0, LT}, // letters before case
        {L"a", L"A", 0, LT},          // lower case before upper at the last level
        {L"A", L"a", NORM_IGNORECASE, EQ},
        {L"Remote", L"remote", NORM_IGNORECASE, EQ},
        {L"abc", L"ab", 0, GT}, // a prefix sorts first
        {L"", L"a", 0, LT},
        {L"", L"", 0, EQ},
        {L"file10", L"file2", 0, LT},            // digit by digit
        {L"_x", L"1x", 0, LT},                   // symbols before digits
        {L"9x", L"ax", 0, LT},                   // digits before letters
        {L"resume", L"r\x00E9sum\x00E9", 0, LT}, // the accent counts after the letters
        {L"r\x00E9sum\x00E9", L"resumes", 0, LT},
        {L"r\x00E9sum\x00E9", L"resume", NORM_IGNORENONSPACE, EQ},
        {L"\x00C9T\x00C9", L"\x00E9t\x00E9", NORM_IGNORECASE, EQ},
        {L"coop", L"co-op", 0, LT}, // word sort: the hyphen counts last
        {L"co-op", L"cop", 0, LT},
        {L"co-op", L"cop", SORT_STRINGSORT, LT},
        {L"co-op", L"coop", SORT_STRINGSORT, LT}, // as a symbol, '-' sorts before 'o'
        {L"a b", L"ab", NORM_IGNORESYMBOLS, EQ},
        {L"a b", L"ab", 0, LT},
        {L"Stra\x00DF"
         L"e",
         L"Strasse", NORM_IGNORENONSPACE, EQ}, // sharp s is "ss"
        {L"\x00E6on", L"aeon", NORM_IGNORENONSPACE, EQ},
        {L"\x0161", L"t", 0, LT},                    // Latin Extended-A sorts with its base letter
        {L"z", L"\x00FE", 0, LT},                    // thorn after z
        {L"\x03B1", L"\x0391", NORM_IGNORECASE, EQ}, // Greek folds case too
    };
    // A failure prints the two lengths and the flags rather than the text, so look the row up by
    // those three numbers.
    for (const Case& c : cases)
        EXPECT_EQ(CompareStringW(LOCALE_USER_DEFAULT, c.flags, c.a, -1, c.b, -1), c.expected)
            << "'" << std::wstring(c.a).size() << "' vs '" << std::wstring(c.b).size() << "' flags "
            << c.flags;
    // The order does not depend on the argument order.
    for (const Case& c : cases)
        EXPECT_EQ(CompareStringW(LOCALE_USER_DEFAULT, c.flags, c.b, -1, c.a, -1), 4 - c.expected);
}

TEST(CompareString, LengthsAndErrors) {
    // The fourth units differ, so a comparison that read past the given length of 3 would answer
    // LT here.
    EXPECT_EQ(CompareStringW(LOCALE_SYSTEM_DEFAULT, 0, L"abcX", 3, L"abcY", 3), EQ)
        << "only the given units count";
    // A length of 0 is valid and means an empty string, which must equal an empty string measured
    // by its terminator.
    EXPECT_EQ(CompareStringW(0x409, 0, L"ab", 0, L"", -1), EQ);
    // Cleared first so that the check after the failing call cannot pass on an error code left by
    // earlier code.
    SetLastError(0);
    // Failure is 0, which lies outside the three CSTR_ results and so cannot be mistaken for
    // "equal".
    EXPECT_EQ(CompareStringW(LOCALE_USER_DEFAULT, 0, nullptr, -1, L"a", -1), 0);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    // Of the negative lengths, -1 is the one that asks for the terminator; -2 must be refused
    // although both strings are valid.
    EXPECT_EQ(CompareStringW(LOCALE_USER_DEFAULT, 0, L"a", -2, L"a", -1), 0);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    // Strings and lengths are good here, so the flag value alone causes the failure, and it has an
    // error code of its own.
    EXPECT_EQ(CompareStringW(LOCALE_USER_DEFAULT, 0x80, L"a", -1, L"a", -1), 0);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_FLAGS);
}

TEST(CompareString, SortsAFolderListingAsAPersonExpects) {
    std::vector<std::wstring> names = {L"Zulu.qdv",
                                       L"tv.qdv",
                                       L"TV.qdv",
                                       L"10 Radio.qdv",
                                       L"2 Radio.qdv",
                                       L"\x00C9"
                                       L"cran.qdv",
                                       L"amp.qdv",
                                       L"_old.qdv"};
    // std::sort needs a strict ordering, so only "less than" counts as true; equal names must
    // answer false in both directions.
    std::sort(names.begin(), names.end(), [](const std::wstring& a, const std::wstring& b) {
        return CompareStringW(LOCALE_SYSTEM_DEFAULT, 0, a.c_str(), -1, b.c_str(), -1) ==
               CSTR_LESS_THAN;
    });
    // "10 Radio" stands before "2 Radio" because digits compare one by one, and the accented name
    // sorts under its base letter e. std::sort is not stable, but tv and TV differ at the case
    // level, so their order is still fixed.
    std::vector<std::wstring> expected = {L"_old.qdv",
                                          L"10 Radio.qdv",
                                          L"2 Radio.qdv",
                                          L"amp.qdv",
                                          L"\x00C9"
                                          L"cran.qdv",
                                          L"tv.qdv",
                                          L"TV.qdv",
                                          L"Zulu.qdv"};
    EXPECT_EQ(names, expected);
}

TEST(CompareString, LstrcmpHelpers) {
    // These helpers answer with a sign around 0 instead of the CSTR_ values, so the tests check
    // the sign and no exact number.
    EXPECT_LT(lstrcmpW(L"a", L"B"), 0);
    EXPECT_GT(lstrcmpW(L"A", L"a"), 0);
    EXPECT_EQ(lstrcmpiW(L"COM3:", L"com3:"), 0);
    // Null is accepted here, unlike in CompareStringW: it sorts before the empty string and equals
    // another null.
    EXPECT_LT(lstrcmpiW(nullptr, L""), 0);
    EXPECT_EQ(lstrcmpiW(nullptr, nullptr), 0);
}

} // namespace
