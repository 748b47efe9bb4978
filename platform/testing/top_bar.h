// The shell's top bar read off a screen, for tests of what it shows: where its title's ink lies
// and how wide the bar's face writes a text.
#pragma once

#include <string>
#include <utility>

#include "platform/testing/driver.h"

namespace handheld::testing {

// The columns left of the bar's "ok" place that hold the title's white ink (smoothed text leaves
// few pixels of pure white, so any pixel more white than blue counts): [first, last], or
// {-1, -1} when the bar shows no title or no bar is drawn.
std::pair<int, int> top_bar_title_columns(const ScreenShot& shot);

// How wide the bar's face (bold Tahoma, 12 pixels) writes a text.
int top_bar_text_width(const std::wstring& text);

} // namespace handheld::testing
