// The "Ir Port" popup of the main menu: "<Auto>" and the active serial drivers of the registry
// that can be an infrared port.
#pragma once

#include <vector>

#include "platform/classlib/cstring.h"
#include "platform/classlib/ctrl_wrappers.h"

// The texts of the ports under HKEY_LOCAL_MACHINE\Drivers\Active: "COMn:", three blanks and the
// driver's friendly name, without serial, Bluetooth and USB ports, sorted without regard to case.
std::vector<CString> ReadPortTexts();

// Appends the ports to the popup after "<Auto>" and checks the one the stored port begins, else
// "<Auto>".
void FillPortMenu(CMenu& popup, const std::vector<CString>& ports, const CString& storedPort);

// The popup position of a command when it is a port item ("<Auto>" is 0), else -1.
int PortPositionOfCommand(UINT id);
// The port name an item text chooses: up to its first blank for a "COM" text, else empty
// (automatic choice).
CString PortNameOfItem(const CString& text);
