// The toolkit's message pumping, and bringing a form window to the front.
#pragma once

#include "platform/user/user.h"

class FormWindow;

// The toolkit's private window messages.
constexpr UINT WM_FORM_KEY = WM_USER + 2;       // wParam virtual key, lParam its character or 0
constexpr UINT WM_FORM_END_MODAL = WM_USER + 3; // ends the innermost modal loop
constexpr UINT WM_FORM_SETTINGS = WM_USER + 4;  // handled like WM_SETTINGCHANGE

// Dispatches one message and turns key presses into the key message; false for the end of a
// modal loop.
bool dispatch_message(const MSG& msg);
// Dispatches what is queued without waiting, until the queue is empty or a loop end comes.
void pump_pending_messages();
// Waits for and dispatches messages until WM_QUIT or a loop end.
void run_message_loop();
// A disabled window's enabled modal child comes to the front in its place.
void bring_to_front(const FormWindow& window);
