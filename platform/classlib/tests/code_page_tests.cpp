/*
 * Checks the code page 1252 conversions and the case mapping against independent references. Each
 * of the 256 byte values is widened, compared with iconv where the code page defines it, and
 * narrowed back to the same byte. Case mapping is compared with the C library over chosen ranges,
 * with a short list of letters that must stay unchanged.
 */
#include <iconv.h>

#include <clocale>
#include <cstring>
#include <cwctype>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "platform/classlib/code_page.h"

namespace {

using handheld::classlib::narrow_1252;
using handheld::classlib::to_lower;
using handheld::classlib::to_upper;
using handheld::classlib::widen_1252;

// One byte of code page 1252 through iconv, or -1 where iconv knows no character.
int iconv_1252(unsigned char byte) {
    iconv_t cd = iconv_open("UTF-16LE", "WINDOWS-1252");
    // The result -2 is kept apart from -1 so that a missing converter stops the test instead of
    // looking like an undefined byte.
    if (cd == reinterpret_cast<iconv_t>(-1))
        return -2;
    char in[1] = {static_cast<char>(byte)};
    unsigned char out[4] = {};
    char* in_p = in;
    char* out_p = reinterpret_cast<char*>(out);
    size_t in_left = 1;
    size_t out_left = sizeof out;
    size_t r = iconv(cd, &in_p, &in_left, &out_p, &out_left);
    iconv_close(cd);
    // Two of the four output bytes must remain, which means exactly one 16-bit unit was written.
    if (r == static_cast<size_t>(-1) || out_left != 2)
        return -1;
    // The low byte comes first: 0x80 yields AC 20, which gives 0x20AC.
    return out[0] | (out[1] << 8);
}

TEST(CodePage1252, EveryByteMatchesIconv) {
    const std::set<int> undefined = {0x81, 0x8D, 0x8F, 0x90, 0x9D};
    for (int byte = 0; byte < 256; ++byte) {
        wchar_t unit = widen_1252(static_cast<char>(byte));
        int reference = iconv_1252(static_cast<unsigned char>(byte));
        ASSERT_NE(reference, -2) << "iconv has no WINDOWS-1252";
        // These five bytes skip the iconv comparison and must widen to their own value, which also
        // lets them survive the round trip below.
        if (undefined.count(byte)) {
            EXPECT_EQ(unit, byte) << "undefined byte " << byte << " maps to its control char";
        } else {
            EXPECT_EQ(static_cast<int>(unit), reference) << "byte " << byte;
        }
        EXPECT_EQ(static_cast<unsigned char>(narrow_1252(unit)), byte) << "round trip " << byte;
    }
    EXPECT_EQ(narrow_1252(L'\u4E2D'), '?');
    EXPECT_EQ(widen_1252(std::string_view("a\x80z")), L"a\u20ACz");
}

TEST(CaseMapping, AgreesWithTheCLibraryOnItsLetters) {
    // glibc's simple case mapping is the reference over the scripts the strings handle. The few
    // letters whose simple mapping leaves the script or has no partner here are listed apart.
    ASSERT_NE(std::setlocale(LC_CTYPE, "C.UTF-8"), nullptr);
    const std::set<wchar_t> kept_as_is = {
        0x00B5, // micro sign (its upper case is Greek)
        0x017F, // long s
        0x0149, // n preceded by apostrophe
        0x0138, // kra
    };
    const std::pair<wchar_t, wchar_t> ranges[] = {
        {0x0000, 0x017F}, {0x0386, 0x03CE}, {0x0400, 0x045F}};
    for (auto [first, last] : ranges) {
        for (wchar_t unit = first; unit <= last; ++unit) {
            wchar_t upper = static_cast<wchar_t>(std::towupper(static_cast<wint_t>(unit)));
            wchar_t lower = static_cast<wchar_t>(std::towlower(static_cast<wint_t>(unit)));
            if (kept_as_is.count(unit)) {
                EXPECT_EQ(to_upper(unit), unit);
                EXPECT_EQ(to_lower(unit), unit);
                continue;
            }
            EXPECT_EQ(to_upper(unit), upper) << std::hex << "upper of U+" << int(unit);
            EXPECT_EQ(to_lower(unit), lower) << std::hex << "lower of U+" << int(unit);
        }
    }
    // The locale belongs to the whole process, so it is put back for the tests that follow.
    std::setlocale(LC_CTYPE, "C");
}

TEST(CaseMapping, LatinExtendedBIsLeftAlone) {
    for (wchar_t unit = 0x0180; unit <= 0x024F; ++unit) {
        EXPECT_EQ(to_upper(unit), unit);
        EXPECT_EQ(to_lower(unit), unit);
    }
}

} // namespace
