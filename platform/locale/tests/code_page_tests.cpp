// Code-page conversions, checked against the host's iconv where it defines the answer.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/kernel/last_error.h"
#include "platform/locale/code_pages.h"

namespace {

namespace fs = std::filesystem;

// Kept out of the shared reference text, because iconv refuses these bytes and a single one would
// fail the whole conversion.
constexpr int kUndefined1252[] = {0x81, 0x8D, 0x8F, 0x90, 0x9D};

bool is_undefined_1252(int byte) {
    for (int b : kUndefined1252)
        if (b == byte)
            return true;
    return false;
}

// Runs iconv on the bytes; nothing when it refuses them.
std::optional<std::string> iconv(const std::string& bytes, const char* from, const char* to) {
    // The process id keeps test programs that run at the same time out of each other's files.
    // Calls within one process reuse the name, which works because they run one after another.
    fs::path dir = fs::temp_directory_path() / ("locale_iconv_" + std::to_string(::getpid()));
    fs::create_directories(dir);
    fs::path in = dir / "in", out = dir / "out";
    // The unnamed stream is closed at the end of this statement, so the bytes are on disk before
    // the command reads them.
    std::ofstream(in, std::ios::binary) << bytes;
    std::string command = std::string("iconv -f ") + from + " -t " + to + " '" + in.string() +
                          "' > '" + out.string() + "' 2>/dev/null";
    int status = std::system(command.c_str());
    std::optional<std::string> result;
    // Going by the exit status keeps a refusal apart from a conversion whose output is empty.
    if (status == 0) {
        std::ifstream file(out, std::ios::binary);
        result = std::string(std::istreambuf_iterator<char>(file), {});
    }
    fs::remove_all(dir);
    return result;
}

std::vector<char16_t> utf16le_units(const std::string& bytes) {
    std::vector<char16_t> units;
    // The low byte comes first: AC 20 becomes 0x20AC. The casts to uint8_t keep a byte above 0x7F
    // from being sign-extended over the other half, and an odd byte at the end is left out.
    for (size_t i = 0; i + 1 < bytes.size(); i += 2)
        units.push_back(static_cast<char16_t>(static_cast<uint8_t>(bytes[i]) |
                                              static_cast<uint8_t>(bytes[i + 1]) << 8));
    return units;
}

std::wstring widen(UINT cp, const std::string& bytes, DWORD flags = 0) {
    // The first call asks for the size, the second fills a string of just that size. A failed
    // conversion gives 0 and thus an empty string, so a test that cares about the reason has to
    // call the function directly.
    int n =
        MultiByteToWideChar(cp, flags, bytes.data(), static_cast<int>(bytes.size()), nullptr, 0);
    std::wstring out(static_cast<size_t>(n), L'\0');
    if (n > 0)
        MultiByteToWideChar(cp, flags, bytes.data(), static_cast<int>(bytes.size()), out.data(), n);
    return out;
}

std::string narrow(UINT cp, const std::wstring& text, LPCSTR fallback = nullptr,
                   BOOL* used = nullptr) {
    // The length is passed explicitly, so no terminator ends up in the result. Both calls get the
    // fallback and used, and the flag holds the answer of the last one.
    int n = WideCharToMultiByte(cp, 0, text.data(), static_cast<int>(text.size()), nullptr, 0,
                                fallback, used);
    std::string out(static_cast<size_t>(n), '\0');
    if (n > 0)
        WideCharToMultiByte(cp, 0, text.data(), static_cast<int>(text.size()), out.data(), n,
                            fallback, used);
    return out;
}

TEST(CodePage1252, EveryDefinedByteMatchesIconvBothWays) {
    std::string defined;
    // Starts at 1; byte 0 is checked separately at the end of the test.
    for (int b = 1; b < 256; ++b)
        if (!is_undefined_1252(b))
            defined += static_cast<char>(b);
    std::optional<std::string> reference = iconv(defined, "CP1252", "UTF-16LE");
    ASSERT_TRUE(reference) << "iconv must read Windows-1252";
    std::vector<char16_t> expected = utf16le_units(*reference);
    ASSERT_EQ(expected.size(), defined.size());

    // Both names have to reach the same table, so they are held to the same expectation.
    for (UINT cp : {CP_ACP, CP_WINDOWS_1252}) {
        std::wstring ours = widen(cp, defined);
        ASSERT_EQ(ours.size(), expected.size());
        for (size_t i = 0; i < expected.size(); ++i)
            EXPECT_EQ(static_cast<char16_t>(ours[i]), expected[i])
                << "byte 0x" << std::hex << (static_cast<int>(defined[i]) & 0xFF);
        // Starts as TRUE so that the check below proves the call cleared it.
        BOOL used = TRUE;
        EXPECT_EQ(narrow(cp, ours, nullptr, &used), defined) << "back to the same bytes";
        EXPECT_FALSE(used);
    }
    // Byte 0 converts like any other.
    char zero = 0;
    // Starts as a letter so that a zero afterwards can only have been written by the call.
    wchar_t unit = L'x';
    EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, &zero, 1, &unit, 1), 1);
    EXPECT_EQ(unit, L'\0');
}

