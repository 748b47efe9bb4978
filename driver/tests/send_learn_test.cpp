// The generic send and learn loops: the serial port around them, the raised scheduling, the
// passes from 0 and from repeatStart.
#include "driver/src/driver_factory.h"
#include "driver/src/serial_ir_port.h"
#include "driver/tests/driver_fixture.h"
#include "platform/kernel/kernel_object.h"
#include "platform/kernel/threads.h"

namespace tarvel_test {
namespace {

using handheld::comm::Call;
using handheld::threads::SchedulingChange;
using handheld::threads::Call::ce_set_thread_priority;
using handheld::threads::Call::ce_set_thread_quantum;

// A port whose passes and captures are recorded instead of driving pins.
class RecordingPort : public SerialIrPort {
  public:
    // One snapshot per transmit pass, taken while the pass runs, so the tests can tell the
    // scheduling and port state inside a pass from those before and after it.
    struct Pass {
        unsigned start;
        int priority;
        DWORD quantum;
        bool portOpen;
    };
    std::vector<Pass> passes;
    // Must fit the record's capacity: Capture appends every entry and relies on that.
    std::vector<int32_t> toCapture;

  protected:
    void TransmitFrom(const IrCodeBuffer*, unsigned start) override {
        passes.push_back({start, CeGetThreadPriority(GetCurrentThread()),
                          CeGetThreadQuantum(GetCurrentThread()), port_.IsOpen()});
    }
    // Learn must hand over a cleared record: count serves as the write index below, so a stale 3
    // would leave the new durations behind the old ones. The period of 38 is only a marker that
    // the test looks for afterwards.
    void Capture(IrCodeBuffer* code) override {
        EXPECT_EQ(code->count, 0);
        EXPECT_EQ(code->period, 0);
        EXPECT_EQ(code->repeatStart, 0);
        EXPECT_EQ(CeGetThreadQuantum(GetCurrentThread()), 0u);
        code->period = 38;
        for (int32_t d : toCapture)
            code->durations[code->count++] = d;
    }
};

class SendLearn : public DriverTest {
  protected:
    // The priority of 200 and quantum of 50 are what the tests expect to see put back. The log is
    // cleared last, so that these two calls do not show up in Changes().
    void SetUp() override {
        AddInfraredPort("01", "COM3:", "Infrared Port");
        CeSetThreadPriority(GetCurrentThread(), 200);
        CeSetThreadQuantum(GetCurrentThread(), 50);
        handheld::threads::clear_scheduling_changes();
    }
    static std::vector<SchedulingChange> Changes() {
        return handheld::threads::scheduling_changes(GetCurrentThreadId());
    }
};

// Counts completion tests across calls, so it must be set to 0 before each Send that uses
// FalseFalseTrue.
int answers = 0;
bool FalseFalseTrue() {
    // The completion test runs at the thread's own scheduling.
    EXPECT_EQ(CeGetThreadPriority(GetCurrentThread()), 200);
    // True on the third call gives three passes: one from 0, then one after each of the two false
    // answers.
    return ++answers == 3;
}

TEST_F(SendLearn, SendsFromZeroThenFromRepeatStartUntilDone) {
    RecordingPort port;
    IrCodeBuffer code = Code(26, {9000, -4500, 560, -40000, 9000, -2250, 560, -96000}, 4);
    answers = 0;
    port.Send(&code, FalseFalseTrue);
    ASSERT_EQ(port.passes.size(), 3u);
    EXPECT_EQ(port.passes[0].start, 0u);
    EXPECT_EQ(port.passes[1].start, 4u);
    EXPECT_EQ(port.passes[2].start, 4u);
    for (const auto& pass : port.passes) {
        EXPECT_EQ(pass.priority, 0);
        EXPECT_EQ(pass.quantum, 5u);
        EXPECT_TRUE(pass.portOpen);
    }
    // Quantum 5 and priority 0 for each pass, then the kept priority and quantum.
    std::vector<SchedulingChange> onePass{{ce_set_thread_quantum, 5},
                                          {ce_set_thread_priority, 0},
                                          {ce_set_thread_priority, 200},
                                          {ce_set_thread_quantum, 50}};
    // The same four changes three times over: the thread drops back to 200 and 50 after each pass
    // instead of staying raised for the whole Send.
    std::vector<SchedulingChange> expected;
    for (int i = 0; i < 3; ++i)
        expected.insert(expected.end(), onePass.begin(), onePass.end());
    EXPECT_EQ(Changes(), expected);
    EXPECT_FALSE(handheld::comm::port_state(u"COM3:")->open);
}

TEST_F(SendLearn, SingleSendingSendsOnceFromZero) {
    RecordingPort port;
    IrCodeBuffer code = Code(26, {560, -560, 560}, 2);
    port.Send(&code, Tarvel::SingleSending);
    ASSERT_EQ(port.passes.size(), 1u);
    EXPECT_EQ(port.passes[0].start, 0u);
}

// Repaired: a code with marks and no carrier period would never end a mark; it is not sent.
TEST_F(SendLearn, CodeWithMarksAndNoPeriodIsNotSent) {
    RecordingPort port;
    IrCodeBuffer code = Code(0, {560, -560});
    port.Send(&code, Tarvel::SingleSending);
    EXPECT_TRUE(port.passes.empty());
    IrCodeBuffer pause = Code(0, {-50000});
    port.Send(&pause, Tarvel::SingleSending);
    EXPECT_EQ(port.passes.size(), 1u) << "spaces alone need no carrier";
}

TEST_F(SendLearn, LearnRaisesWithoutTimeSlicingAndAnalyses) {
    RecordingPort port;
    // The gaps of 20000 at indices 3 and 7 close two equal frames of three entries. Analysis keeps
    // the first frame with its gap, hence count 4 and repeatStart 0; the second frame and the
    // trailing 500 are dropped.
    port.toCapture = {500, -500, 500, -20000, 500, -500, 500, -20000, 500};
    IrCodeBuffer code = Code(99, {1, 2, 3}, 7);
    port.Learn(&code, true);
    EXPECT_EQ(code.period, 38);
    EXPECT_EQ(code.count, 4);
    EXPECT_EQ(code.repeatStart, 0);
    EXPECT_EQ(Changes(), (std::vector<SchedulingChange>{{ce_set_thread_quantum, 0},
                                                        {ce_set_thread_priority, 0},
                                                        {ce_set_thread_priority, 200},
                                                        {ce_set_thread_quantum, 50}}));
    port.Learn(&code, false);
    EXPECT_EQ(code.count, 9) << "without analysis the code stays as captured";
}

TEST_F(SendLearn, PortIsOpenedInInfraredModeAndPutBack) {
    // Each setting differs from what infrared mode needs, so both the change and the way back can
    // be seen.
    DCB initial = handheld::comm::default_dcb();
    initial.BaudRate = 115200;
    handheld::set_dcb_flags(initial, 0xFFFFFFFF); // every flag on, the unused bits too
    initial.ByteSize = 7;
    initial.Parity = EVENPARITY;
    initial.StopBits = TWOSTOPBITS;
    COMMTIMEOUTS timeouts{1, 2, 3, 4, 5};
    handheld::comm::declare_port(u"COM3:", initial, timeouts);
    handheld::comm::clear_calls();

    auto driver = CreateDriver(kUnsupportedProcessor);
    IrCodeBuffer code = Code(26, {560});
    driver->Send(&code, Tarvel::SingleSending);

    auto calls = handheld::comm::calls();
    std::vector<Call> kinds;
    for (const auto& c : calls)
        kinds.push_back(c.call);
    // Old timeouts and state are read before they are replaced, and put back in reverse order with
    // the port still open. A failed match must stop the test, because the checks below index into
    // calls by these positions.
    ASSERT_EQ(kinds,
              (std::vector<Call>{Call::open, Call::get_timeouts, Call::set_timeouts,
                                 Call::get_state, Call::set_state, Call::escape, Call::escape,
                                 Call::set_state, Call::set_timeouts, Call::close}));
    const COMMTIMEOUTS& quick = calls[2].timeouts;
    // MAXDWORD with zero read totals makes a read return at once with whatever bytes have already
    // arrived.
    EXPECT_EQ(quick.ReadIntervalTimeout, MAXDWORD);
    EXPECT_EQ(quick.ReadTotalTimeoutMultiplier + quick.ReadTotalTimeoutConstant +
                  quick.WriteTotalTimeoutMultiplier + quick.WriteTotalTimeoutConstant,
              0u);
    const DCB& infrared = calls[4].dcb;
    EXPECT_EQ(infrared.BaudRate, 256000u);
    // From all ones, bits 1 to 6 and 8 to 14 are cleared, while bits 0 and 7 and the unused bits
    // from 15 up stay set.
    EXPECT_EQ(handheld::dcb_flags(infrared), 0xFFFF8081u);
    EXPECT_EQ(infrared.ByteSize, 8);
    EXPECT_EQ(infrared.Parity, NOPARITY);
    EXPECT_EQ(infrared.StopBits, ONESTOPBIT);
    EXPECT_EQ(calls[5].function, SETIR);
    EXPECT_EQ(calls[6].function, CLRIR);
    EXPECT_EQ(calls[7].dcb.BaudRate, 115200u);
    EXPECT_EQ(handheld::dcb_flags(calls[7].dcb), 0xFFFFFFFFu);
    EXPECT_EQ(calls[8].timeouts.WriteTotalTimeoutConstant, 5u);

    auto state = handheld::comm::port_state(u"COM3:");
    EXPECT_FALSE(state->open);
    EXPECT_FALSE(state->infrared);
    EXPECT_EQ(state->dcb.ByteSize, 7);
}

TEST_F(SendLearn, FlagsOffStayOff) {
    DCB initial{};
    initial.BaudRate = 9600;
    initial.ByteSize = 8;
    handheld::comm::declare_port(u"COM3:", initial);
    handheld::comm::clear_calls();
    RecordingPort port;
    IrCodeBuffer code = Code(26, {560});
    port.Send(&code, Tarvel::SingleSending);
    // Index 4 is the switch to infrared state, as in the sequence above. Starting from 0, only
    // bits 0 and 7 are turned on; the unused bits, kept as 1 in the test above, are kept as 0
    // here.
    EXPECT_EQ(handheld::dcb_flags(handheld::comm::calls()[4].dcb), 0x81u);
}

TEST_F(SendLearn, BusyOrMissingPortIsSilentAndSendingGoesOn) {
    // The port is held elsewhere: the open fails and the pass still runs.
    auto opener = handheld::find_stream_device(u"COM");
    auto holder = opener(u"COM3:", 0, 0);
    RecordingPort port;
    IrCodeBuffer code = Code(26, {560});
    port.Send(&code, Tarvel::SingleSending);
    ASSERT_EQ(port.passes.size(), 1u);
    EXPECT_FALSE(port.passes[0].portOpen);
    holder.reset();

    // No port declared or found at all.
    handheld::comm::reset();
    handheld::registry::reset();
    RecordingPort lonely;
    lonely.Send(&code, Tarvel::SingleSending);
    EXPECT_EQ(lonely.passes.size(), 1u);
    EXPECT_STREQ(lonely.GetPortName(), L"");
}

TEST_F(SendLearn, FallbackSendsNothingAndLearnsNothing) {
    for (int kind : {kUnsupportedProcessor, kDefaultPort}) {
        auto driver = CreateDriver(kind);
        handheld::infrared::clear_output();
        // With a back end that drives the pins, a mark of 560 at period 26 gives 22 cycles, so the
        // zero below comes from the fallback itself.
        IrCodeBuffer code = Code(26, {560, -560, 560});
        driver->Send(&code, Tarvel::SingleSending);
        EXPECT_EQ(handheld::infrared::carrier_cycles(), 0u);
        handheld::infrared::play(std::vector<int32_t>{560, -560, 560}, 38000, Now());
        driver->Learn(&code, true);
        // The record went in with count 3 and period 26 while a signal was playing: Learn clears
        // it even when nothing is captured.
        EXPECT_EQ(code.count, 0);
        EXPECT_EQ(code.period, 0);
    }
}

} // namespace
} // namespace tarvel_test
