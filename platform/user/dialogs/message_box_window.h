// The message box on the screen: its caption, text, icon and buttons, answered by a tap on a
// button, by Enter (the default button) or Escape (Cancel, or OK alone), or by the test driver.
//
// How MessageBoxW answers, in this order:
// 1. an answer scripted with handheld::message_boxes::script_answer: at once, nothing is drawn;
// 2. a responder of the kind "message_box" (platform/testing/responders.h; the prompt carries
//    the caption, text, type and the button labels): the box is drawn and the button of that
//    answer is tapped (an answer that is no button of the box ends it with that answer);
// 3. with user answers on (the desktop program, or a test that taps by itself): the box is drawn
//    and waits for the user;
// 4. otherwise (the default: nobody is there to tap) the default button answers at once and
//    nothing is drawn.
// Every box is recorded in handheld::message_boxes::shown() either way.
#pragma once

#include <string>

#include "platform/kernel/types.h"

namespace handheld::message_boxes {

// Whether boxes without a scripted or responder answer wait for the user (off at start).
void set_user_answers(bool on);
bool user_answers();

} // namespace handheld::message_boxes

namespace handheld::dialogs {

// The answer of a box that no scripted answer took (rules 2 to 4 above).
int run_message_box(HWND owner, const wchar_t* text, const wchar_t* caption, UINT type);

} // namespace handheld::dialogs
