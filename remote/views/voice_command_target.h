// What a device view offers the voice commands: where the device's voice samples lie, and the
// pressing of a button by its command name.
#pragma once

#include "platform/classlib/cstring.h"

class CVoiceCommandTarget {
  public:
    virtual ~CVoiceCommandTarget() = default;
    // The device file's path without its extension.
    virtual CString GetDevicePath() = 0;
    virtual void ExecuteVoiceCommand(const CString& name) = 0;
};
