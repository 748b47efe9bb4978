// Waiting for a thread of the voice commands from a thread with windows.
#pragma once

#include "platform/kernel/types.h"

// Waits for the thread to end while serving the messages other threads send to the caller: the
// thread may be in a dialog, or give the foreground back, which sends to the caller's windows.
void WaitForThreadServingSends(HANDLE thread);

// The same for a thread that may be in a modal loop (a voice step's "Listening ..."): it is
// asked to quit, again until it has ended, so that the loop ends at once.
void WaitForThreadAskingToQuit(HANDLE thread, DWORD threadId);
