// Loading a picture file as a bitmap through the shell.
#pragma once

#include "platform/kernel/types.h"

// A BMP, JPEG or GIF file (a handheld path) as a 24-bit DIB section, so that it can be copied
// and turned like the program's other 24-bit pictures; null when the file does not open or is
// not a picture the image library reads.
HBITMAP SHLoadDIBitmap(LPCWSTR path);
