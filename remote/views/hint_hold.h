// Test hooks around a hint's thread, off unless a test turns them on; only the tests' build sets
// them (the program's own entry never does).
//
// The end of the program: a hint's thread can be held before it lays its window out until the
// program's end has begun, and for a time after, so that a test can show what a hint thread
// still running at the end would do.
//
// The order of threads: a hint's thread can be held before its window is made until the test
// lets it go, so that a test can have the user go on meanwhile.
#pragma once

#include <cstdint>

#include "platform/kernel/types.h"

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

// While on, every hint's thread waits before its window is made; turning it off lets them go.
void HoldHintStartsForTest(bool hold);
// On a hint's thread, first thing: waits while hint starts are held.
void DelayHintStartForTest();
