// What both processor back ends do alike, each case run on each: empty captures on silence, a
// stuck line or a carrier that stops too soon, a long code cut to a full buffer, and nothing at
// all without a register page.
#include "driver/tests/backend_helpers.h"

namespace tarvel_test {
namespace {

namespace hw = handheld::hardware;
namespace ir = handheld::infrared;

struct BackEnd {
    const char* name;
    int processor;
    // Registers as other software left them before the driver starts.
    void (*leave_registers)();
    // A page of the back end's registers.
    DWORD page;
    // How long a capture waits for a signal.
    int64_t silence_wait_ns;
    // A stuck line ends the capture before this.
    int64_t stuck_limit_ns;
    // A burst too short for the carrier synchronisation.
    int32_t short_burst_us;
    // The interrupt mask a capture clears and puts back (0: none).
    DWORD interrupt_mask;
    DWORD interrupt_mask_value;
};

constexpr DWORD kPxaIcmr = 0x40D00004;

const BackEnd kBackEnds[] = {
    {"Pxa", kPxaProcessor,
     [] {
         hw::poke(0x40E00010, 0x00C04000); // GPIO 46 an output until the driver says otherwise
         hw::poke(0x40E0005C, 0xF0000005);
         hw::poke(kPxaIcmr, 0x04F0000F);
     },
     0x40D00000, 5'000'000'000, 1'100'000'000, 50, kPxaIcmr, 0x04F0000F},
    {"S3C24xx", kS3C24xxProcessor,
     [] {
         hw::poke(0x56000070, 0x0016FAAA);
         hw::poke(0x51000000, 0x00000F0F);
         hw::poke(0x51000004, 0x00003111);
         hw::poke(0x51000008, 0x00000009);
         hw::poke(0x51000030, 0x1234);
     },
     0x51000000, 3'000'000'000, 200'000'000, 100, 0, 0},
};

const std::vector<int32_t> kNecLike{9000, -4500, 563, -1687, 563, -562,  563, -562,
                                    563,  -1687, 563, -562,  563, -1687, 563};

class EachBackEnd : public DriverTest, public testing::WithParamInterface<BackEnd> {
  protected:
    void SetUp() override {
        GetParam().leave_registers();
        driver = CreateDriver(GetParam().processor);
    }
    // The interrupt mask was cleared once for the capture and put back after it.
    void ExpectMaskClearedAndPutBack() {
        const BackEnd& b = GetParam();
        if (!b.interrupt_mask)
            return;
        EXPECT_EQ(WritesTo(b.interrupt_mask), (std::vector<DWORD>{0, b.interrupt_mask_value}));
        EXPECT_EQ(hw::peek(b.interrupt_mask), b.interrupt_mask_value);
    }
    std::unique_ptr<Tarvel> driver;
};

TEST_P(EachBackEnd, NoSignalGivesAnEmptyCodeAfterItsWait) {
    hw::trace_writes(true);
    IrCodeBuffer code = Code(26, {1, 2, 3}, 1);
    int64_t start = Now();
    driver->Learn(&code, true);
    EXPECT_EQ(code.count, 0);
    EXPECT_EQ(code.period, 0);
    EXPECT_EQ(code.repeatStart, 0);
    EXPECT_GE(Now() - start, GetParam().silence_wait_ns);
    EXPECT_LT(Now() - start, GetParam().silence_wait_ns + 1'000'000);
    if (GetParam().interrupt_mask) {
        EXPECT_TRUE(WritesTo(GetParam().interrupt_mask).empty());
    }
}

TEST_P(EachBackEnd, TwoHundredEntriesEndWithASpace) {
    auto played = LongCode(150);
    ir::play(played, 38000, Now() + 1'000'000);
    hw::trace_writes(true);
    IrCodeBuffer code{};
    driver->Learn(&code, false);
    ASSERT_EQ(code.count, 200);
    EXPECT_LT(code.durations[199], 0);
    ExpectCapturedClose(Entries(code), played, 40, true);
    ExpectMaskClearedAndPutBack();
}

// Repaired: every wait for an edge is bounded, so a stuck line cannot hold the capture.
TEST_P(EachBackEnd, StuckReceiverEndsTheCaptureEmpty) {
    ir::hold_receiver_low(Now() + 1'000'000, Now() + 60'000'000'000);
    hw::trace_writes(true);
    IrCodeBuffer code{};
    int64_t start = Now();
    driver->Learn(&code, true);
    EXPECT_EQ(code.count, 0);
    EXPECT_EQ(code.period, 0);
    EXPECT_LT(Now() - start, GetParam().stuck_limit_ns);
    ExpectMaskClearedAndPutBack();
}

TEST_P(EachBackEnd, CarrierStoppingDuringSynchronisationEndsTheCaptureEmpty) {
    ir::play(std::vector<int32_t>{GetParam().short_burst_us}, 40000, Now() + 1'000'000);
    hw::trace_writes(true);
    IrCodeBuffer code{};
    driver->Learn(&code, true);
    EXPECT_EQ(code.count, 0);
    EXPECT_EQ(code.period, 0);
    ExpectMaskClearedAndPutBack();
}

// Repaired: without its register pages a back end emits nothing and touches nothing.
TEST_P(EachBackEnd, UnmappablePageEmitsNothing) {
    ExpectNothingWithoutPage(driver, GetParam().processor, GetParam().page, kNecLike);
}

INSTANTIATE_TEST_SUITE_P(Processors, EachBackEnd, testing::ValuesIn(kBackEnds),
                         [](const testing::TestParamInfo<BackEnd>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
} // namespace tarvel_test
