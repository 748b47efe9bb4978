#include "platform/hardware/transmitter_decoder.h"

#include <gtest/gtest.h>

namespace handheld {
namespace {

// Feeds bursts of square carrier into a decoder and collects what it writes.
class DecoderHarness {
  public:
    DecoderHarness() : decoder([this](int32_t entry) { entries.push_back(entry); }) {}

    // `pulses` cycles of `cycle_ns`, high for the first half, from `t`; returns the end time.
    int64_t burst(int64_t t, int pulses, int64_t cycle_ns) {
        for (int i = 0; i < pulses; ++i) {
            decoder.edge(t, true);
            decoder.edge(t + cycle_ns / 2, false);
            t += cycle_ns;
        }
        return t;
    }

    TransmitterDecoder decoder;
    std::vector<int32_t> entries;
};

TEST(TransmitterDecoder, BurstsBecomeMarksAndGapsSpaces) {
    DecoderHarness h;
    int64_t t = h.burst(1'000'000, 22, 26'000); // 572 us of carrier
    EXPECT_TRUE(h.entries.empty()) << "a burst is written only when it is over";
    t = h.burst(t + 1'000'000, 10, 26'000);
    EXPECT_EQ(h.entries, (std::vector<int32_t>{572, -1000}));
    h.decoder.flush(t + 40'000'000);
    EXPECT_EQ(h.entries, (std::vector<int32_t>{572, -1000, 260, -40000}));
}

TEST(TransmitterDecoder, ShortLowPhasesStayInsideTheMark) {
    DecoderHarness h;
    // Low for 50 us at a 20 us carrier is still one mark; low for 90 us separates.
    int64_t t = h.burst(0, 5, 20'000);
    t = h.burst(t + 40'000, 5, 20'000);
    t = h.burst(t + 80'000, 5, 20'000);
    h.decoder.flush(t);
    // Ten pulses whose rises span 220 us: a cycle of 24.4 us, a mark of 244 us ending at
    // 244.4 us; the next burst rises at 320 us.
    EXPECT_EQ(h.entries, (std::vector<int32_t>{244, -76, 100}));
}

TEST(TransmitterDecoder, SinglePulseCountsTwiceItsHighTime) {
    DecoderHarness h;
    h.decoder.edge(0, true);
    h.decoder.edge(13'000, false);
    h.decoder.flush(1'000'000);
    EXPECT_EQ(h.entries, (std::vector<int32_t>{26, -974}));
}

TEST(TransmitterDecoder, FlushStartsAFreshSequence) {
    DecoderHarness h;
    int64_t t = h.burst(0, 4, 25'000);
    h.decoder.flush(t + 5'000'000);
    h.decoder.flush(t + 9'000'000); // nothing pending any more
    h.burst(t + 20'000'000, 4, 25'000);
    h.decoder.flush(t + 20'100'000);
    EXPECT_EQ(h.entries, (std::vector<int32_t>{100, -5000, 100}));
}

TEST(TransmitterDecoder, RoundsToNearestMicrosecond) {
    DecoderHarness h;
    int64_t t = h.burst(0, 3, 26'300); // 78.9 us
    h.decoder.flush(t + 1'499);        // 1.499 us of space
    EXPECT_EQ(h.entries, (std::vector<int32_t>{79, -1}));
}

TEST(TransmitterDecoder, TrailingSpaceUnderHalfAMicrosecondIsNoEntry) {
    // Flushed just after the last cycle: marks and spaces still alternate, none is 0.
    for (int64_t tail : {0, 1, 499, 500}) {
        DecoderHarness h;
        int64_t t = h.burst(0, 3, 26'300);
        t = h.burst(t + 600'000, 3, 26'300);
        h.decoder.flush(t + tail);
        std::vector<int32_t> expected{79, -600, 79};
        if (tail >= 500)
            expected.push_back(-1);
        EXPECT_EQ(h.entries, expected) << "tail " << tail;
    }
}

} // namespace
} // namespace handheld
