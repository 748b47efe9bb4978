/*
 * Checks the conversion between lists of signed durations and mode2 text, where a positive entry
 * is a pulse and a negative one a space. The strict parse takes or refuses a whole text, while
 * parse_recording also skips a tool's header and explains a refusal through a RecordingFault. Text
 * quoted in such messages follows the rules tested on shown_line, which replaces control
 * characters and cuts long lines. The last test sends entries through format and back through
 * parse. Most cases are rows of a table, so a new input usually needs a row and no new test body.
 */
#include "platform/hardware/mode2.h"

#include <gtest/gtest.h>

namespace handheld::mode2 {
namespace {

// A refusal is nullopt and differs from an empty list: the empty text is accepted and gives no
// entries.
struct ParseCase {
    const char* text;
    std::optional<std::vector<int32_t>> expected;
};

class Mode2Parse : public ::testing::TestWithParam<ParseCase> {};

// Comparing the whole optional covers both outcomes, so a text that is wrongly accepted fails just
// as one with wrong durations does.
TEST_P(Mode2Parse, ReadsEntriesOrRefusesTheText) {
    EXPECT_EQ(parse(GetParam().text), GetParam().expected) << GetParam().text;
}

// A space is stored negated and a timeout counts as a space, so "timeout 100000" gives -100000.
// Durations of 0 vanish without joining their neighbours: "pulse 5, pulse 0, space 7" gives 5 and
// -7. The largest duration is 2147483647, the int32_t maximum; one more is refused, not wrapped.
// Keywords are case-sensitive and need white space and exactly one number after them. A missing
// last line end is accepted here, though parse_recording refuses it after a duration.
INSTANTIATE_TEST_SUITE_P(
    Texts, Mode2Parse,
    ::testing::Values(ParseCase{"", std::vector<int32_t>{}},
                      ParseCase{"pulse 9000\nspace 4500\npulse 560\n",
                                std::vector<int32_t>{9000, -4500, 560}},
                      ParseCase{"pulse 9000\r\nspace 4500", std::vector<int32_t>{9000, -4500}},
                      ParseCase{"# captured\n\n  pulse\t12  \ntimeout 100000\n",
                                std::vector<int32_t>{12, -100000}},
                      ParseCase{"space 0\npulse 2147483647\n", std::vector<int32_t>{2147483647}},
                      ParseCase{"pulse 5\npulse 0\nspace 7\n", std::vector<int32_t>{5, -7}},
                      ParseCase{"pulse 2147483648\n", std::nullopt},
                      ParseCase{"pulse -5\n", std::nullopt}, ParseCase{"pulse\n", std::nullopt},
                      ParseCase{"pulse 12 13\n", std::nullopt},
                      ParseCase{"Pulse 12\n", std::nullopt}, ParseCase{"pulse12\n", std::nullopt},
                      ParseCase{"pulse 99999999999999999999\n", std::nullopt},
                      ParseCase{"mark 560\n", std::nullopt}));

// An empty entry list can mark a refusal because a recording without a pulse is itself refused, so
// no accepted row needs one. In refused rows the skipped count is not compared.
struct RecordingCase {
    const char* text;
    std::vector<int32_t> entries; // empty: refused
    size_t skipped;
    const char* said; // the first skipped line, or what the refusal says
};

// Has its own fixture class because its parameter type differs from that of the strict reader's
// cases.
class Mode2Recording : public ::testing::TestWithParam<RecordingCase> {};

// A capture tool's header lines before the first duration are skipped and counted; past the
// first duration a stray line refuses the text, and the refusal names it with its number.
TEST_P(Mode2Recording, SkipsAHeaderAndNamesTheLineItRefuses) {
    const RecordingCase& c = GetParam();
    RecordingFault fault;
    auto recording = parse_recording(c.text, &fault);
    if (c.entries.empty()) {
        EXPECT_FALSE(recording) << c.text;
        EXPECT_EQ(fault.text, c.said) << c.text;
        // The cut flag must be set for a missing last line end and stay clear for the other
        // refusals, so the row's own message decides which value is expected.
        EXPECT_EQ(fault.cut, std::string_view(c.said).starts_with("its last line")) << c.text;
        return;
    }
    // Stops the test on a refusal, since the lines below dereference the optional.
    ASSERT_TRUE(recording) << c.text << ": " << fault.text;
    EXPECT_EQ(recording->entries, c.entries);
    EXPECT_EQ(recording->skipped_lines, c.skipped);
    EXPECT_EQ(recording->first_skipped, c.said);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, Mode2Recording,
    ::testing::Values(
        RecordingCase{"pulse 9000\nspace 4500\n", {9000, -4500}, 0, ""},
        RecordingCase{"Using driver default on device /dev/lirc0\npulse 9000\nspace 4500\n",
                      {9000, -4500},
                      1,
                      "Using driver default on device /dev/lirc0"},
        RecordingCase{"# made by hand\n\nTrying device: /dev/lirc0\ntimeout 120000\n"
                      "space 16777215\npulse 889\ntimeout 30000\n",
                      {889, -30000},
                      2,
                      "Trying device: /dev/lirc0"},
        RecordingCase{"header\x1b[2J\tbell\x07\npulse 5\n", {5}, 1, "header?[2J?bell?"},
        // An editor's byte-order mark is no part of the first line.
        RecordingCase{"\xEF\xBB\xBFpulse 9000\nspace 4500\npulse 560\n", {9000, -4500, 560}, 0, ""},
        RecordingCase{
            "\xEF\xBB\xBFUsing driver default\npulse 9000\n", {9000}, 1, "Using driver default"},
        // A last line without its end is where a writer stopped: the recording is cut short.
        RecordingCase{"pulse 9041\nspace 4723\npulse 546\nspace 52",
                      {},
                      0,
                      "its last line (line 4, \"space 52\") has no end of line (end the last line "
                      "with a line break)"},
        RecordingCase{"header\npulse 9041\r\nspace 4723\r\npulse 5",
                      {},
                      0,
                      "its last line (line 4, \"pulse 5\") has no end of line (end the last line "
                      "with a line break)"},
        RecordingCase{"pulse 9041\nspace 4723\n# a comment without its end", {9041, -4723}, 0, ""},
        RecordingCase{"pulse 9041\nspace 4723\n  \t", {9041, -4723}, 0, ""},
        RecordingCase{"pulse 9000\nUsing driver default\n",
                      {},
                      0,
                      "line 2 is neither \"pulse N\" nor \"space N\": \"Using driver default\""},
        RecordingCase{"header\npulse 9000\nspace 4500\n\n# c\nmark 560\n",
                      {},
                      0,
                      "line 6 is neither \"pulse N\" nor \"space N\": \"mark 560\""},
        RecordingCase{"header\npulse nine\n",
                      {},
                      0,
                      "line 2 is neither \"pulse N\" nor \"space N\": \"pulse nine\""},
        RecordingCase{"", {}, 0, "it holds no pulse"},
        RecordingCase{"pulse 0\nspace 0\n", {}, 0, "it holds no pulse"},
        RecordingCase{"space 500\nspace 600\n", {}, 0, "it holds no pulse"},
        RecordingCase{"\nUsing driver default on device /dev/lirc0\ntimeout 1\n",
                      {},
                      0,
                      "it holds no pulse (its first line reads \"Using driver default "
                      "on device /dev/lirc0\")"}));

// The refused line has 200 characters, of which the message keeps 60 and then adds three dots, so
// one long line cannot flood the report.
TEST(Mode2Recording, ShowsALongLineCut) {
    RecordingFault fault;
    std::string line(200, 'x');
    EXPECT_FALSE(parse_recording("pulse 1\n" + line + "\n", &fault));
    EXPECT_EQ(fault.text,
              "line 2 is neither \"pulse N\" nor \"space N\": \"" + std::string(60, 'x') + "...\"");
}

// Holds std::string and not a C string, because one row has a NUL in the middle, which would end a
// C string early.
struct ShownCase {
    std::string line;
    std::string shown;
};

class Mode2ShownLine : public ::testing::TestWithParam<ShownCase> {};

// Outside text reaches a one-line message as text a terminal shows as it is: control characters
// (C0 and C1) and the controls of bidirectional text as '?', bytes that are no UTF-8 as U+FFFD,
// a long line cut after 60 characters, never inside one.
TEST_P(Mode2ShownLine, QuotesOutsideTextAsText) {
    EXPECT_EQ(shown_line(GetParam().line), GetParam().shown);
}

// Several literals are split because a hex escape takes in every hex digit that follows: "\x9B31m"
// in one piece would not be the byte 9B and then "31m". A control counts as one character, so the
// two bytes C2 9B become a single '?'. A lone lead byte at the end of the line, as in "cut \xC3",
// becomes one U+FFFD.
INSTANTIATE_TEST_SUITE_P(
    Lines, Mode2ShownLine,
    ::testing::Values(ShownCase{"Using driver default", "Using driver default"},
                      ShownCase{"bell\x07\x1b[2J\x7f", "bell??[2J?"},
                      ShownCase{"\x89PNG\r\x1a", "\xEF\xBF\xBDPNG??"},
                      ShownCase{"Ger\xC3\xA4t \xF0\x9F\x93\xBA", "Ger\xC3\xA4t \xF0\x9F\x93\xBA"},
                      ShownCase{"cut \xC3", "cut \xEF\xBF\xBD"},
                      ShownCase{"c1 \xC2\x9B"
                                "31m",
                                "c1 ?31m"},
                      ShownCase{std::string("nul\0byte", 8), "nul?byte"},
                      // Embeddings and overrides (U+202A to U+202E), isolates (U+2066 to
                      // U+2069) and the marks; their neighbours U+2029, U+202F, U+2065 and U+206A
                      // are no such control.
                      ShownCase{"a\xE2\x80\xAA"
                                "b\xE2\x80\xAB"
                                "c\xE2\x80\xAC"
                                "d\xE2\x80\xAD"
                                "e\xE2\x80\xAE"
                                "f",
                                "a?b?c?d?e?f"},
                      ShownCase{"pulse \xE2\x80\xAE"
                                "0651\xE2\x80\xAC",
                                "pulse ?0651?"},
                      ShownCase{"\xE2\x81\xA6"
                                "a\xE2\x81\xA7"
                                "b\xE2\x81\xA8"
                                "c\xE2\x81\xA9",
                                "?a?b?c?"},
                      ShownCase{"\xE2\x80\x8E"
                                "l\xE2\x80\x8F"
                                "r\xD8\x9C"
                                "a",
                                "?l?r?a"},
                      ShownCase{"\xE2\x80\xA9"
                                "\xE2\x80\xAF"
                                "\xE2\x81\xA5"
                                "\xE2\x81\xAA",
                                "\xE2\x80\xA9"
                                "\xE2\x80\xAF"
                                "\xE2\x81\xA5"
                                "\xE2\x81\xAA"},
                      ShownCase{[] {
                                    std::string line;
                                    // Each character takes two bytes, so the 70 characters are 140
                                    // bytes. The expected text keeps 60 characters, which are 120
                                    // bytes; a cut counted in bytes would fail here.
                                    for (int i = 0; i < 70; ++i)
                                        line += "\xC3\xA4";
                                    return line;
                                }(),
                                [] {
                                    std::string shown;
                                    for (int i = 0; i < 60; ++i)
                                        shown += "\xC3\xA4";
                                    return shown + "...";
                                }()}));

TEST(Mode2Format, WritesOneLinePerEntryAndParsesBack) {
    // The last entry is the int32_t minimum, spelled as a subtraction because 2147483648 does not
    // fit an int. Its magnitude does not fit int32_t either, so format must not negate it in that
    // type.
    std::vector<int32_t> entries{9000, -4500, 560, -1690, 0, -2147483647 - 1};
    std::string text = format(entries);
    // The 0 entry is neither a pulse nor a space and writes no line.
    EXPECT_EQ(text, "pulse 9000\nspace 4500\npulse 560\nspace 1690\nspace 2147483648\n");
    // The magnitude of the most negative entry is one past what a line may hold.
    entries.pop_back();
    // The 0 entry has no line to come back from, so it has to go before the lists can be equal.
    std::erase(entries, 0);
    EXPECT_EQ(parse(format(entries)), entries);
}

} // namespace
} // namespace handheld::mode2
