// The S3C24xx pages as the driver uses them: port H pins and PWM timer 3 on the one clock.
#include "platform/hardware/tests/hardware_fixture.h"

namespace handheld::testing {
namespace {

constexpr DWORD kGphcon = 0x56000070;
constexpr DWORD kTcfg0 = 0x51000000;

class S3c24xx : public HardwareTest {
  protected:
    void SetUp() override {
        HardwareTest::SetUp();
        gphcon = map(kGphcon);
        gphdat = gphcon + 1;
        tcfg0 = map(kTcfg0);
        tcfg1 = tcfg0 + 1;
        tcon = tcfg0 + 2;
        tcntb3 = tcfg0 + 12;
        tcnto3 = tcfg0 + 14;
    }

    void set_prescaler(DWORD prescaler) {
        tcfg0[0] = (tcfg0[0] & ~0xFF00u) | (prescaler << 8);
        tcfg1[0] = tcfg1[0] & ~0xF000u;
    }
    // Timer 3 run as the driver does it: load, manual update, start, wait for 0, stop.
    void run_timer(DWORD ticks) {
        *tcntb3 = ticks;
        *tcon |= 1u << 17;
        *tcon &= ~(1u << 17);
        *tcon |= 1u << 16;
        while (*tcnto3 == 0) {
        }
        while (*tcnto3 != 0) {
        }
        *tcon &= ~(1u << 16);
    }

    RegisterPtr gphcon, gphdat, tcfg0, tcfg1, tcon, tcntb3, tcnto3;
};

struct TimerCase {
    DWORD prescaler;
    DWORD ticks;
    int64_t expected_ns;
};

class S3c24xxTimerRun : public S3c24xx, public ::testing::WithParamInterface<TimerCase> {};

TEST_P(S3c24xxTimerRun, TakesExactlyItsTicks) {
    set_prescaler(GetParam().prescaler);
    int64_t start = now();
    run_timer(GetParam().ticks);
    EXPECT_EQ(now() - start, GetParam().expected_ns);
    EXPECT_EQ(*tcnto3, 0u);
}

INSTANTIATE_TEST_SUITE_P(Ticks, S3c24xxTimerRun,
                         ::testing::Values(TimerCase{0, 433, 433 * 30}, TimerCase{0, 1, 30},
                                           TimerCase{0x20, 1010, 1010 * 990},
                                           TimerCase{0x20, 65535, int64_t{65535} * 990}));

TEST_F(S3c24xx, StoppedTimerHoldsItsCountAndCostsNoTime) {
    set_prescaler(0x20);
    *tcntb3 = 0xFFFF;
    *tcon |= 1u << 17;
    *tcon &= ~(1u << 17);
    *tcon |= 1u << 16;
    for (int i = 0; i < 101; ++i)
        (void)static_cast<DWORD>(*tcnto3); // the first read samples, the rest wait a tick each
    *tcon &= ~(1u << 16);
    int64_t stopped_at = now();
    EXPECT_EQ(*tcnto3, 0xFFFFu - 100);
    EXPECT_EQ(*tcnto3, 0xFFFFu - 100);
    EXPECT_EQ(now(), stopped_at);
}

TEST_F(S3c24xx, TransmitterFollowsPin6OnlyAsAnOutput) {
    *gphdat |= 0x40; // pin 6 still an input: the LED stays dark
    *gphdat &= ~0x40u;
    EXPECT_EQ(infrared::carrier_cycles(), 0u);

    *gphcon = (*gphcon & ~(3u << 12)) | (1u << 12);
    set_prescaler(0);
    int64_t start = now();
    for (int i = 0; i < 22; ++i) {
        *gphdat |= 0x40;
        run_timer(433);
        *gphdat &= ~0x40u;
        run_timer(433);
    }
    set_prescaler(0x20);
    run_timer(1010);
    infrared::flush();

    auto edges = infrared::transmitted_edges();
    ASSERT_EQ(edges.size(), 44u);
    EXPECT_EQ(edges.front().ns, start);
    // Read-modify-write of the data register takes no time: the carrier is exact.
    for (size_t i = 1; i < edges.size(); ++i)
        EXPECT_EQ(edges[i].ns - edges[i - 1].ns, 433 * 30) << i;
    // 22 cycles of 25.98 us, then 1010 ticks of 0.99 us.
    EXPECT_EQ(infrared::emitted(), (std::vector<int32_t>{572, -1000}));
}

TEST_F(S3c24xx, ReceiverPinPollsFromEdgeToEdge) {
    infrared::play(std::vector<int32_t>{100, -300, 50}, 40000, now() + 1'000'000);
    std::vector<int64_t> falls;
    bool high = true;
    int reads = 0;
    int64_t until = now() + 2'000'000;
    while (now() < until) {
        bool level = (*gphdat & 0x80) != 0;
        ++reads;
        if (high && !level)
            falls.push_back(now());
        high = level;
    }
    int64_t start = falls.empty() ? 0 : falls.front();
    ASSERT_EQ(falls.size(), 6u); // 4 + 2 pulses
    EXPECT_EQ(falls[1] - start, 25'000);
    EXPECT_EQ(falls[4] - start, 400'000);
    // Silence is polled in 10 us steps; edges are hit exactly, not stepped over.
    EXPECT_LT(reads, 400);
}

TEST_F(S3c24xx, PinPollWakesAtTimerExpiry) {
    set_prescaler(0);
    *tcntb3 = 100;
    *tcon |= 1u << 17;
    *tcon &= ~(1u << 17);
    *tcon |= 1u << 16;
    int64_t start = now();
    (void)static_cast<DWORD>(*gphdat);
    (void)static_cast<DWORD>(*gphdat); // polls: the timer expires at 3 us, before the 10 us step
    EXPECT_EQ(now() - start, 3'000);
    EXPECT_EQ(*tcnto3, 0u);
}

TEST_F(S3c24xx, ReceiverReadsHighWithoutSignalAndUnmodelledRegistersKeepValues) {
    EXPECT_EQ(*gphdat & 0x80, 0x80u);
    gphcon[2] = 0x1234; // GPHUP
    EXPECT_EQ(gphcon[2], 0x1234u);
    EXPECT_EQ(hardware::peek(0x56000078), 0x1234u);
    tcfg0[13] = 0xBEEF; // TCMPB3
    EXPECT_EQ(tcfg0[13], 0xBEEFu);
}

} // namespace
} // namespace handheld::testing
