// The infrared link's outside faces: the mode2 output file, the learn input file, played
// signals, clearing.
#include <atomic>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "platform/hardware/learn_input.h"
#include "platform/hardware/tests/hardware_fixture.h"

namespace handheld::testing {
namespace {

class InfraredLink : public HardwareTest {
  protected:
    void SetUp() override {
        HardwareTest::SetUp();
        gpio = map(0x40E00000);
        gpio[4] = 0x8000; // GPIO 47 output
    }
    void burst(int pulses) {
        for (int i = 0; i < pulses; ++i) {
            gpio[7] = 0x8000;
            clock::advance_by(12'500);
            gpio[10] = 0x8000;
            clock::advance_by(12'500);
        }
    }
    RegisterPtr gpio;
};

TEST_F(InfraredLink, WritesModeTwoLinesToTheOutputFile) {
    auto path =
        std::filesystem::temp_directory_path() / ("ir-out-" + std::to_string(::getpid()) + ".txt");
    std::filesystem::remove(path);
    infrared::set_output_file(path);
    burst(8);
    clock::advance_by(500'000);
    burst(4);
    clock::advance_by(30'000'000);
    EXPECT_EQ(infrared::emitted_text(), "pulse 200\nspace 500\npulse 100\nspace 30000\n");
    infrared::set_output_file({});

    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(), "pulse 200\nspace 500\npulse 100\nspace 30000\n");
    std::filesystem::remove(path);
}

// A file that cannot be opened is refused with its reason; one whose writes fail later (a full
// disk) says so on stderr, once, and keeps the failure for whoever reports the run.
TEST_F(InfraredLink, AnOutputFileThatCannotBeWrittenIsRefusedOrReported) {
    auto folder = std::filesystem::temp_directory_path();
    std::string reason;
    EXPECT_FALSE(infrared::set_output_file(folder, &reason));
    EXPECT_EQ(reason, "it is a folder");
    reason.clear();
    EXPECT_FALSE(infrared::set_output_file("/proc/self/status/ir.txt", &reason));
    EXPECT_FALSE(reason.empty());
    EXPECT_FALSE(infrared::output_failed());

    if (!std::filesystem::exists("/dev/full"))
        GTEST_SKIP() << "no /dev/full to fill";
    ASSERT_TRUE(infrared::set_output_file("/dev/full"));
    ::testing::internal::CaptureStderr();
    burst(8);
    clock::advance_by(500'000);
    burst(4);
    clock::advance_by(30'000'000);
    infrared::flush();
    std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_TRUE(infrared::output_failed());
    EXPECT_NE(said.find("cannot write the infrared output /dev/full"), std::string::npos) << said;
    EXPECT_EQ(said.find('\n'), said.size() - 1) << "said more than once: " << said;
    // What was sent is still known to the handheld; only the file lost it.
    EXPECT_EQ(infrared::emitted_text(), "pulse 200\nspace 500\npulse 100\nspace 30000\n");
    EXPECT_TRUE(infrared::set_output_file({}));
    EXPECT_FALSE(infrared::output_failed());
}

TEST_F(InfraredLink, ClearForgetsEntriesAndEdges) {
    burst(3);
    infrared::clear_output();
    EXPECT_TRUE(infrared::emitted().empty());
    EXPECT_TRUE(infrared::transmitted_edges().empty());
    burst(2);
    EXPECT_EQ(infrared::emitted(), (std::vector<int32_t>{50}));
}

TEST_F(InfraredLink, PlayedSignalsQueueAndBadTextIsRefused) {
    RegisterPtr gplr1 = gpio + 1;
    EXPECT_FALSE(infrared::play("pulse 100\nbanana\n", 38000, now()));
    EXPECT_FALSE(infrared::play("pulse 100\n", 0, now()));
    EXPECT_TRUE(infrared::play("pulse 100\n", 40000, now() + 1'000'000));
    infrared::play(std::vector<int32_t>{100}, 40000, now() + 2'000'000);
    int falls = 0;
    bool high = true;
    int64_t until = now() + 3'000'000;
    while (now() < until) {
        bool level = *gplr1 & 0x4000;
        falls += high && !level;
        high = level;
    }
    EXPECT_EQ(falls, 8);
}

// Carrier pulses the receiver line shows over the next 3 ms: a listening starts at the first
// poll and hears its input 1 ms later.
int FallsHeard(RegisterPtr gplr1) {
    int falls = 0;
    bool high = true;
    int64_t until = clock::now_ns() + 3'000'000;
    while (clock::now_ns() < until) {
        bool level = *gplr1 & 0x4000;
        falls += high && !level;
        high = level;
    }
    return falls;
}

// The learn input file is read when a listening starts, so that it can be rewritten between two
// learns; a file that cannot be played then is heard as silence and said in one line.
TEST_F(InfraredLink, TheLearnInputFileIsReadAtEachListening) {
    auto path =
        std::filesystem::temp_directory_path() / ("ir-in-" + std::to_string(::getpid()) + ".txt");
    auto write = [&path](const char* text) { std::ofstream(path, std::ios::trunc) << text; };
    RegisterPtr gplr1 = gpio + 1;
    std::filesystem::remove(path);
    infrared::set_learn_input_file(path, 40000);

    struct Listening {
        const char* text; // null: no file
        int falls;
        std::string said; // a part of what stderr says, or "" for nothing
    };
    const Listening listenings[] = {
        {"pulse 100\n", 4, ""},
        {"pulse 200\nspace 100\npulse 100\n", 12, ""},
        {nullptr, 0,
         "ir-in-" + std::to_string(::getpid()) +
             ".txt does not exist: this learn hears "
             "nothing\n"},
        {"Using driver default on device /dev/lirc0\npulse 50\n", 2,
         ": skipped 1 line before the first pulse/space line (\"Using driver default on device "
         "/dev/lirc0\")\n"},
        {"pulse 100\nnot a duration\n", 0,
         " is not pulse/space text: line 2 is neither \"pulse N\" nor \"space N\": \"not a "
         "duration\": this learn hears nothing\n"},
        {"pulse 100\nspace 10", 0,
         " is cut short: its last line (line 2, \"space 10\") has no end of line (end the last "
         "line with a line break): this learn hears nothing\n"},
        {"pulse 100\n", 4, ""},
    };
    for (const Listening& l : listenings) {
        if (l.text)
            write(l.text);
        else
            std::filesystem::remove(path);
        ::testing::internal::CaptureStderr();
        int falls = FallsHeard(gplr1);
        std::string said = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(falls, l.falls) << (l.text ? l.text : "no file");
        if (l.said.empty()) {
            EXPECT_EQ(said, "");
        } else {
            EXPECT_NE(said.find(l.said), std::string::npos) << said;
            EXPECT_EQ(said.find('\n'), said.size() - 1) << "more than one line: " << said;
        }
        // Heard once per listening: polling on hears nothing more, the file is not read again.
        ::testing::internal::CaptureStderr();
        EXPECT_EQ(FallsHeard(gplr1), 0);
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
        infrared::flush(); // the port closes: the next poll is the next listening
    }
    // Entries given in memory take the file's place.
    infrared::set_learn_input({100}, 40000);
    write("pulse 200\n");
    EXPECT_EQ(FallsHeard(gplr1), 4);
    std::filesystem::remove(path);
}

TEST(LearnInput, AFolderOrAnOverlongFileIsRefusedUnread) {
    auto folder = std::filesystem::temp_directory_path();
    EXPECT_EQ(infrared::read_learn_input(folder).problem, "is a folder");
    auto path = folder / ("ir-long-" + std::to_string(::getpid()) + ".txt");
    {
        std::ofstream out(path);
        for (int i = 0; i < 200'000; ++i)
            out << "pulse 560\n";
    }
    auto input = infrared::read_learn_input(path);
    EXPECT_TRUE(input.entries.empty());
    EXPECT_EQ(input.problem, "is too long for a recording (more than 1 MiB)");
    EXPECT_FALSE(input.missing);
    std::filesystem::remove(path);
    input = infrared::read_learn_input(path);
    EXPECT_TRUE(input.missing);
    EXPECT_EQ(input.problem, "does not exist");
}

// A capture left running at the tap: the learn does not wait for it for ever.
TEST(LearnInput, AFileThatKeepsChangingIsRefusedAfterTwoSeconds) {
    auto path = std::filesystem::temp_directory_path() /
                ("ir-growing-" + std::to_string(::getpid()) + ".txt");
    std::ofstream(path, std::ios::trunc) << "pulse 9000\n";
    std::atomic<bool> stop{false};
    std::thread capture([&path, &stop] {
        while (!stop) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            std::ofstream(path, std::ios::app) << "space 560\npulse 560\n";
        }
    });
    auto input = infrared::read_learn_input(path);
    stop = true;
    capture.join();
    EXPECT_TRUE(input.entries.empty());
    EXPECT_EQ(input.problem, "is still being written: it kept changing for 2 seconds");
    std::filesystem::remove(path);
}

} // namespace
} // namespace handheld::testing
