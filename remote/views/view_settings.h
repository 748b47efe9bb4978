// The settings the views read from the application object; without one (a view shown before the
// application exists) a default device entry and no button rotation.
#pragma once

#include "remote/app/device_entry.h"

CDeviceEntry& CurrentDeviceEntry();
DWORD CurrentButtonRotation();
// A language text, or the English default.
LPCTSTR LanguageText(LPCTSTR key, LPCTSTR defaultText);
