/*
 * Drives the log through its registry switch and reads back the file it leaves. The tests set the
 * Log value and then use log_stream, which follows the change, and they compare the file after
 * iconv has turned it into UTF-8. The fixture switches the log off before and after a test, so no
 * test starts with a log left on by another.
 */
#include <gtest/gtest.h>

#include <thread>

#include "platform/kernel/registry.h"
#include "platform/testing/temp_device.h"
#include "toolkit/base/log/gluck.h"
#include "toolkit/base/log/log_stream.h"
#include "toolkit/base/registry/registry_helpers.h"
#include "toolkit/base/tests/test_support.h"

namespace {

using handheld::testing::TempDevice;

// The program's full path with .txt appended, the same text that %app_full_name%.txt expands to.
constexpr const wchar_t* log_file = L"\\Program Files\\ZirkRemote\\ZirkRemote.exe.txt";

void set_log(DWORD value) {
    // A failed assertion leaves only this helper; the calling test goes on.
    ASSERT_TRUE(registry_set_dword(L"HKEY_CURRENT_USER\\Software\\Zirk", L"Log", value));
}

// The log file as text, decoded by iconv from UTF-16 (the mark tells the order).
std::string decoded(const TempDevice& device) {
    auto result =
        toolkit_test::run("iconv -f UTF-16 -t UTF-8 " +
                          toolkit_test::shell_quoted(device.host_path(log_file).string()));
    EXPECT_EQ(result.status, 0) << result.output;
    return result.output;
}

class Log : public testing::Test {
  protected:
    void SetUp() override {
        // Puts the program's folder on the device before the log needs it.
        device_.write_file(L"\\Program Files\\ZirkRemote\\keep", "");
        set_log(0);
        log_stream(); // the log follows this fixture's registry from here on
    }
    void TearDown() override {
        // The log is switched off while device_ still exists, since members are destroyed only
        // after TearDown returns.
        set_log(0);
        log_stream();
    }
    TempDevice device_;
};

TEST_F(Log, NothingIsWrittenOrCreatedWhileLogIsZeroOrAbsent) {
    log_stream() << "hidden\n";
    EXPECT_FALSE(device_.exists(log_file));
    ASSERT_TRUE(registry_delete_value(L"HKEY_CURRENT_USER\\Software\\Zirk", L"Log"));
    log_stream() << "hidden\n";
    EXPECT_FALSE(device_.exists(log_file));
}

TEST_F(Log, LinesAreUtf16AfterAMarkAndEachSwitchOnStartsAfresh) {
    set_log(1);
    log_stream() << "number " << 42 << L" wide \u041F" << " point " << Point{3, -4} << " " << 1.5
                 << "\n";
    std::string raw = device_.read_file(log_file);
    ASSERT_GE(raw.size(), 2u);
    // FF FE is the mark of little-endian UTF-16. It is checked on the raw bytes because iconv
    // removes it.
    EXPECT_EQ(raw.substr(0, 2), "\xFF\xFE");
    EXPECT_EQ(decoded(device_), "number 42 wide П point 3 -4 1.500000\n");

    set_log(0);
    log_stream() << "dropped\n";
    set_log(1);
    log_stream() << "again\n";
    // The first line is gone too: switching on again replaces the file instead of appending.
    EXPECT_EQ(decoded(device_), "again\n");
}

TEST_F(Log, SwitchingWhileOtherThreadsWriteLosesNoStreamInUse) {
    std::atomic<bool> stop{false};
    std::vector<std::thread> writers;
    for (int t = 0; t < 3; ++t) {
        writers.emplace_back([&stop] {
            while (!stop) {
                // The stream is fetched anew for each line, so the switches below can fall before,
                // during or after a write.
                log_stream() << "line\n";
            }
        });
    }
    for (int i = 0; i < 50; ++i) {
        set_log(i % 2);
    }
    stop = true;
    for (auto& writer : writers) {
        writer.join();
    }
    // The loop ends at i = 49 with the log on. Going off and on again after the joins starts an
    // empty file, so "end" must be its first line.
    set_log(0);
    log_stream();
    set_log(1);
    log_stream() << "end\n";
    EXPECT_EQ(decoded(device_).substr(0, 4), "end\n");
}

TEST_F(Log, InsertersIntoStrings) {
    std::wstring wide;
    wide << L"a" << std::wstring(L"b") << std::string("c") << "d" << 5 << Point{1, 2};
    EXPECT_EQ(wide, L"abcd51 2");
    std::string narrow_text;
    narrow_text << std::wstring(L"\u00E9") << L"x" << -3 << "y";
    // U+00E9 becomes the single byte E9, not the two bytes of UTF-8.
    EXPECT_EQ(narrow_text, "\xE9x-3y");
}

TEST_F(Log, GluckLogsShowsABoxAndEndsTheProcessWithAFailureCode) {
    set_log(1);
    // The statement runs in a child process, so the test survives its end and can read the file it
    // left.
    EXPECT_EXIT({ gluck(L"the place", L"what broke"); }, testing::ExitedWithCode(gluck_exit_code),
                "");
    EXPECT_EQ(decoded(device_), "Gluck: what broke @ the place\n");
}

} // namespace
