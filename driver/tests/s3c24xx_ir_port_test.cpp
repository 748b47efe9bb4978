// The S3C24xx back end on the simulated processor: carrier and timer arithmetic, capture, and
// register care.
#include "driver/tests/backend_helpers.h"

namespace tarvel_test {
namespace {

namespace hw = handheld::hardware;
namespace ir = handheld::infrared;

constexpr DWORD kGphcon = 0x56000070, kGphup = 0x56000078;
constexpr DWORD kTcfg0 = 0x51000000, kTcfg1 = 0x51000004, kTcon = 0x51000008;
constexpr DWORD kTcntb3 = 0x51000030;

class S3C24xxBackEnd : public DriverTest {
  protected:
    void SetUp() override {
        // Registers as other software left them before the driver starts.
        hw::poke(kGphcon, 0x0016FAAA);
        hw::poke(kTcfg0, 0x00000F0F);
        hw::poke(kTcfg1, 0x00003111);
        hw::poke(kTcon, 0x00000009);
        hw::poke(kTcntb3, 0x1234);
        driver = CreateDriver(kS3C24xxProcessor);
    }
    std::unique_ptr<Tarvel> driver;
};

TEST_F(S3C24xxBackEnd, MarkOf560AtPeriod26Is22CyclesOf433TicksAndSpaceIs1010Ticks) {
    IrCodeBuffer code = Code(26, {560, -1000});
    hw::trace_writes(true);
    driver->Send(&code, Tarvel::SingleSending);
    EXPECT_EQ(ir::carrier_cycles(), 22u);
    auto edges = ir::transmitted_edges();
    ASSERT_EQ(edges.size(), 44u);
    for (size_t i = 1; i < edges.size(); ++i)
        ASSERT_EQ(edges[i].ns - edges[i - 1].ns, 433 * 30) << "edge " << i;
    auto loads = WritesTo(kTcntb3);
    ASSERT_EQ(loads.size(), 44u + 1 + 1); // each half period, the space, the restore
    EXPECT_EQ(loads.front(), 433u);
    EXPECT_EQ(loads[44], 1010u);
    EXPECT_EQ(ir::emitted(), (std::vector<int32_t>{572, -1000}));
}

TEST_F(S3C24xxBackEnd, SpaceOf100msIsTimedInSeveralRuns) {
    IrCodeBuffer code = Code(26, {560, -100000, 560, -100000});
    hw::trace_writes(true);
    driver->Send(&code, Tarvel::SingleSending);
    EXPECT_EQ(ir::emitted(), (std::vector<int32_t>{572, -100000, 572, -100000}));
    auto loads = WritesTo(kTcntb3);
    EXPECT_EQ(std::count(loads.begin(), loads.end(), 65535u), 2);
    EXPECT_EQ(std::count(loads.begin(), loads.end(), 101010u - 65535u), 2);
}

TEST_F(S3C24xxBackEnd, ZeroEmitsNothingAndSpacesStaySpaces) {
    IrCodeBuffer code = Code(26, {0, -300, 52, 0, 52, -300, -300, 26});
    driver->Send(&code, Tarvel::SingleSending);
    // The leading space shows only as the time before the first burst. Two marks of 52 us with
    // a zero between them are one burst of 4 cycles; two spaces in a row one longer space.
    auto out = ir::emitted();
    ASSERT_EQ(out.size(), 3u);
    EXPECT_EQ(out[0], 104);
    EXPECT_EQ(out[1], -600);
    EXPECT_EQ(out[2], 26);
    EXPECT_EQ(ir::carrier_cycles(), 5u);
}

TEST_F(S3C24xxBackEnd, RepeatsFromRepeatStart) {
    IrCodeBuffer code = Code(26, {2600, -5000, 520, -20000}, 2);
    static int calls;
    calls = 0;
    driver->Send(&code, [] { return ++calls == 3; });
    EXPECT_EQ(ir::emitted(),
              (std::vector<int32_t>{2598, -5000, 520, -20000, 520, -20000, 520, -20000}));
}

TEST_F(S3C24xxBackEnd, RegistersArePutBackAfterEverySendAndLearn) {
    IrCodeBuffer code = Code(26, {560, -1000});
    hw::trace_writes(true);
    driver->Send(&code, Tarvel::SingleSending);
    auto writes = hw::traced_writes();
    ASSERT_GE(writes.size(), 5u);
    std::vector<DWORD> lastFive;
    for (size_t i = writes.size() - 5; i < writes.size(); ++i)
        lastFive.push_back(writes[i].physical);
    EXPECT_EQ(lastFive, (std::vector<DWORD>{kTcntb3, kTcon, kTcfg1, kTcfg0, kGphcon}));
    EXPECT_EQ(hw::peek(kGphcon), 0x0016FAAAu);
    EXPECT_EQ(hw::peek(kTcfg0), 0x00000F0Fu);
    EXPECT_EQ(hw::peek(kTcfg1), 0x00003111u);
    EXPECT_EQ(hw::peek(kTcon), 0x00000009u);
    EXPECT_EQ(hw::peek(kTcntb3), 0x1234u);
    // While sending: pin 6 an output, prescaler 1 at 0x20, divider 1/2, timer 3 stopped.
    EXPECT_EQ(WritesTo(kGphcon).front(), (0x0016FAAAu & ~0x3000u) | 0x1000u);
    EXPECT_EQ(WritesTo(kTcfg0).front(), 0x0000200Fu);
    EXPECT_EQ(WritesTo(kTcfg1).front(), 0x00000111u);

    hw::trace_writes(true);
    hw::poke(kGphup, 0xFF);
    driver->Learn(&code, true);
    EXPECT_EQ(WritesTo(kGphcon).front(), 0x0016FAAAu & ~0x3000u) << "pin 6 an input";
    EXPECT_EQ(hw::peek(kGphcon), 0x0016FAAAu);
    EXPECT_EQ(hw::peek(kGphup), 0x3Fu) << "pull-ups of pins 6 and 7 on, and left so";
}

TEST_F(S3C24xxBackEnd, DestructorPutsBackWhatItFoundAtConstruction) {
    size_t mapped = handheld::reserved_regions();
    hw::poke(kTcfg0, 0x7777);
    hw::poke(kGphcon, 0x5555);
    driver.reset();
    EXPECT_EQ(hw::peek(kTcfg0), 0x00000F0Fu);
    EXPECT_EQ(hw::peek(kGphcon), 0x0016FAAAu);
    EXPECT_EQ(handheld::reserved_regions(), mapped - 2);
}

// A frame of a real protocol (9 ms leader, 560 us bits) at 38 kHz.
const std::vector<int32_t> kNecLike{9000, -4500, 563, -1687, 563, -562,  563, -562,
                                    563,  -1687, 563, -562,  563, -1687, 563};

TEST_F(S3C24xxBackEnd, CapturesAPlayedCodeWithinTheMeasurement) {
    ir::play(kNecLike, 38000, Now() + 200'000'000);
    IrCodeBuffer code{};
    int64_t start = Now();
    driver->Learn(&code, false);
    EXPECT_EQ(code.period, 26); // 26.3 us, truncated
    ASSERT_EQ(code.count, static_cast<int>(kNecLike.size()));
    ExpectCapturedClose(Entries(code), kNecLike, 40, true);
    // Marks are whole measured periods; the first lacks the nine cycles of the
    // synchronisation: 342 pulses of 26.3 us, counted as 333 of 26 us.
    EXPECT_EQ(code.durations[0], (342 - 9) * 26);
    // Silence of about 64.9 ms after the last pulse ended the code, on a mark.
    int64_t signalEnd = start + 200'000'000 + 24'188'000;
    EXPECT_NEAR(static_cast<double>(Now() - signalEnd), 64.9e6, 0.3e6);
}

} // namespace
} // namespace tarvel_test
