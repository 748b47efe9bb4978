// Rectangles from the toolkit's points.
#pragma once

#include "platform/gdi/types.h"
#include "toolkit/base/text/point.h"

inline RECT make_rect(Point origin, Point size) {
    return {origin.x, origin.y, origin.x + size.x, origin.y + size.y};
}
