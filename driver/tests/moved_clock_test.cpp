// Under test the clock is virtual and every thread shares it: a sleep, a timed wait that runs out
// or the test driver may move it while the driver is between two edges of a code. What goes out
// and what is learned must not change with it; only the time between two sends may.
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <thread>

#include "driver/tests/backend_helpers.h"

namespace tarvel_test {
namespace {

namespace ir = handheld::infrared;
namespace clk = handheld::clock;

// A thread that moves the virtual clock forward, a little at a time, for as long as it lives.
class ClockMover {
  public:
    ClockMover()
        : thread_([this] {
              while (!stop_.load()) {
                  clk::advance_by(kStepNs);
                  moves_.fetch_add(1);
                  std::this_thread::yield();
              }
          }) {}
    ~ClockMover() {
        stop_ = true;
        thread_.join();
    }
    long moves() const { return moves_.load(); }

  private:
    static constexpr int64_t kStepNs = 100'000;
    std::atomic<bool> stop_{false};
    std::atomic<long> moves_{0};
    std::thread thread_;
};

// Holds the learning thread once, in the middle of the code it hears, until the mover has moved
// the clock `kMoves` times: whatever the threads' timing, the clock moves while the code is
// learned.
class MovesInsideTheLearn {
  public:
    static constexpr long kMoves = 20;
    static constexpr int64_t kIntoTheCodeNs = 20'000'000; // past the header, among the bits

    explicit MovesInsideTheLearn(const ClockMover& mover) : mover_(mover) {
        ir::set_receiver_poll_hook([this](int64_t now) { Polled(now); });
    }
    ~MovesInsideTheLearn() { ir::set_receiver_poll_hook(nullptr); }
    long moves() const { return moves_; }

  private:
    void Polled(int64_t now) {
        if (first_ns_ < 0)
            first_ns_ = now;
        if (moves_ >= 0 || now < first_ns_ + kIntoTheCodeNs)
            return;
        const long before = mover_.moves();
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (mover_.moves() < before + kMoves && std::chrono::steady_clock::now() < limit)
            std::this_thread::yield();
        moves_ = mover_.moves() - before;
    }

    const ClockMover& mover_;
    int64_t first_ns_ = -1;
    std::atomic<long> moves_{-1};
};

// What the sends emit, without the trailing space (that one lasts until the port closes).
std::vector<int32_t> Send(Tarvel& driver, IrCodeBuffer code, Tarvel::DoneCallback done) {
    ir::clear_output();
    driver.Send(&code, done);
    auto out = ir::emitted();
    if (!out.empty() && out.back() < 0)
        out.pop_back();
    return out;
}

int passes;
bool ThirdPass() {
    return ++passes == 3;
}

// Only the time between two sends is left to the threads here, and it differs from run to run:
// these sends stay out of the record that compares two runs of the suite byte for byte.
class MovedClock : public DriverTest, public ::testing::WithParamInterface<int> {
  protected:
    void SetUp() override {
        unsetenv("ZIRK_IR_RECORD_DIR");
        DriverTest::SetUp();
    }
};

TEST_P(MovedClock, ACodeSentWhileAnotherThreadMovesTheClockKeepsItsMarksAndSpaces) {
    auto driver = CreateDriver(GetParam());
    IrCodeBuffer code = Code(26, NecFrame(0xF708FB04));
    auto expected = Send(*driver, code, Tarvel::SingleSending);
    ASSERT_EQ(expected.size(), 67u);

    ClockMover mover;
    const long before = mover.moves();
    for (int i = 0; i < 3; ++i)
        ASSERT_EQ(Send(*driver, code, Tarvel::SingleSending), expected) << "send " << i;
    EXPECT_GT(mover.moves(), before) << "the clock was not moved while the code went out";
}

TEST_P(MovedClock, OnlyTheTimeBetweenTwoPassesOfAHeldCodeMayGrow) {
    auto driver = CreateDriver(GetParam());
    IrCodeBuffer code = Code(26, NecFrame(0x00FF00FF));
    passes = 0;
    auto expected = Send(*driver, code, ThirdPass);
    const size_t frame = code.count; // each pass ends on the gap
    ASSERT_EQ(expected.size(), 3 * frame - 1);

    ClockMover mover;
    passes = 0;
    auto sent = Send(*driver, code, ThirdPass);
    ASSERT_EQ(sent.size(), expected.size());
    for (size_t i = 0; i < sent.size(); ++i) {
        if (i % frame == frame - 1)
            EXPECT_GE(-sent[i], -expected[i]) << "entry " << i << ", the gap between two passes";
        else
            EXPECT_EQ(sent[i], expected[i]) << "entry " << i;
    }
}

TEST_P(MovedClock, ACodeLearnedWhileAnotherThreadMovesTheClockIsTheCodePlayed) {
    auto driver = CreateDriver(GetParam());
    auto frame = NecFrame(0xF708FB04);
    ir::set_learn_input(frame, 38000);
    IrCodeBuffer expected{};
    driver->Learn(&expected, true);
    ASSERT_GT(expected.count, 60);

    ClockMover mover;
    for (int i = 0; i < 3; ++i) {
        ir::set_learn_input(frame, 38000);
        IrCodeBuffer code{};
        {
            MovesInsideTheLearn held(mover);
            driver->Learn(&code, true);
            ASSERT_GE(held.moves(), MovesInsideTheLearn::kMoves)
                << "learn " << i << ": the clock was not moved while the code was learned";
        }
        ASSERT_EQ(Entries(code), Entries(expected)) << "learn " << i;
        EXPECT_EQ(code.period, expected.period);
        EXPECT_EQ(code.repeatStart, expected.repeatStart);
    }
}

INSTANTIATE_TEST_SUITE_P(Processors, MovedClock,
                         ::testing::Values(kS3C24xxProcessor, kPxaProcessor), [](const auto& info) {
                             return std::string(info.param == kS3C24xxProcessor ? "S3C24xx"
                                                                                : "Pxa");
                         });

} // namespace
} // namespace tarvel_test