TEST(CodePage1252, UndefinedBytesSurviveARoundTrip) {
    for (int b : kUndefined1252) {
        std::string byte(1, static_cast<char>(b));
        // Confirms that iconv has no answer for the byte, which is why the expected unit is taken
        // from the byte value itself.
        EXPECT_FALSE(iconv(byte, "CP1252", "UTF-16LE"))
            << "iconv leaves 0x" << std::hex << b << " undefined";
        std::wstring unit = widen(CP_ACP, byte);
        ASSERT_EQ(unit.size(), 1u);
        EXPECT_EQ(unit[0], static_cast<wchar_t>(b));
        EXPECT_EQ(narrow(CP_ACP, unit), byte);
    }
}

TEST(CodePage1252, UnitsOutsideTheCodePageBecomeTheDefaultCharacter) {
    BOOL used = FALSE;
    // The euro sign has a place in Windows-1252, byte 0x80, while the Greek letter has none; one
    // replaced unit is enough to set the flag.
    EXPECT_EQ(narrow(CP_ACP, L"a\x20AC\x03A9z", nullptr, &used), "a\x80?z");
    EXPECT_TRUE(used);
    // A character given by the caller takes the place of '?'.
    EXPECT_EQ(narrow(CP_ACP, L"\x0416", "#", &used), "#");
    EXPECT_TRUE(used);
    // A surrogate pair is two units the code page cannot hold.
    EXPECT_EQ(narrow(CP_ACP, L"\xD83D\xDE00"), "??");
}

TEST(CodePageUtf8, MatchesIconvForEveryPlane) {
    // Holds sequences of one, two, three and four bytes, so each branch of the decoder and of the
    // encoder is used.
    std::string text = "Remote \xC3\xA9t\xC3\xA9 \xE2\x82\xAC \xE6\x97\xA5 \xF0\x9F\x98\x80!";
    std::optional<std::string> reference = iconv(text, "UTF-8", "UTF-16LE");
    ASSERT_TRUE(reference);
    std::vector<char16_t> expected = utf16le_units(*reference);
    std::wstring ours = widen(CP_UTF8, text);
    // Stops the test on a mismatch, since the loop below indexes both texts by the expected size.
    ASSERT_EQ(ours.size(), expected.size()) << "the emoji is a surrogate pair";
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ(static_cast<char16_t>(ours[i]), expected[i]);
    EXPECT_EQ(narrow(CP_UTF8, ours), text);
}

