// The language file reader. Fixtures are written as UTF-8 and turned into UTF-16LE by iconv, so
// the reader's UTF-16 handling is checked against an outside converter.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

#include "remote/app/language_table.h"
#include "remote/app/tests/app_fixture.h"

namespace app_test {
namespace {

// The same device path serves for writing the fixture and for loading it, so Load always reads
// back what the test just put there.
const wchar_t* const kLanguagePath = L"\\Program Files\\ZirkRemote\\ZirkRemote.lng";

// The UTF-16LE bytes of UTF-8 text, by iconv.
std::string Utf16(const std::string& utf8) {
    // The process id keeps test programs running at the same time from overwriting each other's
    // input.
    auto input = std::filesystem::temp_directory_path() /
                 ("zirk-lng-" + std::to_string(::getpid()) + ".txt");
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before iconv opens it.
    std::ofstream(input, std::ios::binary) << utf8;
    // The quotes keep a temporary path with spaces in one shell word.
    std::string command = "iconv -f UTF-8 -t UTF-16LE '" + input.string() + "'";
    FILE* pipe = popen(command.c_str(), "r");
    std::string out;
    char chunk[4096];
    size_t got;
    // The output holds zero bytes, so it is appended by count and not as a C string. A null pipe
    // skips the loop and gives status -1 below.
    while (pipe && (got = fread(chunk, 1, sizeof chunk, pipe)) > 0)
        out.append(chunk, got);
    int status = pipe ? pclose(pipe) : -1;
    std::filesystem::remove(input);
    // A fatal ASSERT cannot be used in a function that returns a value, so after a failure the
    // test goes on with the bytes it got.
    EXPECT_EQ(status, 0) << "iconv failed";
    return out;
}

// Puts the little-endian byte order mark in front, since iconv writes none when the target is
// named as UTF-16LE.
std::string LanguageFile(const std::string& utf8) {
    return "\xFF\xFE" + Utf16(utf8);
}

// Copies unit by unit, so a surrogate pair stays two elements even where wchar_t has 32 bits and a
// wide literal would hold the character as one.
std::wstring Units(std::u16string_view text) {
    return std::wstring(text.begin(), text.end());
}

class LanguageTable : public AppTest {
  protected:
    // The table is shared by the whole process; without the release, entries of one test would
    // still be there in the next.
    ~LanguageTable() override { CLanguageTable::ReleaseInstance(); }

