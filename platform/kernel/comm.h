// Serial ports of the handheld: settings (DCB), time-outs, and the infrared mode switch.
// The emulated handheld has an infrared serial port under each name that the test or desktop
// set-up declares ("COM3:"); it is opened with CreateFileW, one handle at a time, and it keeps
// every call made on it, in order, for tests.
#pragma once

#include <cstddef>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "platform/kernel/types.h"

// The port settings, with the handheld's 28-byte layout; the flags share one 32-bit word,
// fBinary in bit 0 up to fAbortOnError in bit 14.
struct DCB {
    DWORD DCBlength;
    DWORD BaudRate;
    DWORD fBinary : 1;
    DWORD fParity : 1;
    DWORD fOutxCtsFlow : 1;
    DWORD fOutxDsrFlow : 1;
    DWORD fDtrControl : 2;
    DWORD fDsrSensitivity : 1;
    DWORD fTXContinueOnXoff : 1;
    DWORD fOutX : 1;
    DWORD fInX : 1;
    DWORD fErrorChar : 1;
    DWORD fNull : 1;
    DWORD fRtsControl : 2;
    DWORD fAbortOnError : 1;
    DWORD fDummy2 : 17;
    WORD wReserved;
    WORD XonLim;
    WORD XoffLim;
    BYTE ByteSize;
    BYTE Parity;
    BYTE StopBits;
    char XonChar;
    char XoffChar;
    char ErrorChar;
    char EofChar;
    char EvtChar;
    WORD wReserved1;
};
using LPDCB = DCB*;
static_assert(sizeof(DCB) == 28);
static_assert(offsetof(DCB, BaudRate) == 4);
static_assert(offsetof(DCB, wReserved) == 12);
static_assert(offsetof(DCB, ByteSize) == 18);
static_assert(offsetof(DCB, StopBits) == 20);
static_assert(offsetof(DCB, wReserved1) == 26);

struct COMMTIMEOUTS {
    DWORD ReadIntervalTimeout;
    DWORD ReadTotalTimeoutMultiplier;
    DWORD ReadTotalTimeoutConstant;
    DWORD WriteTotalTimeoutMultiplier;
    DWORD WriteTotalTimeoutConstant;
};
using LPCOMMTIMEOUTS = COMMTIMEOUTS*;

constexpr BYTE NOPARITY = 0;
constexpr BYTE ODDPARITY = 1;
constexpr BYTE EVENPARITY = 2;
constexpr BYTE MARKPARITY = 3;
constexpr BYTE SPACEPARITY = 4;
constexpr BYTE ONESTOPBIT = 0;
constexpr BYTE ONE5STOPBITS = 1;
constexpr BYTE TWOSTOPBITS = 2;
constexpr DWORD DTR_CONTROL_DISABLE = 0;
constexpr DWORD DTR_CONTROL_ENABLE = 1;
constexpr DWORD DTR_CONTROL_HANDSHAKE = 2;
constexpr DWORD RTS_CONTROL_DISABLE = 0;
constexpr DWORD RTS_CONTROL_ENABLE = 1;
constexpr DWORD RTS_CONTROL_HANDSHAKE = 2;
constexpr DWORD RTS_CONTROL_TOGGLE = 3;

// EscapeCommFunction codes.
constexpr DWORD SETXOFF = 1;
constexpr DWORD SETXON = 2;
constexpr DWORD SETRTS = 3;
constexpr DWORD CLRRTS = 4;
constexpr DWORD SETDTR = 5;
constexpr DWORD CLRDTR = 6;
constexpr DWORD SETBREAK = 8;
constexpr DWORD CLRBREAK = 9;
constexpr DWORD SETIR = 10;
constexpr DWORD CLRIR = 11;

// Each fails with ERROR_INVALID_HANDLE for a handle that is not an open serial port and with
// ERROR_INVALID_PARAMETER for a null record; SetCommState also refuses a zero baud rate and a
// byte size outside 5..8; EscapeCommFunction refuses unknown codes.
BOOL GetCommState(HANDLE port, LPDCB dcb);
BOOL SetCommState(HANDLE port, LPDCB dcb);
BOOL GetCommTimeouts(HANDLE port, LPCOMMTIMEOUTS timeouts);
BOOL SetCommTimeouts(HANDLE port, LPCOMMTIMEOUTS timeouts);
BOOL EscapeCommFunction(HANDLE port, DWORD function);

namespace handheld {

// The DCB's flag word as one value (bit 0 fBinary ... bit 14 fAbortOnError, 15-31 fDummy2).
inline DWORD dcb_flags(const DCB& dcb) {
    DWORD flags;
    std::memcpy(&flags, reinterpret_cast<const BYTE*>(&dcb) + 8, sizeof flags);
    return flags;
}
inline void set_dcb_flags(DCB& dcb, DWORD flags) {
    std::memcpy(reinterpret_cast<BYTE*>(&dcb) + 8, &flags, sizeof flags);
}

} // namespace handheld

namespace handheld::comm {

// One call made on a declared port.
enum class Call { open, get_state, set_state, get_timeouts, set_timeouts, escape, close };
struct PortCall {
    Call call;
    std::u16string port;     // as declared, upper case ("COM3:")
    DCB dcb{};               // get_state: what was returned; set_state: what was given
    COMMTIMEOUTS timeouts{}; // likewise for the time-outs
    DWORD function = 0;      // escape: the code
};

struct PortState {
    bool open = false;
    bool infrared = false; // switched to infrared mode (SETIR) and not back (CLRIR)
    DCB dcb{};
    COMMTIMEOUTS timeouts{};
};

// A port at 9600 baud, 8 data bits, no parity, one stop bit, binary mode, DTR and RTS on.
DCB default_dcb();

// Makes an infrared serial port exist under `name` (compared without regard to case), with the
// settings it reports until they are changed. Declaring it again resets its settings.
void declare_port(std::u16string name, const DCB& dcb = default_dcb(),
                  const COMMTIMEOUTS& timeouts = {});
std::optional<PortState> port_state(std::u16string_view name);
std::vector<PortCall> calls();
void clear_calls();
// No ports, no calls (open handles keep working until closed, but record nothing).
void reset();

} // namespace handheld::comm
