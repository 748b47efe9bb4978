// A whole remote learned in one sitting, as the desktop user does it: the receiver plays one
// recording file, read afresh at each learn, and the user writes the next recording to it between
// two learns. What each button sends is read back by decoders written from the protocols.
#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <thread>

#include "driver/tests/lirc_remote.h"
#include "platform/hardware/infrared.h"
#include "platform/hardware/mode2.h"
#include "tests/nec_decoder.h"
#include "tests/nec_remote.h"
#include "tests/program_fixture.h"
#include "tests/rc5_decoder.h"

namespace program_test {
namespace {

namespace ir = handheld::infrared;

const std::filesystem::path kRc5Remote = "/usr/share/lirc/remotes/generic/RC-5.conf";
const std::filesystem::path kWholeFrameNecRemote = "/usr/share/lirc/remotes/generic/NEC.conf";

using namespace std::chrono_literals;

// The receiver's "1", "2" and "3" in portrait.
constexpr POINT kKeyOne{24, 45}, kKeyTwo{71, 45}, kKeyThree{118, 45};

// What a capture tool prints before the first duration, and the silence it starts with.
constexpr const char* kCaptureHeader =
    "Using driver default on device /dev/lirc0\nspace 16777215\n";

class LearnInOneSitting : public ProgramTest {
  protected:
    void SetUp() override {
        for (const auto& path : {kNecRemote, kRc5Remote, kWholeFrameNecRemote}) {
            if (!std::filesystem::exists(path))
                GTEST_SKIP() << path << " is missing: install lirc-compat-remotes";
        }
        nec_ = *ReadNecRemote();
        rc5_ = *tarvel_test::ReadLircRemote(kRc5Remote);
        // Second start bit 1, toggle 0, address 5.
        rc5_.preData = 0x45;
        wholeFrameNec_ = *tarvel_test::ReadLircRemote(kWholeFrameNecRemote);
        // The program's --ir-input road: the receiver reads this file at each learn.
        ir::set_learn_input_file(recording_, 38000);
        WriteQuietConfiguration({L"Receiver"}, L"Receiver");
        ASSERT_TRUE(Start());
    }
    void TearDown() override { ir::set_learn_input({}, 0); }

    void Record(const std::string& text) { std::ofstream(recording_, std::ios::trunc) << text; }
    static std::string Lines(const std::vector<int32_t>& entries) {
        return handheld::mode2::format(entries);
    }

    // What the button sends on a tap in normal mode.
    std::vector<int32_t> Sent(POINT key) {
        ir::clear_output();
        Tap(key);
        return ir::emitted();
    }

    const std::filesystem::path recording_ =
        device_.root().parent_path() / (device_.root().filename().string() + "-ir.txt");
    tarvel_test::LircRemote nec_, rc5_, wholeFrameNec_;

    ~LearnInOneSitting() override { std::filesystem::remove(recording_); }
};

TEST_F(LearnInOneSitting, ThreeButtonsLearnThreeRecordingsWrittenToOneFile) {
    ChooseFromMenu(L"Learning mode");
    // A single press of a NEC remote's key.
    Record(Lines(tarvel_test::Frame(nec_, NecKeyCode(nec_, "KEY_1"))));
    Tap(kKeyOne);
    // An RC-5 button held for two frames.
    Record(Lines(tarvel_test::HeldButton(rc5_, 0x0C, 1)));
    Tap(kKeyTwo);
    // Another NEC key as the capture tool writes it: its header line first.
    Record(kCaptureHeader + Lines(tarvel_test::Frame(nec_, NecKeyCode(nec_, "KEY_2"))));
    testing::internal::CaptureStderr();
    Tap(kKeyThree);
    std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("skipped 1 line before the first pulse/space line (\"Using driver "
                        "default on device /dev/lirc0\")"),
              std::string::npos)
        << said;
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    ChooseFromMenu(L"Normal mode");

