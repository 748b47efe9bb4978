// The desktop program runs on the real clock, where the host may deschedule the sending thread at
// any moment. Sends and learning must neither hang nor change what goes out: the simulated
// hardware keeps its own time while the driver polls it at top priority.
#include <atomic>
#include <thread>

#include "driver/tests/backend_helpers.h"
#include "platform/kernel/threads.h"

namespace tarvel_test {
namespace {

namespace ir = handheld::infrared;
namespace clk = handheld::clock;

// Two threads that compete for the cores, so that the sending thread is descheduled now and
// then.
class Load {
  public:
    Load() {
        constexpr unsigned n = 2;
        for (unsigned i = 0; i < n; ++i)
            threads_.emplace_back([this] {
                while (!stop_.load())
                    std::this_thread::yield();
            });
    }
    ~Load() {
        stop_ = true;
        for (auto& t : threads_)
            t.join();
    }

  private:
    std::atomic<bool> stop_{false};
    std::vector<std::thread> threads_;
};

// What one send emits, without its trailing space (that one lasts until the port closes).
std::vector<int32_t> SendOnce(Tarvel& driver, IrCodeBuffer code) {
    ir::clear_output();
    driver.Send(&code, Tarvel::SingleSending);
    auto out = ir::emitted();
    if (!out.empty() && out.back() < 0)
        out.pop_back();
    return out;
}

class RealClock : public DriverTest, public ::testing::WithParamInterface<int> {
  protected:
    ~RealClock() override { clk::set_mode(clk::Mode::virtual_time); }
};

TEST_P(RealClock, SendsInARowNeverHangAndEmitWhatTheVirtualClockEmits) {
    auto driver = CreateDriver(GetParam());
    IrCodeBuffer code = Code(26, NecFrame(0xF708FB04));
    auto expected = SendOnce(*driver, code);
    ASSERT_EQ(expected.size(), 67u);

    clk::set_mode(clk::Mode::real);
    Load load;
    for (int i = 0; i < 10; ++i)
        ASSERT_EQ(SendOnce(*driver, code), expected) << "send " << i;
}

TEST_P(RealClock, LearningReadsThePlayedCodeAsUnderTheVirtualClock) {
    auto driver = CreateDriver(GetParam());
    auto frame = NecFrame(0xF708FB04);
    ir::play(frame, 38000, Now() + 1'000'000);
    IrCodeBuffer expected{};
    driver->Learn(&expected, true);
    ASSERT_GT(expected.count, 60);

    clk::set_mode(clk::Mode::real);
    Load load;
    for (int i = 0; i < 5; ++i) {
        ir::set_learn_input(frame, 38000);
        IrCodeBuffer code{};
        driver->Learn(&code, true);
        ASSERT_EQ(Entries(code), Entries(expected)) << "learn " << i;
        EXPECT_EQ(code.period, expected.period);
        EXPECT_EQ(code.repeatStart, expected.repeatStart);
    }
}

INSTANTIATE_TEST_SUITE_P(Processors, RealClock, ::testing::Values(kS3C24xxProcessor, kPxaProcessor),
                         [](const auto& info) {
                             return std::string(info.param == kS3C24xxProcessor ? "S3C24xx"
                                                                                : "Pxa");
                         });

} // namespace
} // namespace tarvel_test
