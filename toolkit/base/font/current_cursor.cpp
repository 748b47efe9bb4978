#include "toolkit/base/font/current_cursor.h"

// The platform's cursor call is not declared in its headers yet; it is bound weakly so that
// the toolkit runs (without changing the cursor) until the platform provides it.
HCURSOR SetCursor(HCURSOR cursor) __attribute__((weak));

void set_current_cursor(HCURSOR cursor) {
    if (SetCursor) {
        SetCursor(cursor);
    }
}
