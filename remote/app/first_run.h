// The first start of an empty device root installs the program folder "\Program Files\ZirkRemote\":
// the face library, the English language file as "ZirkRemote.lng" and "Devices\" with a receiver
// and a player made from the default layouts; and the English help page as
// "\Windows\ZirkRemote.htm" (also on a later start that finds it missing). No configuration is
// written: the first start asks the user which devices to keep ("Select device").
#pragma once

#include "platform/classlib/cstring.h"

// Installs the program folder when it is missing; TRUE when it is there afterwards. On failure
// *error (when given) says what could not be written.
BOOL InstallOnFirstStart(CString* error);

// At every start: an installed language file of the program's own language that differs from the
// one the program carries is replaced by it, once its bytes are kept beside it as
// "ZirkRemote.lng.replaced" (or "-2" and on beside earlier copies; ".old" is the name a save in
// progress keeps the file it replaces under); another language's file, and one no copy can be made
// of, stays. Returns the path of the copy when the file was replaced, else empty.
CString UpdateLanguageFile();
