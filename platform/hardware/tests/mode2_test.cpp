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
