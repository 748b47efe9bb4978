// Test hooks on the road from a recognised voice command to the press it starts, off unless a
// test turns them on; only the tests set them (the program's own entry never does).
//
// The road has two steps where the program's end may come: after "Listening ..." has ended, on the
// program's thread, before it presses the recognised button; and on the voice tap's own thread,
// before its stylus reaches the panel. A test holds one of them, asks the program to end, then
// lets it go: the end then comes between the match and the press, whatever the threads' speed.
#pragma once

enum class VoicePressStep { afterListening, beforeTap };

// Holds the threads that reach `step` until LetVoicePressGoForTest.
void HoldVoicePressForTest(VoicePressStep step);
// Lets the held threads go, and holds no more.
void LetVoicePressGoForTest();
// How many threads wait at the held step now.
int VoicePressesHeldForTest();
// At `step` of the road: waits while that step is held, as a kernel wait, which a test's driver
// sees as the thread waiting.
void PassVoicePressStepForTest(VoicePressStep step);
