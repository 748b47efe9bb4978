/*
 * Checks how read_settled_file tells a finished file from one still being written. Two tests
 * append from a second thread while the main thread reads; the last uses complete files around the
 * length limit. The tests share one path name, and each writer is joined before the file is
 * removed.
 */
#include "platform/hardware/settled_file.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <fstream>
#include <thread>

namespace handheld::infrared {
namespace {

using namespace std::chrono_literals;

// A writer's pauses are a few milliseconds, the quiet time a second: only a writer stalled for
// two hundred times its pause could be taken as done.
constexpr FileSettling kSettling{1000ms, 10s};

class SettledFileTest : public ::testing::Test {
  protected:
    void TearDown() override { std::filesystem::remove(path_); }
    // The temporary stream closes at the end of the statement, so each piece is in the file before
    // the writer's next pause.
    void Append(const std::string& text) const { std::ofstream(path_, std::ios::app) << text; }

    const std::filesystem::path path_ =
        std::filesystem::temp_directory_path() / ("settled-" + std::to_string(::getpid()) + ".txt");
};

TEST_F(SettledFileTest, AFileStillBeingWrittenIsReadWholeOnceItStops) {
    std::string whole;
    for (int i = 0; i < 60; ++i)
        whole += "pulse " + std::to_string(500 + i) + "\nspace 560\n";
    std::ofstream(path_, std::ios::trunc) << whole.substr(0, 7);
    std::thread writer([this, &whole] {
        // 1200 bytes in steps of 7 make 171 appends, at least 855 ms in all, and most stop inside
        // a 10-byte line.
        for (size_t at = 7; at < whole.size(); at += 7) {
            std::this_thread::sleep_for(5ms);
            Append(whole.substr(at, 7));
        }
    });
    SettledFile file = read_settled_file(path_, 1 << 20, kSettling);
    writer.join();
    EXPECT_EQ(file.outcome, SettledFile::Outcome::read);
    EXPECT_EQ(file.text, whole);
}

TEST_F(SettledFileTest, AFileThatNeverStopsChangingIsRefusedAtTheLimit) {
    std::ofstream(path_, std::ios::trunc) << "pulse 9000\n";
    std::atomic<bool> stop{false};
    std::thread writer([this, &stop] {
        while (!stop) {
            std::this_thread::sleep_for(5ms);
            Append("space 560\n");
        }
    });
    SettledFile file = read_settled_file(path_, 1 << 20, FileSettling{1000ms, 1500ms});
    // Must come before the join, which would otherwise wait forever.
    stop = true;
    writer.join();
    EXPECT_EQ(file.outcome, SettledFile::Outcome::unsettled);
    EXPECT_EQ(file.text, "");
}

TEST_F(SettledFileTest, AFileTooLongIsRefusedUnread) {
    std::ofstream(path_, std::ios::trunc) << std::string(101, 'x');
    EXPECT_EQ(read_settled_file(path_, 100, FileSettling{10ms, 1s}).outcome,
              SettledFile::Outcome::too_long);
    // A length exactly at the limit is still read: 100 passes, 101 does not.
    std::ofstream(path_, std::ios::trunc) << std::string(100, 'x');
    EXPECT_EQ(read_settled_file(path_, 100, FileSettling{10ms, 1s}).text, std::string(100, 'x'));
}

} // namespace
} // namespace handheld::infrared
