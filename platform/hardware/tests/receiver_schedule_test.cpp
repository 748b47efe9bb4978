#include "platform/hardware/receiver_schedule.h"

#include <gtest/gtest.h>

namespace handheld {
namespace {

TEST(ReceiverSchedule, MarkPullsTheLineLowOncePerCarrierPulse) {
    // 40 kHz: 25 us cycles, each low for the first 12.5 us.
    std::vector<int32_t> entries{100, -1000, 60};
    ReceiverSchedule line(entries, 40000, 1'000'000);
    const auto& edges = line.edges();
    // 100 us = 4 pulses, 60 us = ceil(2.4) = 3 pulses; two edges each.
    ASSERT_EQ(edges.size(), 14u);
    EXPECT_EQ(edges[0], 1'000'000);
    EXPECT_EQ(edges[1], 1'012'500);
    EXPECT_EQ(edges[2], 1'025'000);
    EXPECT_EQ(edges[7], 1'087'500);
    // The second mark starts after the first mark's length and the space.
    EXPECT_EQ(edges[8], 1'000'000 + 100'000 + 1'000'000);

    EXPECT_TRUE(line.level_at(999'999));
    EXPECT_FALSE(line.level_at(1'000'000));
    EXPECT_FALSE(line.level_at(1'012'499));
    EXPECT_TRUE(line.level_at(1'012'500));
    EXPECT_TRUE(line.level_at(1'500'000));
    EXPECT_TRUE(line.level_at(5'000'000));

    EXPECT_EQ(line.next_edge_after(0), 1'000'000);
    EXPECT_EQ(line.next_edge_after(1'000'000), 1'012'500);
    EXPECT_EQ(line.next_edge_after(1'100'000), 2'100'000);
    EXPECT_EQ(line.next_edge_after(edges.back()), std::nullopt);
    EXPECT_EQ(line.end(), edges.back());
}

TEST(ReceiverSchedule, LeadingSpaceDelaysAndZeroEntriesEmitNothing) {
    std::vector<int32_t> entries{-500, 0, 25};
    ReceiverSchedule line(entries, 40000, 0);
    ASSERT_EQ(line.edges().size(), 2u);
    EXPECT_EQ(line.edges()[0], 500'000);

    ReceiverSchedule silent(std::vector<int32_t>{-1000}, 38000, 0);
    EXPECT_TRUE(silent.edges().empty());
    EXPECT_EQ(silent.end(), std::nullopt);
    EXPECT_TRUE(silent.level_at(1'000'000));
}

TEST(ReceiverSchedule, EdgesStayStrictlyIncreasingWhenMarksTouch) {
    // Two marks without a space: the second starts inside the first's last cycle.
    std::vector<int32_t> entries{10, 10};
    ReceiverSchedule line(entries, 38000, 0);
    const auto& edges = line.edges();
    for (size_t i = 1; i < edges.size(); ++i)
        EXPECT_LT(edges[i - 1], edges[i]);
}

} // namespace
} // namespace handheld

namespace handheld {
namespace {

TEST(ReceiverSchedule, HeldLowIsOneLongLowPhase) {
    auto line = ReceiverSchedule::held_low(1000, 5000);
    EXPECT_TRUE(line.level_at(999));
    EXPECT_FALSE(line.level_at(1000));
    EXPECT_FALSE(line.level_at(4999));
    EXPECT_TRUE(line.level_at(5000));
    EXPECT_EQ(line.next_edge_after(2000), 5000);
    EXPECT_TRUE(ReceiverSchedule::held_low(5000, 5000).edges().empty());
}

} // namespace
} // namespace handheld
