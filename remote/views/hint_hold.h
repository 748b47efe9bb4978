// Test hooks around a hint's thread, off unless a test turns them on; only the tests' build sets
// them (the program's own entry never does).
//
// The end of the program: a hint's thread can be held before it lays its window out until the
// program's end has begun, and for a time after, so that a test can show what a hint thread
// still running at the end would do.
//
// The order of threads: a hint's thread can be held before its window is made until the test
// lets it go, and the thread that opens a dialog can wait, after starting the dialog's hint,
// until the hint has seen which window is in front, or until the hint is shown and in front, so
// that a test can force each order of a hint and the window it opens with.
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
// Turns on (a limit in milliseconds of real time) or off (0) the wait of a dialog's thread for its
// hint.
void SetDialogActivationDelayForTest(uint32_t milliseconds);
// On a hint's thread, first thing: waits while hint starts are held.
void DelayHintStartForTest();
// On a hint's thread, once it has seen `front` in front: with the dialog's wait on, the hint then
// waits in turn (at most the limit) until another window has come in front, so that the dialog
// comes in front between the hint's look and its own coming in front.
void NoteHintSawFrontForTest(HWND front);
// On the thread of a dialog about to start its hint: how many hints have seen the front so far.
// With the wait on, the next hint to see the front waits for the dialog (see above).
uint64_t BeginDialogHintForTest();
// On the thread of a dialog that has just started its hint: with the wait on, waits until more
// hints than `seenBefore` have seen the front (at most the limit), busy as a thread that does not
// look at its messages.
void DelayDialogActivationForTest(uint64_t seenBefore);

// Turns on (a limit in milliseconds of real time) or off (0) the wait of a window's thread, after
// starting its hint, until the hint is shown and in front.
void SetOpenerWaitsForHintInFrontForTest(uint32_t milliseconds);
// On the thread that has just started the hint thread `hintThread`: with the wait on, waits until
// a window of that thread is shown and in front (at most the limit), serving what other threads
// send meanwhile, as the hint's coming in front needs.
void WaitForHintInFrontForTest(DWORD hintThread);

// Turns on (a limit in milliseconds of real time) or off (0) the wait of a thread about to open a
// window over the remote, once the remote keeps the bars hidden for it, for a hint held until then.
void SetWindowOverRemoteWaitsForHintForTest(uint32_t milliseconds);
// On a thread about to open a window over the remote: with the wait on, lets held hints start and
// waits until a window of another thread is shown and in front (at most the limit), serving what
// other threads send meanwhile.
void LetHintInFrontFirstForTest();
