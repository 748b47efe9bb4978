// The work area of a screen without the input panel: the screen less a top and a bottom bar of
// equal height (52 pixels on 480- and 640-wide screens, 26 otherwise).
#pragma once

#include "toolkit/base/text/point.h"

struct WorkArea {
    Point origin;
    Point size;
};

WorkArea workarea_for_screen(Point screen);
