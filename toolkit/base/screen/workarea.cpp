#include "toolkit/base/screen/workarea.h"

WorkArea workarea_for_screen(Point screen) {
    int32_t bar = (screen.x == 480 || screen.x == 640) ? 52 : 26;
    return {{0, bar}, {screen.x, screen.y - 2 * bar}};
}
