// The simulated infrared serial port and the serial-port calls.
#include "platform/hardware/tests/hardware_fixture.h"
#include "platform/kernel/kernel_object.h"
#include "platform/kernel/last_error.h"

namespace handheld::testing {
namespace {

using CommPort = HardwareTest;
using handheld::comm::Call;

// What CreateFileW does with a device name; kept here so these tests need no file system.
HANDLE open_device(const std::u16string& name) {
    DeviceOpener opener = find_stream_device(u"COM");
    if (!opener)
        return INVALID_HANDLE_VALUE;
    auto object = opener(name, 0xC0000000u, 0);
    // A refused open takes no handle; the tests read GetLastError to learn the reason.
    return object ? insert_handle(object) : INVALID_HANDLE_VALUE;
}

// Sets each field alone in a zeroed DCB, so a misplaced bit shows up as a wrong flag word. Wider
// fields are filled with ones to check their full extent: fDummy2 has 17 bits starting at bit 15,
// which gives 0xFFFF8000.
TEST(DcbLayout, FlagBitsSitWhereTheHandheldPutsThem) {
    struct Flag {
        void (*set)(DCB&);
        DWORD bits;
    };
    const Flag flags[] = {
        {[](DCB& d) { d.fBinary = 1; }, 0x1},
        {[](DCB& d) { d.fParity = 1; }, 0x2},
        {[](DCB& d) { d.fOutxCtsFlow = 1; }, 0x4},
        {[](DCB& d) { d.fOutxDsrFlow = 1; }, 0x8},
        {[](DCB& d) { d.fDtrControl = 3; }, 0x30},
        {[](DCB& d) { d.fDsrSensitivity = 1; }, 0x40},
        {[](DCB& d) { d.fTXContinueOnXoff = 1; }, 0x80},
        {[](DCB& d) { d.fOutX = 1; }, 0x100},
        {[](DCB& d) { d.fInX = 1; }, 0x200},
        {[](DCB& d) { d.fErrorChar = 1; }, 0x400},
        {[](DCB& d) { d.fNull = 1; }, 0x800},
        {[](DCB& d) { d.fRtsControl = 3; }, 0x3000},
        {[](DCB& d) { d.fAbortOnError = 1; }, 0x4000},
        {[](DCB& d) { d.fDummy2 = 0x1FFFF; }, 0xFFFF8000},
    };
    for (const auto& flag : flags) {
        DCB dcb{};
        flag.set(dcb);
        EXPECT_EQ(dcb_flags(dcb), flag.bits);
    }
    // The reverse direction: 0x81 is bits 0 and 7. The fields around the flag word must stay 0, so
    // unpacking may not spill into them.
    DCB dcb{};
    set_dcb_flags(dcb, 0x81);
    EXPECT_EQ(dcb.fBinary, 1u);
    EXPECT_EQ(dcb.fTXContinueOnXoff, 1u);
    EXPECT_EQ(dcb.BaudRate, 0u);
    EXPECT_EQ(dcb.wReserved, 0u);
}

TEST_F(CommPort, OnlyDeclaredPortsOpenAndOnlyOnceAtATime) {
    comm::declare_port(u"COM3:");
    EXPECT_EQ(open_device(u"COM2:"), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), ERROR_FILE_NOT_FOUND);

    HANDLE port = open_device(u"COM3:");
    ASSERT_NE(port, INVALID_HANDLE_VALUE);
    // Declared in upper case and looked up in lower case: port names match regardless of case.
    EXPECT_TRUE(comm::port_state(u"com3:")->open);
    EXPECT_EQ(open_device(u"COM3:"), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), ERROR_SHARING_VIOLATION);

    // Removing the handle is what closes the port, and only then can it be opened again.
    EXPECT_TRUE(remove_handle(port));
    EXPECT_FALSE(comm::port_state(u"COM3:")->open);
    HANDLE again = open_device(u"COM3:");
    EXPECT_NE(again, INVALID_HANDLE_VALUE);
    remove_handle(again);
}

