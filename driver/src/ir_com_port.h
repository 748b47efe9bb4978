// The infrared serial port: found through the registry's active drivers when no name is set,
// opened and switched to infrared mode around every send and learn, and put back as found.
#pragma once

#include "platform/kernel/comm.h"
#include "platform/kernel/types.h"

class IrComPort {
  public:
    static constexpr unsigned name_units = 260;

    IrComPort();
    ~IrComPort();
    IrComPort(const IrComPort&) = delete;
    IrComPort& operator=(const IrComPort&) = delete;

    // Keeps at most 259 units of the name; null or empty asks for the automatic choice.
    void SetName(const wchar_t* name);
    const wchar_t* Name() const { return name_; }
    bool IsOpen() const { return handle_ != INVALID_HANDLE_VALUE; }

    // Any failure leaves the port closed, silently: sending and learning go on without it.
    void Open();
    void Close();

    // The active serial driver whose friendly name holds "RC MODE IRDA", else "INFRARED PORT".
    static const wchar_t* FindDefault();
    // The "Name" of the first active "COM" driver whose friendly name, in upper case, holds
    // `pattern`; empty when there is none. The result stays valid until the next search.
    static const wchar_t* FindByFriendlyName(const wchar_t* pattern);

  private:
    wchar_t name_[name_units];
    HANDLE handle_;
    COMMTIMEOUTS savedTimeouts_;
    DCB savedState_;
};
