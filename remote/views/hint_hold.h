// A test hook for the end of the program: a hint's thread can be held before it lays its window
// out until the program's end has begun, and for a time after, so that a test can show what a
// hint thread still running at the end would do. Off unless a test turns it on.
#pragma once

#include <cstdint>

// Turns the hold on for that many milliseconds (0: off). The process's exit is then kept open as
// long, so that a thread still running meets the objects the exit destroys.
void SetHintHoldForTest(uint32_t milliseconds);
// The application object's end has begun: held hints go on.
void NoteProgramEndBegun();
// On a hint's thread, before its layout: with the hold on, waits until the end has begun, then
// for the time set.
void HoldHintForTest();
// How many hint threads the hold keeps waiting now.
int HintsHeldForTest();
