// What the dialog manager keeps per dialog window (internal to the dialog calls).
#pragma once

#include <atomic>
#include <memory>

#include "platform/user/dialogs/dialogs.h"

namespace handheld::dialogs {

struct DialogState {
    HFONT font = nullptr;
    bool owns_font = false;
    SIZE base_units{};
    bool modal = false;
    std::atomic<bool> ended{false};
    std::atomic<INT_PTR> result{0};
    HWND saved_focus = nullptr;
    int default_id = IDOK;
    bool caption_button_down = false;
};

std::shared_ptr<DialogState> state_of(HWND dialog);
void attach_state(HWND dialog, std::shared_ptr<DialogState> state);
void detach_state(HWND dialog);

// Registers the "Dialog" class once.
void register_dialog_class();
// The dialog's base units for the font (null: the system font): average character width and
// height in pixels.
SIZE base_units_of(HFONT font);
int mul_div(int value, int numerator, int denominator);

// The dialog's controls in creation order.
std::vector<HWND> controls_of(HWND dialog);

} // namespace handheld::dialogs
