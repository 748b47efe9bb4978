// Test hooks around a hint's thread, off unless a test turns them on; only the tests' build sets
// them (the program's own entry never does).
//
// The end of the program: a hint's thread can be held before it lays its window out until the
// program's end has begun, and for a time after, so that a test can show what a hint thread
// still running at the end would do.
//
// The order of threads: a hint's thread can start late, and the thread that opens a dialog can
// bring the dialog in front late after starting the dialog's hint, each by a chosen time of the
// one clock, so that a test can force either order of the hint and the window it opens with.
#pragma once

#include <cstdint>

// The longest hold or delay taken; longer asks are cut to it.
constexpr uint32_t kLongestHintHoldForTestMs = 60000;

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

// Sets the delay of every hint's start, before its window is made (0: none).
void SetHintStartDelayForTest(uint32_t milliseconds);
// Sets the delay between a dialog's start of its hint and the dialog's coming in front (0: none).
void SetDialogActivationDelayForTest(uint32_t milliseconds);
// On a hint's thread, first thing: waits the hint-start delay.
void DelayHintStartForTest();
// On the thread of a dialog that has just started its hint: waits the dialog-activation delay,
// busy as a thread that does not look at its messages.
void DelayDialogActivationForTest();
