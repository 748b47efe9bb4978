// CCF texts become wide strings through the handheld's fixed 8-bit code page; glibc's iconv is
// the independent reference for Windows-1252.
#include <gtest/gtest.h>

#include <iconv.h>

#include "ccf/ansi_text.h"

namespace {

// The UTF-16 unit iconv gives for one byte, or -1 when the code page leaves it unassigned.
int IconvUnit(iconv_t cd, unsigned char byte) {
    char in[1] = {static_cast<char>(byte)};
    unsigned char out[8] = {};
    char* inp = in;
    char* outp = reinterpret_cast<char*>(out);
    size_t inLeft = 1, outLeft = sizeof(out);
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    if (iconv(cd, &inp, &inLeft, &outp, &outLeft) == static_cast<size_t>(-1))
        return -1;
    EXPECT_EQ(sizeof(out) - outLeft, 2u);
    return out[0] | (out[1] << 8);
}

} // namespace

TEST(CcfText, EveryByteMatchesIconvWindows1252) {
    iconv_t cd = iconv_open("UTF-16LE", "CP1252");
    ASSERT_NE(cd, reinterpret_cast<iconv_t>(-1));
    int unassigned = 0;
    for (int byte = 0; byte < 256; ++byte) {
        const int expected = IconvUnit(cd, static_cast<unsigned char>(byte));
        const wchar_t unit = AnsiToWide(static_cast<unsigned char>(byte));
        if (expected < 0) {
            // Unassigned bytes keep their value, as the platform's conversion does.
            EXPECT_EQ(unit, static_cast<wchar_t>(byte)) << byte;
            ++unassigned;
        } else {
            EXPECT_EQ(unit, static_cast<wchar_t>(expected)) << byte;
        }
    }
    EXPECT_EQ(unassigned, 5);
    iconv_close(cd);
    EXPECT_EQ(AnsiToWide(std::string_view("\x80 5\x99", 4)), L"\u20AC 5\u2122");
}