    // Goes through the device's file system and the shared instance. Calling it again in one test
    // overwrites the file and loads over the earlier contents, which the tests of replacing rely
    // on.
    CLanguageTable& Load(const std::string& bytes) {
        device_.write_file(kLanguagePath, bytes);
        CLanguageTable& table = CLanguageTable::GetInstance();
        table.Load(kLanguagePath);
        return table;
    }
    // The null default tells a missing key from one with a value. The text is copied, so the
    // result stays valid when the table is loaded again.
    static std::optional<std::wstring> Find(const CLanguageTable& table, const wchar_t* key) {
        LPCTSTR value = table.Lookup(key, nullptr);
        if (!value)
            return std::nullopt;
        return std::wstring(value);
    }
};

TEST_F(LanguageTable, LineRules) {
    CLanguageTable& table = Load(LanguageFile("DLG_1 Open device\r\n"
                                              "DLG_2   Save device   \r\n"
                                              "DLG_3 Close/ a comment\r\n"
                                              "DLG_4 left/right\r\n"
                                              "//DLG_5 commented out\r\n"
                                              "  //DLG_6 indented comment\r\n"
                                              "A/B slash in the key\r\n"
                                              "ALONE\r\n"
                                              "BLANKS   \r\n"
                                              "NOVALUE   /only a comment\r\n"
                                              "DUP first\r\n"
                                              "DUP second\r\n"
                                              "\tTABS\t\tvalue with tabs\t \r\n"
                                              "25 A hint text\r\n"
                                              "WAR_MSG_TITLE Gerät öffnen – “𝄞”\r\n"
                                              "LAST end\r\n"));
    // Blanks around a value are dropped and a slash ends it, so "left/right" gives "left", while a
    // slash inside a key is kept. A line without a value gives no entry, and keys match only in
    // full and in the same case.
    struct Case {
        const wchar_t* key;
        std::optional<std::wstring> value;
    } cases[] = {
        {L"DLG_1", L"Open device"},
        {L"DLG_2", L"Save device"},
        {L"DLG_3", L"Close"},
        {L"DLG_4", L"left"},
        {L"DLG_5", std::nullopt},
        {L"//DLG_5", std::nullopt},
        {L"DLG_6", std::nullopt},
        {L"//DLG_6", std::nullopt},
        {L"A/B", L"slash in the key"},
        {L"A", std::nullopt},
        {L"ALONE", std::nullopt},
        {L"BLANKS", std::nullopt},
        {L"NOVALUE", std::nullopt},
        {L"DUP", L"first"},
        {L"TABS", L"value with tabs"},
        {L"25", L"A hint text"},
        {L"WAR_MSG_TITLE", Units(u"Gerät öffnen – “𝄞”")},
        {L"LAST", L"end"},
        {L"dlg_1", std::nullopt},
        {L"DLG_", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Find(table, c.key), c.value) << testing::PrintToString(std::wstring(c.key));
    // The supplementary character is two units, as on the handheld.
    EXPECT_EQ(Find(table, L"WAR_MSG_TITLE")->size(), 19u);
    // Ten different keys have a value, and the second DUP line is counted as well: duplicates stay
    // in the table, and Lookup gives the first.
    EXPECT_EQ(table.GetCount(), 11u);
}

TEST_F(LanguageTable, LastLineWithoutLineEnd) {
    // Without a line end, a value needs at least three units before the end of the file: "abc" is
    // kept, "ab" is lost. Trailing blanks count as units here but are still trimmed from the
    // value.
    struct Case {
        const char* text;
        std::optional<std::wstring> value;
    } cases[] = {
        {"A 1\r\nKEY abc", L"abc"},
        {"A 1\r\nKEY value  ", L"value"},
        {"A 1\r\nKEY ab", std::nullopt}, // the value starts within the last two units
        {"A 1\r\nKEY a", std::nullopt},
        {"A 1\r\nKEY abc\r\n", L"abc"},
        {"KEY abc", L"abc"},
    };
    // The cases share one table, so the order checks something too: "ab" expects no KEY although
    // the case before it loaded one.
    for (const Case& c : cases) {
        CLanguageTable& table = Load(LanguageFile(c.text));
        EXPECT_EQ(Find(table, L"KEY"), c.value) << c.text;
    }
}

TEST_F(LanguageTable, RejectedFilesGiveAnEmptyTable) {
    std::string good = LanguageFile("KEY value\r\n");
    // Each case spoils one thing. The big-endian case swaps only the mark and leaves the text
    // little-endian, so the mark alone decides. The case with a zero third byte gives its length
    // of 5, because the zeros inside the literal would otherwise end the string early; substr(4)
    // then skips the good mark and the first unit.
    struct Case {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"no mark", Utf16("KEY value\r\n")},
        {"big-endian mark", "\xFE\xFF" + good.substr(2)},
        {"third byte 0", std::string("\xFF\xFE\0K\0", 5) + good.substr(4)},
        {"mark only", "\xFF\xFE"},
        {"one byte", "\xFF"},
        {"empty", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CLanguageTable& table = Load(c.bytes);
        EXPECT_EQ(table.GetCount(), 0u);
        EXPECT_STREQ(table.Lookup(L"KEY", L"English"), L"English");
    }
}

TEST_F(LanguageTable, LookupFallsBackToTheDefault) {
    // A file that is not there leaves the table empty, and Lookup still answers with the caller's
    // text. A null key gets the default too, with or without entries.
    CLanguageTable& empty = CLanguageTable::GetInstance();
    empty.Load(L"\\Program Files\\ZirkRemote\\missing.lng");
    EXPECT_STREQ(empty.Lookup(L"KEY", L"English"), L"English");
    EXPECT_STREQ(empty.Lookup(nullptr, L"English"), L"English");

    CLanguageTable& table = Load(LanguageFile("KEY Deutsch\r\n"));
    EXPECT_STREQ(table.Lookup(L"KEY", L"English"), L"Deutsch");
    EXPECT_STREQ(table.Lookup(nullptr, L"English"), L"English");
    EXPECT_STREQ(table.Lookup(L"OTHER", L"English"), L"English");
}

TEST_F(LanguageTable, LoadReplacesAndReleaseForgets) {
    Load(LanguageFile("OLD one\r\n"));
    // Loads into the instance that already holds OLD, so finding OLD afterwards would mean that
    // Load adds to the table and does not replace it.
    CLanguageTable& table = Load(LanguageFile("NEW two\r\n"));
    EXPECT_EQ(Find(table, L"OLD"), std::nullopt);
    EXPECT_EQ(Find(table, L"NEW"), L"two");
    CLanguageTable::ReleaseInstance();
    // The instance is fetched anew after the release and has to start without entries.
    EXPECT_EQ(CLanguageTable::GetInstance().GetCount(), 0u);
}

// Exactly sized buffers: a file shorter than its header must not be read past its end (the
// sanitizer build sees any overread).
TEST(LanguageParser, ShortInputsAreRefusedWithoutReadingPastThem) {
    // At size 4 the mark and one whole unit are present, but a key without a value still gives no
    // entry.
    for (size_t size = 0; size <= 4; ++size) {
        std::vector<BYTE> bytes = {0xFF, 0xFE, 'K', 0};
        bytes.resize(size);
        EXPECT_TRUE(ParseLanguageFile(bytes.data(), bytes.size()).empty()) << size;
    }
    // The pointer is null while the length is not, so a check of the length alone would not be
    // enough.
    EXPECT_TRUE(ParseLanguageFile(nullptr, 10).empty());
    // An odd byte at the end is not a unit.
    std::vector<BYTE> odd = {0xFF, 0xFE, 'K', 0, ' ', 0, 'v', 0, 'a', 0, 'l', 0, 'u', 0, 'e'};
    // Fifteen bytes: the mark, six whole units and a lone "e". The value starts four units before
    // the end, so the rule for short last values does not drop it.
    auto entries = ParseLanguageFile(odd.data(), odd.size());
    // Stops the test here if the count is wrong, as the next line indexes the first entry.
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].value, L"valu");
}

} // namespace
} // namespace app_test
