// The work area of a screen: the screen less a top and a bottom bar of equal height (52 pixels
// on 480- and 640-wide screens, 26 otherwise), or, with the input panel up, what of the desktop
// the panel leaves visible.
#pragma once

#include "toolkit/base/text/point.h"

struct WorkArea {
    Point origin;
    Point size;
};

WorkArea workarea_for_screen(Point screen);

// The area forms may use on the screen now; the input panel is left out unless asked for. Each
// call is logged.
WorkArea get_workarea(bool consider_input_panel);
