// The infrared port driver: one process-wide driver object, chosen by processor, that sends
// infrared codes and learns them from a hand-held remote. The only header of the driver that
// other deliverables include.
#pragma once

#include <cstddef>
#include <cstdint>

#if defined(TARVEL_BUILDING)
#define TARVEL_API __attribute__((visibility("default")))
#else
#define TARVEL_API
#endif

// One infrared code, passed by pointer; the caller owns it. Three separately built
// deliverables share this layout (little-endian, 812 bytes).
struct IrCodeBuffer {
    static constexpr int capacity = 200;

    uint8_t period; // carrier period in microseconds (0: none known)
    uint8_t unused[3];
    int32_t durations[capacity]; // microseconds: a mark positive, a space negative, 0 nothing
    int32_t count;               // valid entries of durations, 0 to 200
    int32_t repeatStart;         // index of the first entry of the repeated part
};
static_assert(sizeof(IrCodeBuffer) == 812);
static_assert(offsetof(IrCodeBuffer, period) == 0);
static_assert(offsetof(IrCodeBuffer, unused) == 1);
static_assert(offsetof(IrCodeBuffer, durations) == 4);
static_assert(offsetof(IrCodeBuffer, count) == 804);
static_assert(offsetof(IrCodeBuffer, repeatStart) == 808);

class TARVEL_API Tarvel {
  public:
    // Asked after each transmission pass; true ends the sending.
    typedef bool (*DoneCallback)();

    Tarvel(const Tarvel&) {}
    Tarvel& operator=(const Tarvel&) { return *this; }
    virtual ~Tarvel() {}

    // The stored port name; empty while the choice is automatic and no port has been found.
    virtual const wchar_t* GetPortName() = 0;
    // An empty name asks for the automatic choice at the next send or learn.
    virtual void SetPortName(const wchar_t* name) = 0;
    // Sends the code from index 0, then from repeatStart, until `done` returns true.
    virtual void Send(IrCodeBuffer* code, DoneCallback done) = 0;
    // Fills the code from the receiver (count 0: nothing received); with `analyse` it is then
    // shortened to its frame structure and repeatStart set.
    virtual void Learn(IrCodeBuffer* code, bool analyse) = 0;

    // The process-wide driver, chosen by processor at the first call.
    static Tarvel& GetInstance();
    // The completion test that sends a code exactly once.
    static bool SingleSending() { return true; }

  protected:
    Tarvel() {}

  private:
    static const wchar_t* const Auto;
};
