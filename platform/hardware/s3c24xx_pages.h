// The two register pages of the simulated Samsung S3C24xx that carry the infrared transceiver:
// GPIO port H (transmitter on pin 6, receiver on pin 7) and the PWM timers (timer 3).
#pragma once

#include <optional>

#include "platform/hardware/stored_page.h"

namespace handheld::hardware {

class S3c24xxGpioPage : public StoredPage {
  public:
    static constexpr DWORD gphcon = 0x70;
    static constexpr DWORD gphdat = 0x74;
    static constexpr DWORD gphup = 0x78;

    DWORD read(DWORD offset) override;
    void write(DWORD offset, DWORD value) override;
    void reset() override;

  private:
    bool pin_is_output(int pin);
    void drive_transmitter();
};

class S3c24xxTimerPage : public StoredPage {
  public:
    static constexpr DWORD tcfg0 = 0x00;
    static constexpr DWORD tcfg1 = 0x04;
    static constexpr DWORD tcon = 0x08;
    static constexpr DWORD tcntb3 = 0x30;
    static constexpr DWORD tcmpb3 = 0x34;
    static constexpr DWORD tcnto3 = 0x38;

    DWORD read(DWORD offset) override;
    void write(DWORD offset, DWORD value) override;
    void reset() override;
    // When a running timer 3 reaches 0, or nullopt.
    std::optional<int64_t> expiry() const;

  private:
    int64_t tick_ns();
    DWORD count_at(int64_t now) const;
    void write_tcon(DWORD value);

    bool running_ = false;
    DWORD count_ = 0;     // the count when counting started, or the frozen count
    int64_t since_ = 0;   // when counting started
    int64_t tick_ns_ = 1; // tick length fixed at start
};

} // namespace handheld::hardware