TEST(CodePageUtf8, BrokenInputBecomesReplacementOrFailsWhenAsked) {
    // The decoder moves on by one byte after a failure, so a broken sequence can give several
    // replacements: ED A0 80 fails first as a surrogate, then A0 and 80 fail as lone continuation
    // bytes, which makes three. The literals are split before "b" because it would otherwise be
    // read as another hex digit of the escape.
    struct Case {
        std::string bytes;
        std::wstring widened;
    } cases[] = {
        {"a\x80"
         "b",
         L"a\xFFFD"
         L"b"},                                            // a lone continuation byte
        {"\xC3", L"\xFFFD"},                               // a sequence cut short
        {"\xC0\xAF", L"\xFFFD\xFFFD"},                     // an overlong slash
        {"\xED\xA0\x80", L"\xFFFD\xFFFD\xFFFD"},           // an encoded surrogate
        {"\xF4\x90\x80\x80", L"\xFFFD\xFFFD\xFFFD\xFFFD"}, // beyond U+10FFFF
    };
    for (const Case& c : cases) {
        EXPECT_EQ(widen(CP_UTF8, c.bytes), c.widened);
        // Cleared so that an error left by the previous case cannot pass for this one.
        SetLastError(0);
        EXPECT_EQ(MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, c.bytes.data(),
                                      static_cast<int>(c.bytes.size()), nullptr, 0),
                  0);
        EXPECT_EQ(GetLastError(), ERROR_NO_UNICODE_TRANSLATION);
    }
    // 0xDC00 is a low half with no high half before it; EF BF BD is U+FFFD in UTF-8.
    EXPECT_EQ(narrow(CP_UTF8, L"a\xDC00"
                              L"b"),
              "a\xEF\xBF\xBD"
              "b")
        << "a lone surrogate";
}

TEST(CodePageCalls, SizesTerminatorsAndErrors) {
    wchar_t wide[8];
    char bytes[8];
    EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, "abc", -1, nullptr, 0), 4) << "with the terminator";
    EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, "abc", -1, wide, 8), 4);
    EXPECT_EQ(std::wstring(wide), L"abc");
    // An explicit length of 2 converts two units and stops, so the result is not terminated by
    // this call.
    EXPECT_EQ(MultiByteToWideChar(CP_ACP, 0, "abc", 2, wide, 8), 2) << "no terminator added";
    EXPECT_EQ(WideCharToMultiByte(CP_ACP, 0, L"abc", -1, bytes, 8, nullptr, nullptr), 4);
    EXPECT_STREQ(bytes, "abc");

    struct Failure {
        int result;
        DWORD error;
    };
    // Clears the last error, makes the call and reads the error at once, before another call can
    // change it.
    auto attempt = [](auto call) {
        SetLastError(0);
        int r = call();
        return Failure{r, GetLastError()};
    };
    // "abc" with its terminator needs four units, so room for three is one too few. The later
    // cases break one rule at a time: an unknown page, a length of 0, a null text, a flag outside
    // the allowed set.
    Failure failures[] = {
        attempt([&] { return MultiByteToWideChar(CP_ACP, 0, "abc", -1, wide, 3); }),
        attempt([&] { return MultiByteToWideChar(437, 0, "abc", -1, wide, 8); }),
        attempt([&] { return MultiByteToWideChar(CP_ACP, 0, "abc", 0, wide, 8); }),
        attempt([&] { return MultiByteToWideChar(CP_ACP, 0, nullptr, 3, wide, 8); }),
        attempt([&] { return MultiByteToWideChar(CP_ACP, 0x100, "abc", -1, wide, 8); }),
        attempt(
            [&] { return WideCharToMultiByte(CP_ACP, 0, L"abc", -1, bytes, 2, nullptr, nullptr); }),
        attempt([&] {
            // Left unset because the call refuses the pointer for UTF-8 before it would write
            // through it.
            BOOL used;
            return WideCharToMultiByte(CP_UTF8, 0, L"abc", -1, bytes, 8, nullptr, &used);
        }),
    };
    // Matched with the attempts by position, so a new case needs its entry at the same place in
    // both lists.
    DWORD expected[] = {ERROR_INSUFFICIENT_BUFFER, ERROR_INVALID_PARAMETER,
                        ERROR_INVALID_PARAMETER,   ERROR_INVALID_PARAMETER,
                        ERROR_INVALID_FLAGS,       ERROR_INSUFFICIENT_BUFFER,
                        ERROR_INVALID_PARAMETER};
    for (size_t i = 0; i < std::size(failures); ++i) {
        EXPECT_EQ(failures[i].result, 0) << "case " << i;
        EXPECT_EQ(failures[i].error, expected[i]) << "case " << i;
    }
    EXPECT_EQ(GetACP(), 1252u);
}

} // namespace
