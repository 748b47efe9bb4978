/*
 * Keeps a table of declared ports and a log of the calls made on them, both under one lock.
 * CreateFileW reaches open_port through the registered "COM" device and gets a SerialPort, which
 * holds only a name and a generation, not the state itself. The public functions turn a handle
 * into that object, check their arguments, and then read or change the table entry through
 * with_state, which also logs the call. A port must be declared before it can be opened.
 */
#include "platform/kernel/comm.h"

#include <map>
#include <memory>
#include <mutex>

#include "platform/hardware/infrared.h"
#include "platform/kernel/kernel_object.h"
#include "platform/kernel/last_error.h"
#include "platform/kernel/suspension.h"

namespace handheld::comm {
namespace {

// Folds only a to z; other characters stay as they are. Names are folded both when declared and
// when looked up, so "com3:" finds "COM3:".
std::u16string upper(std::u16string_view text) {
    std::u16string result(text);
    for (auto& unit : result) {
        if (unit >= u'a' && unit <= u'z')
            unit = static_cast<char16_t>(unit - u'a' + u'A');
    }
    return result;
}

struct Ports {
    handheld::KernelMutex lock;
    std::map<std::u16string, PortState> by_name;
    std::vector<PortCall> calls;
    // Bumped by reset so that handles of an earlier set-up record nothing.
    unsigned generation = 0;
};

// Allocated once and never freed, so a port handle closed during program exit still finds the
// table.
Ports& ports() {
    static Ports* instance = new Ports;
    return *instance;
}

// An open infrared serial port. Closing the last handle closes the port.
class SerialPort : public KernelObject {
  public:
    SerialPort(std::u16string name, unsigned generation)
        : name_(std::move(name)), generation_(generation) {}
    ~SerialPort() override;

    // Runs `action` on the port's state and records the call; false when the port is gone.
    template <class Action> bool with_state(Call call, Action action);

  private:
    std::u16string name_;
    unsigned generation_;
};

// The action changes the state and fills in the record while the lock is held, so the log order
// matches the order of the changes. A refused call never gets here and leaves no record.
template <class Action> bool SerialPort::with_state(Call call, Action action) {
    auto& p = ports();
    std::lock_guard guard(p.lock);
    auto it = p.by_name.find(name_);
    // The name alone is not enough. If a port is opened in generation 0, then reset and declared
    // again, the old handle would otherwise mark the new port closed when it goes away.
    if (p.generation != generation_ || it == p.by_name.end())
        return false;
    PortCall record{call, name_};
    action(it->second, record);
    p.calls.push_back(record);
    return true;
}

SerialPort::~SerialPort() {
    with_state(Call::close, [](PortState& state, PortCall&) {
        state.open = false;
        state.infrared = false;
    });
    // What the transmitter sent up to now is complete: its trailing space ends here.
    infrared::flush();
}

// Access and share mode are ignored. The port is marked open and logged under one lock, so two
// threads cannot both get it. The handle keeps the table's upper-case key, not the caller's
// spelling.
std::shared_ptr<KernelObject> open_port(const std::u16string& name, DWORD, DWORD) {
    auto& p = ports();
    std::lock_guard guard(p.lock);
    auto it = p.by_name.find(upper(name));
    if (it == p.by_name.end()) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return nullptr;
    }
    if (it->second.open) {
        // A serial port has one user at a time, whatever the share mode asks.
        SetLastError(ERROR_SHARING_VIOLATION);
        return nullptr;
    }
    it->second.open = true;
    p.calls.push_back({Call::open, it->first});
    return std::make_shared<SerialPort>(it->first, p.generation);
}

std::shared_ptr<SerialPort> port_of(HANDLE handle) {
    auto port = lookup_handle_as<SerialPort>(handle);
    if (!port)
        SetLastError(ERROR_INVALID_HANDLE);
    return port;
}

BOOL refuse(DWORD error) {
    SetLastError(error);
    return FALSE;
}

} // namespace

DCB default_dcb() {
    DCB dcb{};
    dcb.DCBlength = sizeof(DCB);
    dcb.BaudRate = 9600;
    dcb.fBinary = 1;
    dcb.fDtrControl = DTR_CONTROL_ENABLE;
    dcb.fRtsControl = RTS_CONTROL_ENABLE;
    dcb.XonLim = 2048;
    dcb.XoffLim = 512;
    dcb.ByteSize = 8;
    dcb.Parity = NOPARITY;
    dcb.StopBits = ONESTOPBIT;
    dcb.XonChar = 0x11;
    dcb.XoffChar = 0x13;
    return dcb;
}

