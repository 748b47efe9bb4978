/*
 * Finds, opens and restores the serial port used for infrared. Open takes the stored name or, when
 * that is empty, searches the registry's active drivers and stores what it finds. It reads the
 * timeouts and line state before changing them, and Close needs those copies to put the port back.
 * The search follows each active entry to its driver key and compares the friendly name found
 * there. Its result lives in one static buffer shared by all searches.
 */
#include "driver/src/ir_com_port.h"

#include <cwchar>
#include <cwctype>

#include "platform/kernel/files.h"
#include "platform/kernel/handles.h"
#include "platform/kernel/registry.h"

namespace {

constexpr unsigned kNameUnits = IrComPort::name_units;

// The infrared settings: binary mode and continue-on-XOFF on, every handshake and check off.
constexpr DWORD kKeptFlags = 0xFFFF8081;
// Bits 0 and 7 end up set, bits 1 to 6 and 8 to 14 cleared, and bit 15 upwards stays as the port
// had it: 0x1011 becomes 0x81.
constexpr DWORD kSetFlags = 0x81;
constexpr DWORD kInfraredBaudRate = 256000;

wchar_t lastFound[kNameUnits];

// A null source gives an empty text, and a longer name is cut at 259 units to leave room for the
// terminator.
void CopyName(wchar_t (&target)[kNameUnits], const wchar_t* source) {
    unsigned i = 0;
    for (; source && source[i] && i < kNameUnits - 1; ++i)
        target[i] = source[i];
    target[i] = 0;
}

// A text value into a 260-unit buffer, always terminated (a stored text may lack its
// terminator, and a longer one is refused).
bool ReadText(HKEY key, const wchar_t* value, wchar_t (&text)[kNameUnits]) {
    DWORD size = sizeof text;
    DWORD type = 0;
    if (RegQueryValueExW(key, value, nullptr, &type, reinterpret_cast<LPBYTE>(text), &size) !=
        ERROR_SUCCESS)
        return false;
    // The size comes back in bytes. Four units put the terminator at text[4]; a completely filled
    // buffer gives up its last unit to it.
    size_t units = size / sizeof(wchar_t);
    text[units < kNameUnits ? units : kNameUnits - 1] = 0;
    return true;
}

// The friendly name of a driver key, or of its first subkey when the key has none.
void ReadFriendlyName(HKEY driverKey, wchar_t (&friendly)[kNameUnits]) {
    if (ReadText(driverKey, L"FriendlyName", friendly))
        return;
    // The early returns below must leave an empty, terminated text, because EntryMatches searches
    // it whatever happened here.
    friendly[0] = 0;
    wchar_t subName[kNameUnits];
    DWORD subUnits = kNameUnits;
    if (RegEnumKeyExW(driverKey, 0, subName, &subUnits, nullptr, nullptr, nullptr, nullptr) !=
        ERROR_SUCCESS)
        return;
    HKEY sub = nullptr;
    if (RegOpenKeyExW(driverKey, subName, 0, KEY_READ, &sub) != ERROR_SUCCESS)
        return;
    if (!ReadText(sub, L"FriendlyName", friendly))
        friendly[0] = 0;
    RegCloseKey(sub);
}

// Only the driver's text is converted, so a search pattern must already be in upper case to match.
void ToUpper(wchar_t* text) {
    for (; *text; ++text)
        *text = static_cast<wchar_t>(std::towupper(static_cast<wint_t>(*text)));
}

// Whether one active-driver entry is a "COM" port whose driver's friendly name holds `pattern`;
// its name is then in `name`.
bool EntryMatches(HKEY active, const wchar_t* entry, const wchar_t* pattern,
                  wchar_t (&name)[kNameUnits]) {
    HKEY entryKey = nullptr;
    if (RegOpenKeyExW(active, entry, 0, KEY_READ, &entryKey) != ERROR_SUCCESS)
        return false;
    bool matches = false;
    wchar_t driverPath[kNameUnits];
    HKEY driverKey = nullptr;
    // The chain stops at the first failure, so driverKey is open, and closed below, only when all
    // four steps succeeded. `name` may be overwritten even for an entry that does not match.
    if (ReadText(entryKey, L"Name", name) && std::wcsncmp(name, L"COM", 3) == 0 &&
        ReadText(entryKey, L"Key", driverPath) &&
        RegOpenKeyExW(HKEY_LOCAL_MACHINE, driverPath, 0, KEY_READ, &driverKey) == ERROR_SUCCESS) {
        wchar_t friendly[kNameUnits];
        ReadFriendlyName(driverKey, friendly);
        RegCloseKey(driverKey);
        ToUpper(friendly);
        matches = std::wcsstr(friendly, pattern) != nullptr;
    }
    RegCloseKey(entryKey);
    return matches;
}

} // namespace

