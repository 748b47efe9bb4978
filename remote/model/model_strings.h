// Fixed texts of the model that several screens compare with.
#pragma once

#include "platform/classlib/cstring.h"

// The command name that marks a device's voice button.
const CString& VoiceCommandName();
// The hardware-buttons dialog's entry for a key bound to no button.
const CString& EmptyCommandName();
