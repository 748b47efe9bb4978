/*
 * Checks how dictionary text is split into keys and values, and how a Dictionary loads files and
 * answers look-ups. The text cases go through parsed, which starts from an empty table. The file
 * case loads a UTF-16 file and then an ANSI one into the same Dictionary, so that the merging of
 * entries shows.
 */
#include <gtest/gtest.h>

#include "platform/testing/temp_device.h"
#include "toolkit/base/dictionary/dictionary.h"
#include "toolkit/base/tests/test_support.h"

namespace {

using handheld::testing::TempDevice;

std::map<std::wstring, std::wstring> parsed(const std::wstring& text) {
    std::map<std::wstring, std::wstring> table;
    parse_dictionary_text(text, table);
    return table;
}

TEST(DictionaryText, KeysValuesCommentsAndValuesOnTheNextLine) {
    using Table = std::map<std::wstring, std::wstring>;
    // The space after a key is dropped, but after "= " it stays in the value: K gets " 3".
    EXPECT_EQ(parsed(L"B 2\r\nK= 3\r\n"), (Table{{L"B", L"2"}, {L"K", L" 3"}}));
    // A=1 contains no space, so the whole line is a key, and the next line, B 2, is used up as its
    // value.
    EXPECT_EQ(parsed(L"// note\r\nA=1\r\nB 2\r\n"), (Table{{L"A=1", L"B 2"}}));
    EXPECT_EQ(parsed(L"//note\nX  keeps trailing  \n"), (Table{{L"X", L"keeps trailing  "}}));
    // A line without a key before its = gives no entry. K finds its value past the blank lines,
    // without the leading space.
    EXPECT_EQ(parsed(L"= alone\nK\n\n  \n value\n"), (Table{{L"K", L"value"}}));
    EXPECT_EQ(parsed(L"A 1\nA 2\n"), (Table{{L"A", L"2"}}));
    EXPECT_EQ(parsed(L"Last"), (Table{{L"Last", L""}}));
}

// A language file in UTF-16LE with its mark, written by iconv from UTF-8.
TEST(DictionaryFile, ReadsUtf16FilesMadeByIconvAndAnsiFiles) {
    TempDevice device;
    std::string host = device.host_path(L"\\lang.lng").string();
    std::string source = "// comment\r\nIDS_OK OK\r\nIDS_TITLE= Пульт\r\n";
    auto made =
        toolkit_test::run("printf '%s' " + toolkit_test::shell_quoted(source) +
                          " | iconv -f UTF-8 -t UTF-16 > " + toolkit_test::shell_quoted(host));
    // iconv writes its own byte-order mark; check it is FF FE (little-endian) before trusting.
    ASSERT_EQ(made.status, 0) << made.output;
    std::string bytes = device.read_file(L"\\lang.lng");
    ASSERT_GE(bytes.size(), 4u);
    if (bytes[0] != '\xFF') {
        GTEST_SKIP() << "iconv wrote big-endian UTF-16";
    }
    Dictionary dictionary(L"\\lang.lng");
    EXPECT_EQ(dictionary.path(), L"\\lang.lng");
    const std::wstring fallback = L"-";
    EXPECT_EQ(*dictionary.lookup(L"IDS_OK", &fallback), L"OK");
    EXPECT_EQ(*dictionary.lookup(L"IDS_TITLE", &fallback), L" \u041F\u0443\u043B\u044C\u0442");
    // A missing key returns the caller's own pointer, hence the comparison of addresses.
    EXPECT_EQ(dictionary.lookup(L"IDS_NONE", &fallback), &fallback);

    device.write_file(L"\\ansi.txt", "IDS_OK Fine\r\nCAFE Caf\xE9\r\n");
    // Loading adds to the table: IDS_OK is replaced, CAFE is new and IDS_TITLE stays, which makes
    // the three entries that the failed load below leaves alone.
    EXPECT_TRUE(dictionary.load(L"\\ansi.txt"));
    EXPECT_EQ(*dictionary.lookup(L"IDS_OK", &fallback), L"Fine");
    EXPECT_EQ(*dictionary.lookup(L"CAFE", &fallback), L"Caf\u00E9");
    EXPECT_EQ(*dictionary.lookup(L"IDS_TITLE", &fallback), L" \u041F\u0443\u043B\u044C\u0442");
    EXPECT_FALSE(dictionary.load(L"\\missing.txt"));
    EXPECT_EQ(dictionary.entries().size(), 3u);
}

} // namespace