// A repeated declaration replaces the settings and time-outs but leaves the open and infrared
// flags, so a handle already open still excludes a second one.
void declare_port(std::u16string name, const DCB& dcb, const COMMTIMEOUTS& timeouts) {
    register_stream_device(u"COM", open_port);
    auto& p = ports();
    std::lock_guard guard(p.lock);
    auto& state = p.by_name[upper(name)];
    state.dcb = dcb;
    state.timeouts = timeouts;
}

std::optional<PortState> port_state(std::u16string_view name) {
    auto& p = ports();
    std::lock_guard guard(p.lock);
    auto it = p.by_name.find(upper(name));
    if (it == p.by_name.end())
        return std::nullopt;
    return it->second;
}

std::vector<PortCall> calls() {
    auto& p = ports();
    std::lock_guard guard(p.lock);
    return p.calls;
}

void clear_calls() {
    auto& p = ports();
    std::lock_guard guard(p.lock);
    p.calls.clear();
}

// Raising the generation cuts off the handles that are still open; clearing the table alone would
// let them act on a later port of the same name.
void reset() {
    auto& p = ports();
    std::lock_guard guard(p.lock);
    p.by_name.clear();
    p.calls.clear();
    ++p.generation;
}

} // namespace handheld::comm

using handheld::comm::Call;
using handheld::comm::PortCall;
using handheld::comm::PortState;

BOOL GetCommState(HANDLE handle, LPDCB dcb) {
    auto port = handheld::comm::port_of(handle);
    if (!port)
        return FALSE;
    if (!dcb)
        return handheld::comm::refuse(ERROR_INVALID_PARAMETER);
    port->with_state(Call::get_state, [dcb](PortState& state, PortCall& record) {
        *dcb = state.dcb;
        // The stored record may carry whatever length the caller of SetCommState gave, so the true
        // size, 28, is put in.
        dcb->DCBlength = sizeof(DCB);
        record.dcb = *dcb;
    });
    return TRUE;
}

BOOL SetCommState(HANDLE handle, LPDCB dcb) {
    auto port = handheld::comm::port_of(handle);
    if (!port)
        return FALSE;
    // The null test comes first because the others read the record. Byte sizes 5 and 8 pass, 4 and
    // 9 do not; a refused record leaves the old settings in force.
    if (!dcb || dcb->BaudRate == 0 || dcb->ByteSize < 5 || dcb->ByteSize > 8)
        return handheld::comm::refuse(ERROR_INVALID_PARAMETER);
    port->with_state(Call::set_state, [dcb](PortState& state, PortCall& record) {
        state.dcb = *dcb;
        record.dcb = *dcb;
    });
    return TRUE;
}

BOOL GetCommTimeouts(HANDLE handle, LPCOMMTIMEOUTS timeouts) {
    auto port = handheld::comm::port_of(handle);
    if (!port)
        return FALSE;
    if (!timeouts)
        return handheld::comm::refuse(ERROR_INVALID_PARAMETER);
    port->with_state(Call::get_timeouts, [timeouts](PortState& state, PortCall& record) {
        *timeouts = state.timeouts;
        record.timeouts = state.timeouts;
    });
    return TRUE;
}

BOOL SetCommTimeouts(HANDLE handle, LPCOMMTIMEOUTS timeouts) {
    auto port = handheld::comm::port_of(handle);
    if (!port)
        return FALSE;
    if (!timeouts)
        return handheld::comm::refuse(ERROR_INVALID_PARAMETER);
    port->with_state(Call::set_timeouts, [timeouts](PortState& state, PortCall& record) {
        state.timeouts = *timeouts;
        record.timeouts = *timeouts;
    });
    return TRUE;
}

BOOL EscapeCommFunction(HANDLE handle, DWORD function) {
    auto port = handheld::comm::port_of(handle);
    if (!port)
        return FALSE;
    // The known codes run from 1 to 11 with a gap at 7, which a range test alone would let
    // through.
    if (function < SETXOFF || function > CLRIR || function == 7)
        return handheld::comm::refuse(ERROR_INVALID_PARAMETER);
    // Only SETIR and CLRIR change the port; the other codes are merely logged.
    port->with_state(Call::escape, [function](PortState& state, PortCall& record) {
        if (function == SETIR)
            state.infrared = true;
        else if (function == CLRIR)
            state.infrared = false;
        record.function = function;
    });
    return TRUE;
}
