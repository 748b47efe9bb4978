// Running a button's actions: every action of its action list in order, until the first action
// of an unknown kind. Used by the button window and by the screen's button alias.
#pragma once

#include <cstdint>

#include "ccf/ccf_action.h"
#include "ccf/ccf_element.h"

// Button aliases can refer back to a button already running (itself, or through others); such a
// call runs nothing, and nesting stops at kMaxCCFAliasDepth buttons, so an alias loop in a file
// ends instead of recursing without end. False when the button was not run for that reason.
constexpr int kMaxCCFAliasDepth = 16;
bool RunCCFButtonActions(const CCFButton* button, CCFActionExecutor* executor);

// One press (the outermost run of a button's actions) may not freeze the program: the actions
// it runs, through aliases too, share one budget of actions, of work (alias searches and the
// windows that jumps build), of pixels (the bytes of the bitmaps those windows decode their icons
// into) and of waiting (delays, and the time sending each infrared code takes). What is left once
// it is spent is not run.
struct CCFPressLimits {
    static constexpr uint32_t kMaxActions = 4096;
    static constexpr uint64_t kMaxWork = 1u << 15;
    // As much as the bitmaps of one shown panel may take: a real panel takes well under a
    // megabyte, so a press may jump through dozens of them, and its first panel always shows
    // whole, however large.
    static constexpr uint64_t kMaxPixelBytes = 64ull << 20;
    static constexpr uint32_t kMaxWaitMs = 30000;
};

// Charges work to the press being run: false once its budget is spent (then the caller stops).
// Outside a press it costs nothing and is always true.
bool ChargeCCFPressWork(uint64_t units);
// Charges the bytes of bitmaps decoded for the press being run (nothing outside a press). The
// press stops before its next action once they pass its bound.
void ChargeCCFPressPixels(uint64_t bytes);
// The part of `milliseconds` the press being run may still wait, taken from its budget (all of
// it outside a press).
uint32_t TakeCCFPressWait(uint32_t milliseconds);
