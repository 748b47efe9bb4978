// The repeat analysis against real protocol timings: remote definitions shipped by Debian's
// remote-definition package (lirc-compat-remotes), expanded into what a held button sends.
#include <cctype>
#include <filesystem>

#include "driver/src/repeat_analysis.h"
#include "driver/tests/backend_helpers.h"
#include "driver/tests/lirc_remote.h"

namespace tarvel_test {
namespace {

const std::filesystem::path kRemotes = "/usr/share/lirc/remotes";

struct Protocol {
    const char* file;
    bool repeatCode; // a short repeat code follows the frame, instead of the frame again
};

std::vector<int32_t> Concat(std::vector<int32_t> a, const std::vector<int32_t>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

class RealProtocol : public DriverTest, public ::testing::WithParamInterface<Protocol> {
  protected:
    void SetUp() override {
        auto path = kRemotes / GetParam().file;
        if (!std::filesystem::exists(path))
            GTEST_SKIP() << path << " is missing: install lirc-compat-remotes";
        auto remote = ReadLircRemote(path);
        ASSERT_TRUE(remote) << path;
        remote_ = *remote;
        // The generic definitions carry timings only; any code then serves.
        code_ = remote_.codes.empty() ? 0x95 : remote_.codes.front().second;
        frame_ = Frame(remote_, code_);
        frameGap_ = GapAfter(remote_, frame_);
        repeat_ = RepeatFrame(remote_, code_);
        repeatGap_ = GapAfter(remote_, repeat_);
    }
    LircRemote remote_;
    uint64_t code_ = 0;
    std::vector<int32_t> frame_, repeat_;
    int32_t frameGap_ = 0, repeatGap_ = 0;
};

TEST_P(RealProtocol, AnalysisFindsTheFrameAndItsRepeat) {
    IrCodeBuffer code = Code(26, HeldButton(remote_, code_, 4));
    AnalyseRepeats(&code);
    int frame = static_cast<int>(frame_.size());
    if (!GetParam().repeatCode) {
        // One frame and its gap, repeated whole.
        EXPECT_EQ(code.repeatStart, 0);
        EXPECT_EQ(Entries(code), Concat(frame_, {frameGap_}));
        return;
    }
    // The longest gap follows the repeat code: the frame, its gap, the repeat code and its gap
    // go out once, then the repeat code and its gap again and again.
    int repeat = static_cast<int>(repeat_.size());
    EXPECT_EQ(code.repeatStart, frame + 1 + repeat + 1);
    EXPECT_EQ(Entries(code, 0, frame), frame_);
    EXPECT_EQ(Entries(code, code.repeatStart), Concat(repeat_, {repeatGap_}));
}

TEST_P(RealProtocol, LearnedThroughThePxaReceiver) {
    auto driver = CreateDriver(kPxaProcessor);
    auto signal = HeldButton(remote_, code_, 3);
    handheld::infrared::play(signal, static_cast<uint32_t>(remote_.frequency),
                             handheld::clock::now_ns() + 100'000'000);
    IrCodeBuffer code{};
    driver->Learn(&code, true);
    ASSERT_GT(code.count, 0);
    EXPECT_EQ(code.period, static_cast<int>(1'000'000 / remote_.frequency));
    int frame = static_cast<int>(frame_.size());
    if (GetParam().repeatCode) {
        int repeat = static_cast<int>(repeat_.size());
        EXPECT_EQ(code.repeatStart, frame + 1 + repeat + 1);
        EXPECT_EQ(code.count, code.repeatStart + repeat + 1);
    } else {
        EXPECT_EQ(code.repeatStart, 0);
        EXPECT_EQ(code.count, frame + 1);
    }
    ExpectCapturedClose(Entries(code), signal, 60, true);
}

TEST_P(RealProtocol, LearnedThroughTheS3C24xxReceiver) {
    auto driver = CreateDriver(kS3C24xxProcessor);
    auto signal = HeldButton(remote_, code_, 3);
    handheld::infrared::play(signal, static_cast<uint32_t>(remote_.frequency),
                             handheld::clock::now_ns() + 100'000'000);
    int frame = static_cast<int>(frame_.size());
    IrCodeBuffer code{};
    // Silence of about 64.9 ms ends a capture on this processor.
    constexpr int32_t kSilence = 64'880;
    if (-frameGap_ > kSilence) {
        // Only the first frame is caught.
        driver->Learn(&code, false);
        EXPECT_EQ(code.count, frame);
        ExpectCapturedClose(Entries(code), signal, 60, true);
        return;
    }
    driver->Learn(&code, true);
    if (GetParam().repeatCode && -repeatGap_ > kSilence) {
        // The frame, its gap and the first repeat code, which then repeats.
        EXPECT_EQ(code.repeatStart, frame + 1);
        EXPECT_EQ(code.count, frame + 1 + static_cast<int>(repeat_.size()));
    } else {
        // The first mark lacks the nine synchronisation cycles; when that puts it more than
        // 20 % off, the frames do not agree and the first frame goes out once before the
        // second repeats.
        EXPECT_TRUE((code.repeatStart == 0 && code.count == frame + 1) ||
                    (code.repeatStart == frame + 1 && code.count == 2 * (frame + 1)))
            << code.repeatStart << " " << code.count;
    }
    ExpectCapturedClose(Entries(code), signal, 60, true);
}

INSTANTIATE_TEST_SUITE_P(Definitions, RealProtocol,
                         ::testing::Values(Protocol{"leadtek/lircd.conf.RM-0010", true},
                                           Protocol{"packard_bell/lircd.conf.packard_bell", true},
                                           Protocol{"hauppauge/lircd.conf.hauppauge", false},
                                           Protocol{"generic/SONY12.conf", false}),
                         // Named after the definition file, so test names stay the same per run.
                         [](const ::testing::TestParamInfo<Protocol>& info) {
                             std::string name;
                             for (const char* c = info.param.file; *c && *c != '/'; ++c)
                                 name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
                             return name;
                         });

} // namespace
} // namespace tarvel_test
