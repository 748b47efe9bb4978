// The handheld's menu bar is a window of its own along the bottom of the screen, over whatever
// lies behind its owner: it comes and goes with its owner and lies along the screen's bottom edge
// wherever the owner moves and however the screen turns (it is destroyed with its owner, being
// owned by it).
#pragma once

#include "platform/kernel/types.h"

namespace handheld::shell {

// From now on `bar` is shown and hidden with `owner`; with `start_hidden` it is hidden now and
// stays hidden when the owner is shown. While the owner is shown, the bar keeps what was asked
// of it directly, and is shown with the owner again when it was shown as the owner was hidden.
void follow_owner(HWND bar, HWND owner, bool start_hidden);

} // namespace handheld::shell
