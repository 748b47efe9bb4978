// The infrared link's outside faces: the mode2 output file, played signals, clearing.
#include <filesystem>
#include <fstream>
#include <sstream>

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

} // namespace
} // namespace handheld::testing
