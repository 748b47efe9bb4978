// The back end for Samsung S3C24xx processors: transmitter on GPIO port H pin 6, receiver on
// pin 7, every timed wait on PWM timer 3 (30 ns ticks with prescaler 0, 0.99 us with 0x20).
#pragma once

#include "driver/src/serial_ir_port.h"
#include "platform/hardware/register.h"

class S3C24xxIrPort : public SerialIrPort {
  public:
    S3C24xxIrPort();
    ~S3C24xxIrPort() override;

    void Send(IrCodeBuffer* code, DoneCallback done) override;
    void Learn(IrCodeBuffer* code, bool analyse) override;

  protected:
    void TransmitFrom(const IrCodeBuffer* code, unsigned start) override;
    void Capture(IrCodeBuffer* code) override;

  private:
    using RegisterPtr = handheld::RegisterPtr;

    // Both pages mapped; without them the back end leaves the hardware alone and emits nothing.
    bool Mapped() const { return portH_ && timers_; }
    void SetUp(bool transmitting);
    void RestoreRegisters();
    void SetPrescaler(DWORD prescaler);
    void StartTimer(DWORD ticks); // up to the first non-zero read
    void StopTimer();
    void RunTimer(DWORD ticks); // a plain wait of 1 to 65,535 ticks
    void WaitTicks(uint64_t ticks);
    bool ReceiverHigh();
    bool CaptureFrames(IrCodeBuffer* code);

    RegisterPtr portH_;
    RegisterPtr gphcon_;
    RegisterPtr gphdat_;
    DWORD savedGphcon_ = 0;
    RegisterPtr timers_;
    RegisterPtr tcfg0_;
    RegisterPtr tcfg1_;
    RegisterPtr tcon_;
    RegisterPtr tcntb3_;
    RegisterPtr tcnto3_;
    DWORD savedTcfg0_ = 0;
    DWORD savedTcfg1_ = 0;
    DWORD savedTcon_ = 0;
    DWORD savedTcntb3_ = 0;
};
