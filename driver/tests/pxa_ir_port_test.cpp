// The PXA back end on the simulated processor: carrier and OS-timer arithmetic, the interrupt
// mask, capture, and register care.
#include "driver/tests/backend_helpers.h"

namespace tarvel_test {
namespace {

namespace hw = handheld::hardware;
namespace ir = handheld::infrared;

constexpr DWORD kGpdr1 = 0x40E00010, kGafr1L = 0x40E0005C, kIcmr = 0x40D00004;
constexpr double kNsPerTick = 1e9 / 3'686'400;

class PxaBackEnd : public DriverTest {
  protected:
    void SetUp() override {
        hw::poke(kGpdr1, 0x00C04000); // GPIO 46 an output until the driver says otherwise
        hw::poke(kGafr1L, 0xF0000005);
        hw::poke(kIcmr, 0x04F0000F);
        driver = CreateDriver(kPxaProcessor);
    }
    std::unique_ptr<Tarvel> driver;
};

TEST_F(PxaBackEnd, MarkOf560AtPeriod26Is22CyclesOf47Ticks) {
    IrCodeBuffer code = Code(26, {560, -1000});
    driver->Send(&code, Tarvel::SingleSending);
    EXPECT_EQ(ir::carrier_cycles(), 22u);
    auto edges = ir::transmitted_edges();
    ASSERT_EQ(edges.size(), 44u);
    // The first wait starts inside a tick of the free-running counter; the rest on tick edges.
    for (size_t i = 1; i < edges.size(); ++i)
        ASSERT_NEAR(static_cast<double>(edges[i].ns - edges[i - 1].ns), 47 * kNsPerTick,
                    i == 1 ? kNsPerTick : 1.0)
            << "edge " << i;
    // 22 cycles of 94 ticks; the space 3686 ticks (1000 x 3.6864).
    auto out = ir::emitted();
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0], static_cast<int32_t>(22 * 94 * kNsPerTick / 1000 + 0.5));
    EXPECT_EQ(out[1], -static_cast<int32_t>(3686 * kNsPerTick / 1000 + 0.5));
}

TEST_F(PxaBackEnd, SpaceOf100msComesOutWhole) {
    IrCodeBuffer code = Code(26, {560, -100000, 560, -100000});
    driver->Send(&code, Tarvel::SingleSending);
    auto out = ir::emitted();
    ASSERT_EQ(out.size(), 4u);
    EXPECT_EQ(out[1], -100000);
    EXPECT_EQ(out[3], -100000);
}

TEST_F(PxaBackEnd, InterruptsMaskedForEachPassAndRestored) {
    IrCodeBuffer code = Code(26, {560, -1000, 560}, 2);
    hw::trace_writes(true);
    static int calls;
    calls = 0;
    driver->Send(&code, [] { return ++calls == 2; });
    EXPECT_EQ(WritesTo(kIcmr), (std::vector<DWORD>{0, 0x04F0000F, 0, 0x04F0000F}));
    EXPECT_EQ(hw::peek(kIcmr), 0x04F0000Fu);
    // GPIO 47 an output on plain GPIO while sending; direction and function put back after.
    EXPECT_EQ(WritesTo(kGpdr1).front(), 0x00C0C000u);
    EXPECT_EQ(WritesTo(kGafr1L).front(), 0x30000005u);
    EXPECT_EQ(hw::peek(kGpdr1), 0x00C04000u);
    EXPECT_EQ(hw::peek(kGafr1L), 0xF0000005u);
}

const std::vector<int32_t> kNecLike{9000, -4500, 563, -1687, 563, -562,  563, -562,
                                    563,  -1687, 563, -562,  563, -1687, 563};

TEST_F(PxaBackEnd, CapturesAPlayedCodeWithinTheMeasurement) {
    ir::play(kNecLike, 38000, Now() + 200'000'000);
    hw::trace_writes(true);
    IrCodeBuffer code{};
    int64_t start = Now();
    driver->Learn(&code, false);
    EXPECT_EQ(code.period, 26);
    ASSERT_EQ(code.count, static_cast<int>(kNecLike.size()));
    ExpectCapturedClose(Entries(code), kNecLike, 40, true);
    EXPECT_NEAR(code.durations[0], 9000 - 3 * 26, 40); // without the three measured cycles
    // One second of silence ended it, on a mark; the mask was put back.
    int64_t signalEnd = start + 200'000'000 + 24'188'000;
    EXPECT_NEAR(static_cast<double>(Now() - signalEnd), 1e9, 1e6);
    EXPECT_EQ(WritesTo(kIcmr), (std::vector<DWORD>{0, 0x04F0000F}));
    EXPECT_EQ(WritesTo(kGpdr1).front(), 0x00C00000u) << "GPIO 46 an input";
    EXPECT_EQ(WritesTo(kGafr1L).front(), 0xC0000005u);
}

TEST_F(PxaBackEnd, DestructorPutsBackDirectionAndFunction) {
    hw::poke(kGpdr1, 0);
    hw::poke(kGafr1L, 0);
    driver.reset();
    EXPECT_EQ(hw::peek(kGpdr1), 0x00C04000u);
    EXPECT_EQ(hw::peek(kGafr1L), 0xF0000005u);
}

} // namespace
} // namespace tarvel_test
