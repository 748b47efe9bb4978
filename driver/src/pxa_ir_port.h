// The back end for Intel PXA processors: transmitter on GPIO 47, receiver on GPIO 46, timing on
// the free-running OS timer (3.6864 MHz); every interrupt is masked while a pass or a capture
// runs.
#pragma once

#include "driver/src/serial_ir_port.h"
#include "platform/hardware/register.h"

class PxaIrPort : public SerialIrPort {
  public:
    PxaIrPort();
    ~PxaIrPort() override;

    void Send(IrCodeBuffer* code, DoneCallback done) override;
    void Learn(IrCodeBuffer* code, bool analyse) override;

  protected:
    void TransmitFrom(const IrCodeBuffer* code, unsigned start) override;
    void Capture(IrCodeBuffer* code) override;

  private:
    using RegisterPtr = handheld::RegisterPtr;

    // All three pages mapped; without them the back end leaves the hardware alone and emits
    // nothing.
    bool Mapped() const { return gpio_ && osTimer_ && interrupts_; }
    void RestoreRegisters();
    void MaskInterrupts();
    void RestoreInterrupts();
    void Wait(DWORD ticks);
    void WaitLong(uint64_t ticks);
    bool ReceiverHigh();
    bool CaptureFrames(IrCodeBuffer* code);

    RegisterPtr gpio_;
    RegisterPtr gplr1_;
    RegisterPtr gpdr1_;
    RegisterPtr gpsr1_;
    RegisterPtr gpcr1_;
    RegisterPtr gafr1L_;
    DWORD savedGpdr1_ = 0;
    DWORD savedGafr1L_ = 0;
    RegisterPtr osTimer_;
    RegisterPtr oscr_;
    DWORD markStart_ = 0;
    DWORD waitTarget_ = 0; // start of a wait, or the time the line went high
    RegisterPtr interrupts_;
    RegisterPtr icmr_;
    DWORD savedIcmr_ = 0;
};