    EXPECT_EQ(DecodeNecFrames(Sent(kKeyOne)), std::vector<uint32_t>{NecExpected(nec_, "KEY_1")});
    auto rc5 = DecodeRc5Frames(Sent(kKeyTwo));
    ASSERT_TRUE(rc5);
    ASSERT_FALSE(rc5->empty());
    for (const Rc5Frame& frame : *rc5)
        EXPECT_EQ(frame, (Rc5Frame{false, 5, 12}));
    auto three = Sent(kKeyThree);
    EXPECT_EQ(DecodeNecFrames(three), std::vector<uint32_t>{NecExpected(nec_, "KEY_2")})
        << handheld::mode2::format(three);
    EXPECT_NE(NecExpected(nec_, "KEY_1"), NecExpected(nec_, "KEY_2"));
    EXPECT_TRUE(Exit());
}

// A learn whose file is missing or no recording hears nothing and says why in one line; the
// button stays without a code, and the next learn hears the file again.
TEST_F(LearnInOneSitting, AFileMissingOrNotDurationsAtALearnIsSaidAndTheNextLearnWorks) {
    ChooseFromMenu(L"Learning mode");
    struct Learn {
        POINT key;
        const char* recording; // null: no file
        const char* said;
    } learns[] = {
        {kKeyOne, nullptr, "-ir.txt does not exist: this learn hears nothing"},
        {kKeyTwo, "pulse 9000\nspace 4500\nnot infrared at all\n",
         "-ir.txt is not pulse/space text: line 3 is neither \"pulse N\" nor \"space N\": \"not "
         "infrared at all\": this learn hears nothing"},
    };
    for (const Learn& learn : learns) {
        SCOPED_TRACE(learn.said);
        if (learn.recording)
            Record(learn.recording);
        else
            std::filesystem::remove(recording_);
        testing::internal::CaptureStderr();
        Tap(learn.key);
        std::string said = testing::internal::GetCapturedStderr();
        EXPECT_NE(said.find(learn.said), std::string::npos) << said;
        EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
        ASSERT_TRUE(driver_.program_running());
    }
    Record(Lines(tarvel_test::Frame(nec_, NecKeyCode(nec_, "KEY_3"))));
    Tap(kKeyThree);
    ChooseFromMenu(L"Normal mode");

    // Sending reads no file: nothing more is said.
    std::filesystem::remove(recording_);
    testing::internal::CaptureStderr();
    EXPECT_TRUE(Sent(kKeyOne).empty()) << "a learn that heard nothing left a code";
    EXPECT_TRUE(Sent(kKeyTwo).empty()) << "a learn that heard nothing left a code";
    EXPECT_EQ(DecodeNecFrames(Sent(kKeyThree)), std::vector<uint32_t>{NecExpected(nec_, "KEY_3")});
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_TRUE(Exit());
}

// The text as a capture tool writing to a file puts it there: its header and first entries, then
// blocks of about `size` bytes as its buffer fills, each cut anywhere in a line. None ends on a
// line's end, where a recording still being written would look whole.
std::vector<std::string> Blocks(const std::string& text, size_t first, size_t size) {
    std::vector<std::string> blocks;
    for (size_t at = 0; at < text.size();) {
        size_t end = std::min(text.size(), at + (blocks.empty() ? first : size));
        if (end < text.size() && text[end - 1] == '\n')
            ++end;
        blocks.push_back(text.substr(at, end - at));
        at = end;
    }
    return blocks;
}

// A capture tool still writing at the tap: the learn hears the recording once the file has
// stopped changing, whole; one whose writing stopped inside a line is refused in one line. A
// part of it is never learned.
TEST_F(LearnInOneSitting, ARecordingStillBeingWrittenIsLearnedWholeOrRefusedInOneLine) {
    ChooseFromMenu(L"Learning mode");
    const std::string recording =
        kCaptureHeader + Lines(tarvel_test::Frame(nec_, NecKeyCode(nec_, "KEY_4")));
    // The first block ends inside the sixth duration.
    const std::vector<std::string> blocks = Blocks(recording, std::strlen(kCaptureHeader) + 56, 32);
    ASSERT_GE(blocks.size(), 20u);
    // The tool has started: the file is rewritten from its start, its first block is there.
    Record(blocks.front());
    std::thread writer([this, &blocks] {
        for (size_t i = 1; i < blocks.size(); ++i) {
            std::this_thread::sleep_for(50ms);
            std::ofstream(recording_, std::ios::app) << blocks[i];
        }
    });
    testing::internal::CaptureStderr();
    Tap(kKeyOne);
    std::string said = testing::internal::GetCapturedStderr();
    writer.join();
    ChooseFromMenu(L"Normal mode");

    std::vector<int32_t> sent = Sent(kKeyOne);
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    if (sent.empty()) {
        bool cut = said.find("-ir.txt is cut short: its last line") != std::string::npos;
        bool unsettled = said.find("-ir.txt is still being written") != std::string::npos;
        EXPECT_TRUE(cut || unsettled) << said;
        EXPECT_NE(said.find(": this learn hears nothing"), std::string::npos) << said;
    } else {
        EXPECT_NE(said.find("skipped 1 line before the first pulse/space line"), std::string::npos)
            << said;
        EXPECT_EQ(DecodeNecFrames(sent), std::vector<uint32_t>{NecExpected(nec_, "KEY_4")})
            << handheld::mode2::format(sent);
    }
    EXPECT_TRUE(Exit());
}

// An editor's byte-order mark before the first line is no header line: the recording is learned
// whole, its first mark with it, and nothing is said.
TEST_F(LearnInOneSitting, ARecordingThatStartsWithAByteOrderMarkIsLearnedWhole) {
    ChooseFromMenu(L"Learning mode");
    Record("\xEF\xBB\xBF" + Lines(tarvel_test::Frame(nec_, NecKeyCode(nec_, "KEY_5"))));
    testing::internal::CaptureStderr();
    Tap(kKeyOne);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    ChooseFromMenu(L"Normal mode");

    auto sent = Sent(kKeyOne);
    EXPECT_EQ(DecodeNecFrames(sent), std::vector<uint32_t>{NecExpected(nec_, "KEY_5")})
        << handheld::mode2::format(sent);
    EXPECT_TRUE(Exit());
}

// The space before each NEC header mark after the first, in microseconds (0 when a mark comes
// right before it).
std::vector<int32_t> SpacesBeforeFrames(const std::vector<int32_t>& sent) {
    std::vector<int32_t> spaces;
    for (size_t i = 1; i < sent.size(); ++i) {
        if (sent[i] > 8000)
            spaces.push_back(sent[i - 1] < 0 ? -sent[i - 1] : 0);
    }
    return spaces;
}

// A held button sends its code again and again, each right after the last: a code learned from
// one frame ends on its last mark, so its frames follow without a gap; one learned from a button
// held for two frames keeps the remote's gap after each frame.
TEST_F(LearnInOneSitting, AHeldButtonRepeatsWithTheGapItWasLearnedWith) {
    const uint64_t key = 0x10EF;
    std::vector<int32_t> frame = tarvel_test::Frame(wholeFrameNec_, key);
    const int32_t gap = -tarvel_test::GapAfter(wholeFrameNec_, frame);
    ChooseFromMenu(L"Learning mode");
    Record(Lines(frame));
    Tap(kKeyOne);
    Record(Lines(tarvel_test::HeldButton(wholeFrameNec_, key, 1)));
    Tap(kKeyTwo);
    ChooseFromMenu(L"Normal mode");

    auto held = [this](POINT at) {
        ir::clear_output();
        driver_.hold_stylus(at.x, at.y, 600);
        driver_.run_until_idle(std::chrono::seconds(120));
        return ir::emitted();
    };
    // A busy host may pause between two sends; frames that follow without a gap show anyway.
    auto once = SpacesBeforeFrames(held(kKeyOne));
    ASSERT_FALSE(once.empty()) << "held for 600 ms, one frame was sent";
    EXPECT_LT(*std::min_element(once.begin(), once.end()), 5000)
        << "frames learned alone are sent with a gap";

    std::vector<int32_t> twice = held(kKeyTwo);
    auto frames = DecodeNecFrames(twice);
    ASSERT_TRUE(frames);
    EXPECT_GE(frames->size(), 2u);
    for (uint32_t sent : *frames)
        EXPECT_EQ(sent, static_cast<uint32_t>(wholeFrameNec_.preData << 16 | key));
    for (int32_t space : SpacesBeforeFrames(twice))
        EXPECT_GE(space, gap * 9 / 10) << "a frame follows the last without the remote's gap";
    EXPECT_TRUE(Exit());
}

} // namespace
} // namespace program_test
