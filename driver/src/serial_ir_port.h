// The driver for a processor without pin support, and the base of the processor back ends:
// it owns the infrared serial port and runs the send and learn loops at raised scheduling.
// TransmitFrom and Capture do nothing here; the back ends drive the pins.
#pragma once

#include "driver/Tarvel.h"
#include "driver/src/ir_com_port.h"

class SerialIrPort : public Tarvel {
  public:
    SerialIrPort() = default;
    ~SerialIrPort() override = default;

    const wchar_t* GetPortName() override;
    void SetPortName(const wchar_t* name) override;
    void Send(IrCodeBuffer* code, DoneCallback done) override;
    void Learn(IrCodeBuffer* code, bool analyse) override;

  protected:
    // Emits durations[start] to durations[count-1].
    virtual void TransmitFrom(const IrCodeBuffer* code, unsigned start);
    // Fills the code (period, count and repeatStart are 0 on entry) from the receiver.
    virtual void Capture(IrCodeBuffer* code);

    IrComPort port_;
};

// A code with a mark needs a carrier period: without one its marks would never end.
bool CanTransmit(const IrCodeBuffer* code);
