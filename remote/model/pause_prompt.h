// Asks the user for a pause to store when learning received nothing (the pause dialog).
#pragma once

#include "platform/kernel/types.h"

class CPausePrompt {
  public:
    // True when the user confirmed a pause; `milliseconds` then holds its length.
    virtual BOOL AskForPause(WORD& milliseconds) = 0;

  protected:
    ~CPausePrompt() = default;
};