IrComPort::IrComPort() : handle_(INVALID_HANDLE_VALUE), savedTimeouts_{}, savedState_{} {
    name_[0] = 0;
}

IrComPort::~IrComPort() {
    Close();
}

void IrComPort::SetName(const wchar_t* name) {
    CopyName(name_, name);
}

const wchar_t* IrComPort::FindDefault() {
    const wchar_t* found = FindByFriendlyName(L"RC MODE IRDA");
    if (!found[0])
        found = FindByFriendlyName(L"INFRARED PORT");
    return found;
}

const wchar_t* IrComPort::FindByFriendlyName(const wchar_t* pattern) {
    // Cleared first, so that a failed search cannot return the name found by an earlier one.
    lastFound[0] = 0;
    HKEY active = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"Drivers\\Active", 0, KEY_READ, &active) !=
        ERROR_SUCCESS)
        return lastFound;
    wchar_t entry[kNameUnits];
    wchar_t name[kNameUnits];
    for (DWORD index = 0;; ++index) {
        // The call replaces this with the length it wrote, so the full capacity has to be set
        // again for each entry.
        DWORD entryUnits = kNameUnits;
        if (RegEnumKeyExW(active, index, entry, &entryUnits, nullptr, nullptr, nullptr, nullptr) !=
            ERROR_SUCCESS)
            break;
        if (EntryMatches(active, entry, pattern, name)) {
            CopyName(lastFound, name);
            break;
        }
    }
    RegCloseKey(active);
    return lastFound;
}

void IrComPort::Open() {
    // The name found is kept in name_, so later calls skip the search until SetName empties it.
    if (!name_[0])
        CopyName(name_, FindDefault());
    if (!name_[0])
        return;
    handle_ =
        CreateFileW(name_, GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    if (handle_ == INVALID_HANDLE_VALUE)
        return;

    GetCommTimeouts(handle_, &savedTimeouts_);
    // MAXDWORD with two zeros makes a read return at once with whatever has arrived; the zero
    // write values set no time limit on writing.
    COMMTIMEOUTS immediate{MAXDWORD, 0, 0, 0, 0};
    SetCommTimeouts(handle_, &immediate);

    savedState_.DCBlength = sizeof(DCB);
    GetCommState(handle_, &savedState_);
    // Changes go into a copy, so that savedState_ still holds the port's own settings for Close.
    DCB infrared = savedState_;
    infrared.BaudRate = kInfraredBaudRate;
    handheld::set_dcb_flags(infrared, (handheld::dcb_flags(infrared) & kKeptFlags) | kSetFlags);
    infrared.ByteSize = 8;
    infrared.Parity = NOPARITY;
    infrared.StopBits = ONESTOPBIT;
    SetCommState(handle_, &infrared);

    EscapeCommFunction(handle_, SETIR);
}

void IrComPort::Close() {
    // Makes a repeated Close, or one after a failed Open, do nothing; the destructor relies on
    // this.
    if (handle_ == INVALID_HANDLE_VALUE)
        return;
    EscapeCommFunction(handle_, CLRIR);
    SetCommState(handle_, &savedState_);
    SetCommTimeouts(handle_, &savedTimeouts_);
    CloseHandle(handle_);
    handle_ = INVALID_HANDLE_VALUE;
}
