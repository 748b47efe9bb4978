#include "platform/hardware/mode2.h"

#include <gtest/gtest.h>

namespace handheld::mode2 {
namespace {

struct ParseCase {
    const char* text;
    std::optional<std::vector<int32_t>> expected;
};

class Mode2Parse : public ::testing::TestWithParam<ParseCase> {};

TEST_P(Mode2Parse, ReadsEntriesOrRefusesTheText) {
    EXPECT_EQ(parse(GetParam().text), GetParam().expected) << GetParam().text;
}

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

struct RecordingCase {
    const char* text;
    std::vector<int32_t> entries; // empty: refused
    size_t skipped;
    const char* said; // the first skipped line, or what the refusal says
};

class Mode2Recording : public ::testing::TestWithParam<RecordingCase> {};

// A capture tool's header lines before the first duration are skipped and counted; past the
// first duration a stray line refuses the text, and the refusal names it with its number.
TEST_P(Mode2Recording, SkipsAHeaderAndNamesTheLineItRefuses) {
    const RecordingCase& c = GetParam();
    std::string error;
    auto recording = parse_recording(c.text, &error);
    if (c.entries.empty()) {
        EXPECT_FALSE(recording) << c.text;
        EXPECT_EQ(error, c.said) << c.text;
        return;
    }
    ASSERT_TRUE(recording) << c.text << ": " << error;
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

TEST(Mode2Recording, ShowsALongLineCut) {
    std::string error;
    std::string line(200, 'x');
    EXPECT_FALSE(parse_recording("pulse 1\n" + line, &error));
    EXPECT_EQ(error,
              "line 2 is neither \"pulse N\" nor \"space N\": \"" + std::string(60, 'x') + "...\"");
}

TEST(Mode2Format, WritesOneLinePerEntryAndParsesBack) {
    std::vector<int32_t> entries{9000, -4500, 560, -1690, 0, -2147483647 - 1};
    std::string text = format(entries);
    // The 0 entry is neither a pulse nor a space and writes no line.
    EXPECT_EQ(text, "pulse 9000\nspace 4500\npulse 560\nspace 1690\nspace 2147483648\n");
    // The magnitude of the most negative entry is one past what a line may hold.
    entries.pop_back();
    std::erase(entries, 0);
    EXPECT_EQ(parse(format(entries)), entries);
}

} // namespace
} // namespace handheld::mode2
