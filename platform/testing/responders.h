// Scripted answers to what a handheld user answers by hand (message boxes, popup menus, the
// colour chooser, gestures). The platform asks here before it shows such a thing and waits for
// taps; a test scripts the answers. Kinds are short names chosen by the asking module
// ("popup_menu", "color_chooser", "gesture", ...); message boxes keep their own recorder in
// platform/user/message_box.h.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/kernel/types.h"

namespace handheld::responders {

struct Prompt {
    std::wstring kind;
    HWND window = nullptr; // the owner or the window asked about
    std::wstring caption;
    std::wstring text;
    std::vector<std::wstring> choices; // menu items, buttons, ... in their order on screen
    UINT flags = 0;
};

// Answers one prompt, or gives nothing to leave it to the user's taps.
using Responder = std::function<std::optional<int>(const Prompt&)>;

// Adds a responder for a kind; responders of a kind are asked in the order they were added and
// each answers once (a responder that gives nothing stays for the next prompt).
void add(const std::wstring& kind, Responder responder);
// Asks the first responder of the prompt's kind; records the prompt either way.
std::optional<int> ask(const Prompt& prompt);
// Every prompt asked since the last clear, in order.
std::vector<Prompt> asked();
void clear();

} // namespace handheld::responders
