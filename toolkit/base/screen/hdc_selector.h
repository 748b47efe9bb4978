// Selects a bitmap into a memory device context for as long as the object lives.
#pragma once

#include "platform/gdi/types.h"

class HDCSelector {
  public:
    // With a null bitmap nothing happens and get() is null. A bitmap that cannot be selected is
    // fatal.
    HDCSelector(HDC reference, HBITMAP bitmap);
    ~HDCSelector();
    HDCSelector(const HDCSelector&) = delete;
    HDCSelector& operator=(const HDCSelector&) = delete;
    HDC get() const { return dc_; }

  private:
    HDC dc_ = nullptr;
    HGDIOBJ previous_ = nullptr;
};