TEST_F(CommPort, KeepsEveryCallInOrder) {
    DCB initial = comm::default_dcb();
    initial.BaudRate = 115200;
    // Five different timeouts, so a mixed-up field would be noticed; the third is
    // ReadTotalTimeoutConstant, hence the 30 below.
    comm::declare_port(u"COM3:", initial, COMMTIMEOUTS{10, 20, 30, 40, 50});
    HANDLE port = open_device(u"COM3:");
    ASSERT_NE(port, INVALID_HANDLE_VALUE);

    COMMTIMEOUTS timeouts{};
    ASSERT_TRUE(GetCommTimeouts(port, &timeouts));
    EXPECT_EQ(timeouts.ReadTotalTimeoutConstant, 30u);
    COMMTIMEOUTS quick{MAXDWORD, 0, 0, 0, 0};
    ASSERT_TRUE(SetCommTimeouts(port, &quick));
    DCB dcb{};
    ASSERT_TRUE(GetCommState(port, &dcb));
    EXPECT_EQ(dcb.BaudRate, 115200u);
    // The port fills in the structure's size itself, as `dcb` was passed in zeroed.
    EXPECT_EQ(dcb.DCBlength, 28u);
    dcb.BaudRate = 256000;
    ASSERT_TRUE(SetCommState(port, &dcb));
    ASSERT_TRUE(EscapeCommFunction(port, SETIR));
    EXPECT_TRUE(comm::port_state(u"COM3:")->infrared);
    ASSERT_TRUE(EscapeCommFunction(port, CLRIR));
    remove_handle(port);

    // Taken after the handle is removed, so that the close is in the log too. The indexes used
    // below follow this order: 2 is set_timeouts, 4 is set_state, 5 and 6 are the two escapes.
    auto calls = comm::calls();
    std::vector<Call> kinds;
    for (const auto& c : calls)
        kinds.push_back(c.call);
    EXPECT_EQ(kinds, (std::vector<Call>{Call::open, Call::get_timeouts, Call::set_timeouts,
                                        Call::get_state, Call::set_state, Call::escape,
                                        Call::escape, Call::close}));
    EXPECT_EQ(calls[2].timeouts.ReadIntervalTimeout, MAXDWORD);
    EXPECT_EQ(calls[4].dcb.BaudRate, 256000u);
    EXPECT_EQ(calls[5].function, SETIR);
    EXPECT_EQ(calls[6].function, CLRIR);
    EXPECT_EQ(calls[0].port, u"COM3:");
    // The port's state outlives its handle: the new baud rate is still there after the close, and
    // CLRIR has undone SETIR.
    auto state = comm::port_state(u"COM3:");
    EXPECT_EQ(state->dcb.BaudRate, 256000u);
    EXPECT_FALSE(state->infrared);
}

TEST_F(CommPort, RefusesBadHandlesAndBadArguments) {
    comm::declare_port(u"COM1:");
    DCB dcb{};
    // A value that was never put in the handle table.
    HANDLE not_a_port = reinterpret_cast<HANDLE>(0x7777);
    EXPECT_FALSE(GetCommState(not_a_port, &dcb));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    HANDLE port = open_device(u"COM1:");
    EXPECT_FALSE(GetCommState(port, nullptr));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    // Starts from valid settings so that the byte size is the only thing to refuse.
    dcb = comm::default_dcb();
    dcb.ByteSize = 9;
    EXPECT_FALSE(SetCommState(port, &dcb));
    EXPECT_FALSE(EscapeCommFunction(port, 42));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
    remove_handle(port);
}

// The pin is on for 13 us and off for 13 us, one carrier period, recorded as a mark of 26. The
// next 2,000,000 ns up to the close become the space of -2000. The 5 ms that pass after the close
// must not lengthen it.
TEST_F(CommPort, ClosingThePortEndsTheTransmittersTrailingSpace) {
    comm::declare_port(u"COM3:");
    RegisterPtr gpio = map(0x40E00000);
    // Indexes count 32-bit words, so `gpio[4]` is byte offset 0x10. The pin has to be an output
    // before the writes below can reach the link.
    gpio[4] = 0x8000; // GPDR1: GPIO 47 out
    HANDLE port = open_device(u"COM3:");
    gpio[7] = 0x8000;
    clock::advance_by(13'000);
    gpio[10] = 0x8000;
    clock::advance_by(13'000 + 2'000'000);
    remove_handle(port);
    clock::advance_by(5'000'000);
    EXPECT_EQ(infrared::emitted(), (std::vector<int32_t>{26, -2000}));
}

} // namespace
} // namespace handheld::testing
