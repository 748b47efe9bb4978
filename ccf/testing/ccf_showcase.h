// CCF files for the window tests: a showcase with every kind of object that also looks like a
// real remote (nested frames, bevelled buttons, labels in every font), and hostile files.
#pragma once

#include <cstdint>

#include "ccf/testing/ccf_writer.h"

namespace ccftest {

// A NEC code (38 kHz) for this address and command as a CCF raw code.
IRCode Nec(uint8_t address, uint8_t command);

// NEC address of every code in the showcase; each button's command is listed with it.
constexpr uint8_t kShowcaseAddress = 0x04;

// Homes "Empty home" (no panels) and "Living room"; devices "TV" (two panels), "Radio" and one
// without a name; macros "Evening" and "Night". Buttons send NEC codes (address 0x04):
// Living room: "TV" jumps to TV (kind 3), "Radio" to Radio (kind 9), "Evening" is a device
// alias; TV panel 1: "Power" 0x08, "Mute" 0x09, "Vol +" 0x0A, "Vol -" 0x0B, "Ch +" 0x0C,
// "Ch -" 0x0D, "Radio!" jumps to Radio and then sends 0x20, "Wait" waits 300 ms and sends
// 0x21, "Alias" runs "Mute", "Odd" runs kinds 5, 7, 8, sends 0x22 and ends at kind 12;
// TV panel 2: fonts 0 and 7, an icon with bit 15, a button without a state-0 icon.
File ShowcaseFile(bool color);

enum class Hostile {
    kSharedFrames,     // 10,000 buttons through a frame shared 100 times
    kAliasCycle,       // buttons that run each other, 255 times each
    kJumpBackAndForth, // 255 jumps between two devices of large panels, in one press
    kHugeElements,     // frames and buttons of 65,535 pixels a side, icons to match
};
File HostileFile(Hostile kind);

// Overlapping icon records: a run of 0x08 bytes read from any of its first bytes is a valid 1-bit
// icon of 2056 × 2056 pixels (its header and pixel data are all 0x08), whose 528,392 bytes of
// pixel data decode to 4,227,136 indices. Home "Jumps" holds a button at (0, 0) whose `jumps`
// jumps go back and forth between devices "A" and "B"; their panels hold three buttons with the
// run's first icon in every state. Devices "P0", "P1", ... (`pagedDevices` of them) each hold
// three buttons with 12 icons of their own from the run. Another even `runByte` makes a run of
// 1-bit icons of runByte × 257 pixels a side.
constexpr uint16_t kOverlappingIconSide = 2056;
constexpr int kOverlappingIconsAPanel = 12;
File OverlappingIconsFile(int pagedDevices, int jumps, uint8_t runByte = 0x08);

} // namespace ccftest
