/*
 * Hands the cursor to SetCursor and drops the previous cursor it returns.
 */
#include "toolkit/base/font/current_cursor.h"

#include "platform/user/resources/resources.h"

void set_current_cursor(HCURSOR cursor) { SetCursor(cursor); }
