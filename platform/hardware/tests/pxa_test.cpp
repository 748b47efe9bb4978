// The PXA pages as the driver uses them: GPIO 46/47, the OS timer and the interrupt mask.
#include "platform/hardware/tests/hardware_fixture.h"

namespace handheld::testing {
namespace {

class Pxa : public HardwareTest {
  protected:
    void SetUp() override {
        HardwareTest::SetUp();
        gpio = map(0x40E00000);
        oscr = map(0x40A00010);
        icmr = map(0x40D00004);
        gplr1 = gpio + 1;
        gpdr1 = gpio + 4;
        gpsr1 = gpio + 7;
        gpcr1 = gpio + 10;
        gafr1_l = gpio + 23;
    }
    RegisterPtr gpio, oscr, icmr, gplr1, gpdr1, gpsr1, gpcr1, gafr1_l;
};

TEST_F(Pxa, OsTimerCountsAt3_6864MHzAndWrapsUnderWaits) {
    DWORD before = hardware::peek(0x40A00010);
    clock::advance_by(1'000'000'000);
    EXPECT_EQ(static_cast<DWORD>(hardware::peek(0x40A00010) - before), 3'686'400u);

    // A poll of N ticks takes N ticks (to within the tick it started in), also across the
    // counter's wrap.
    *oscr = 0xFFFFFF00u;
    DWORD start = *oscr;
    int64_t started = now();
    DWORD value;
    do {
        value = *oscr;
    } while (static_cast<DWORD>(value - start) < 1000);
    EXPECT_EQ(static_cast<DWORD>(value - start), 1000u);
    EXPECT_LT(value, 0x1000u);
    EXPECT_NEAR(static_cast<double>(now() - started), 1000 / 3.6864e-3, 272.0);
}

TEST_F(Pxa, TransmitterNeedsOutputDirectionAndPlainGpioFunction) {
    *gafr1_l = 0x80000000u; // GPIO 47 on an alternate function
    *gpdr1 = *gpdr1 | 0x8000;
    *gpsr1 = 0x8000;
    *gpcr1 = 0x8000;
    EXPECT_EQ(infrared::carrier_cycles(), 0u);

    *gafr1_l = *gafr1_l & ~0xC0000000u;
    int64_t start = now();
    for (int i = 0; i < 3; ++i) {
        *gpsr1 = 0x8000;
        EXPECT_EQ(*gplr1 & 0x8000, 0x8000u);
        clock::advance_by(13'000);
        *gpcr1 = 0x8000;
        clock::advance_by(13'000);
    }
    EXPECT_EQ(infrared::carrier_cycles(), 3u);
    EXPECT_EQ(infrared::transmitted_edges().front().ns, start);
    EXPECT_EQ(infrared::emitted(), (std::vector<int32_t>{78}));
}

TEST_F(Pxa, ReceiverOnGpio46WhileItIsAnInput) {
    int64_t start = now();
    infrared::play(std::vector<int32_t>{100}, 40000, start + 20'000);
    EXPECT_EQ(*gplr1 & 0x4000, 0x4000u);
    while (*gplr1 & 0x4000) {
    }
    EXPECT_EQ(now(), start + 20'000); // the poll stops on the first pulse, not after it
    EXPECT_FALSE(*gplr1 & 0x4000);
    *gpdr1 = 0x4000; // as an output it reads its own latch
    EXPECT_EQ(*gplr1 & 0x4000, 0u);
}

TEST_F(Pxa, InterruptMaskKeepsWhatIsWritten) {
    *icmr = 0x0400C000u;
    EXPECT_EQ(*icmr, 0x0400C000u);
    EXPECT_EQ(hardware::peek(0x40D00004), 0x0400C000u);
}

} // namespace
} // namespace handheld::testing
