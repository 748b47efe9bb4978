// Running a button's actions: every action of its action list in order, until the first action
// of an unknown kind. Used by the button window and by the screen's button alias.
#pragma once

#include "ccf/ccf_action.h"
#include "ccf/ccf_element.h"

// Button aliases can refer back to a button already running (itself, or through others); such a
// call runs nothing, and nesting stops at kMaxCCFAliasDepth buttons, so an alias loop in a file
// ends instead of recursing without end. False when the button was not run for that reason.
constexpr int kMaxCCFAliasDepth = 16;
bool RunCCFButtonActions(const CCFButton* button, CCFActionExecutor* executor);
