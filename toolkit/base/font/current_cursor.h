// Makes a cursor the current one through the platform.
#pragma once

#include "platform/kernel/types.h"

void set_current_cursor(HCURSOR cursor);
