// A fresh emulated handheld for driver tests: temporary device root, empty registry, virtual
// clock, powered-on processors, no serial ports, and the default processor text.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "driver/Tarvel.h"
#include "driver/src/processor_detection.h"
#include "platform/hardware/infrared.h"
#include "platform/hardware/simulated_processors.h"
#include "platform/kernel/clock.h"
#include "platform/kernel/comm.h"
#include "platform/kernel/processor.h"
#include "platform/kernel/registry.h"
#include "platform/testing/temp_device.h"

namespace tarvel_test {

inline IrCodeBuffer Code(uint8_t period, std::initializer_list<int32_t> durations,
                         int32_t repeatStart = 0) {
    // The braces start count at 0, which matters because count is both the write index and the
    // tally.
    IrCodeBuffer code{};
    code.period = period;
    for (int32_t d : durations)
        code.durations[code.count++] = d;
    code.repeatStart = repeatStart;
    return code;
}

// Entries beyond the capacity are dropped, so an overlong signal yields a full buffer.
inline IrCodeBuffer Code(uint8_t period, const std::vector<int32_t>& durations) {
    IrCodeBuffer code{};
    code.period = period;
    for (int32_t d : durations) {
        if (code.count == IrCodeBuffer::capacity)
            break;
        code.durations[code.count++] = d;
    }
    return code;
}

// The range is half-open: from 2 to 5 gives durations[2] to durations[4]. A negative `to` means up
// to count.
inline std::vector<int32_t> Entries(const IrCodeBuffer& code, int from = 0, int to = -1) {
    if (to < 0)
        to = code.count;
    return std::vector<int32_t>(code.durations + from, code.durations + to);
}

// The constructor runs before a derived SetUp, so registers poked there survive the reset. A
// derived fixture's members, such as its driver, are destroyed before the destructor body here, so
// a driver that puts registers back does so before the final reset; device_ outlives both.
class DriverTest : public ::testing::Test {
  protected:
    DriverTest() {
        handheld::hardware::reset();
        handheld::comm::reset();
        handheld::processor::reset();
        ForgetProcessorText();
    }
    ~DriverTest() override {
        handheld::hardware::reset();
        handheld::comm::reset();
        handheld::processor::reset();
        ForgetProcessorText();
    }

    // An active serial driver "COM<n>:" whose driver key carries `friendly`, and the port itself.
    static void AddInfraredPort(const std::string& entry, const std::string& port,
                                const std::string& friendly) {
        // Key points from the Active entry to the BuiltIn key, which holds the friendly name.
        std::string text = "[HKEY_LOCAL_MACHINE\\Drivers\\Active\\" + entry +
                           "]\n\"Name\"=sz:" + port + "\n\"Key\"=sz:Drivers\\BuiltIn\\" + entry +
                           "\n" + "[HKEY_LOCAL_MACHINE\\Drivers\\BuiltIn\\" + entry + "]\n" +
                           "\"FriendlyName\"=sz:" + friendly + "\n";
        // A failed load returns from this helper only: the port stays undeclared and the test body
        // goes on, marked as failed.
        ASSERT_TRUE(handheld::registry::load_text(text));
        handheld::comm::declare_port(std::u16string(port.begin(), port.end()));
    }

    static int64_t Now() { return handheld::clock::now_ns(); }

    handheld::testing::TempDevice device_;
};

} // namespace tarvel_test
