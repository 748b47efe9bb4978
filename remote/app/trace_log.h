// The program's trace sink: it is handed texts at a few points of the program's life and keeps
// none of them.
#pragma once

#include "platform/kernel/types.h"

class CTraceLog {
  public:
    static CTraceLog& GetInstance();
    void Write(LPCTSTR text);

  private:
    CTraceLog() = default;
};
