// What a view offers the voice commands: the folder of its device's samples and the pressing of
// a button by its command name.
#pragma once

#include "platform/classlib/cstring.h"

class CVoiceCommandTarget {
  public:
    // The device file's path without its extension: the folder of the device's samples.
    virtual CString GetDevicePath() = 0;
    virtual void ExecuteVoiceCommand(const CString& name) = 0;

  protected:
    ~CVoiceCommandTarget() = default;
};

// The voice step a listener runs when it hears the wake word (the view's voice button).
using VoiceStep = void (*)(CVoiceCommandTarget* target);
