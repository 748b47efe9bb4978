/*
 * Checks that a raw command line becomes a record name made of the executable's last path part,
 * the test filter if one is given, and a fixed suffix.
 */
#include "platform/hardware/run_record.h"

#include <gtest/gtest.h>

#include <string>

namespace handheld::hardware {
namespace {

using namespace std::string_literals;

TEST(RunRecordName, NamesTheExecutableAndTheOneTestCTestRuns) {
    struct Case {
        // Arguments are separated by NUL bytes, so the literals below need the s suffix: a plain
        // literal would be cut at the first one.
        std::string command_line;
        std::string name;
    };
    const Case cases[] = {
        {"/b/bin/program_tests\0--gtest_filter=StartUp.Portrait\0--gtest_also_run_disabled_tests"s,
         "program_tests.StartUp.Portrait.mode2"},
        // Parameterised and typed tests carry '/' in their names.
        {"./hardware_tests\0--gtest_filter=Both/Learn.Held/1\0"s,
         "hardware_tests.Both_Learn.Held_1.mode2"},
        {"/usr/bin/zirkremote\0--root\0/tmp/x\0--headless\0"s, "zirkremote.mode2"},
        {"zirkremote"s, "zirkremote.mode2"},
        {"/b/a b*\0--gtest_filter=*\0"s, "a_b_._.mode2"},
        {""s, ".mode2"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(run_record_name(c.command_line), c.name) << c.command_line;
}

} // namespace
} // namespace handheld::hardware
