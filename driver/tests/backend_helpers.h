// Shared checks for the two processor back ends.
#pragma once

#include <cstdlib>

#include "driver/src/driver_factory.h"
#include "driver/tests/driver_fixture.h"
#include "platform/kernel/clock.h"
#include "platform/kernel/registers.h"

namespace tarvel_test {

// The captured entries agree with the played ones, each within `tolerance` microseconds or
// 3 %, whichever is more; the first mark is left out when the synchronisation shortens it.
inline void ExpectCapturedClose(const std::vector<int32_t>& captured,
                                const std::vector<int32_t>& played, int tolerance, bool skipFirst) {
    ASSERT_LE(captured.size(), played.size());
    for (size_t i = skipFirst ? 1 : 0; i < captured.size(); ++i) {
        int allowed = std::max(tolerance, std::abs(played[i]) * 3 / 100);
        EXPECT_NEAR(captured[i], played[i], allowed) << "entry " << i;
        EXPECT_EQ(captured[i] > 0, played[i] > 0) << "entry " << i;
    }
}

// Without one of its register pages a back end emits nothing, writes no register and keeps no
// mapping, whether it sends or learns.
inline void ExpectNothingWithoutPage(std::unique_ptr<Tarvel>& driver, int kind, DWORD page,
                                     const std::vector<int32_t>& signal) {
    driver.reset();
    handheld::hardware::set_page_present(page, false);
    size_t mapped = handheld::reserved_regions();
    handheld::hardware::trace_writes(true);
    driver = CreateDriver(kind);
    IrCodeBuffer code = Code(26, {560, -1000});
    driver->Send(&code, Tarvel::SingleSending);
    handheld::infrared::play(signal, 38000, handheld::clock::now_ns() + 1'000'000);
    driver->Learn(&code, true);
    EXPECT_EQ(code.count, 0);
    driver.reset();
    EXPECT_EQ(handheld::infrared::carrier_cycles(), 0u);
    EXPECT_TRUE(handheld::hardware::traced_writes().empty());
    EXPECT_EQ(handheld::reserved_regions(), mapped);
}

// The values written to one register while tracing.
inline std::vector<DWORD> WritesTo(DWORD physical) {
    std::vector<DWORD> values;
    for (const auto& w : handheld::hardware::traced_writes()) {
        if (w.physical == physical)
            values.push_back(w.value);
    }
    return values;
}

// A pair of a mark and a space `pairs` times: more entries than a code can hold.
inline std::vector<int32_t> LongCode(int pairs) {
    std::vector<int32_t> signal;
    for (int i = 0; i < pairs; ++i) {
        signal.push_back(600);
        signal.push_back(-(1000 + 10 * (i % 7)));
    }
    return signal;
}

// An NEC frame: header, 32 bits, the stop mark, the gap before the next frame.
inline std::vector<int32_t> NecFrame(uint32_t bits) {
    std::vector<int32_t> frame{9000, -4500};
    for (int i = 0; i < 32; ++i) {
        frame.push_back(560);
        frame.push_back((bits >> i) & 1 ? -1690 : -560);
    }
    frame.push_back(560);
    frame.push_back(-40000);
    return frame;
}

} // namespace tarvel_test
