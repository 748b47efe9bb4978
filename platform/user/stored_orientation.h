// The handheld keeps its screen's orientation across starts: every turn is written to its
// registry, and it starts in the orientation written there (portrait when none is).
#pragma once

#include "platform/user/window_manager.h"

namespace handheld::screen {

// Where the orientation is kept: HKEY_LOCAL_MACHINE\System\GDI\Rotation, value "Angle" (a
// DWORD: 0 for portrait, 90 for landscape).
constexpr const wchar_t* kRotationKey = L"System\\GDI\\Rotation";
constexpr const wchar_t* kRotationValue = L"Angle";

// The orientation the registry keeps (any angle but 90 and 270 is portrait).
Orientation stored_orientation();
// Writes the orientation to the registry.
void store_orientation(Orientation orientation);
// Turns the screen to the kept orientation, as the handheld does when it starts.
void restore_orientation();

} // namespace handheld::screen
