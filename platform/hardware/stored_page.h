// A register page whose registers simply keep what was written (registers nobody models).
#pragma once

#include <array>

#include "platform/hardware/register.h"

namespace handheld::hardware {

class StoredPage : public RegisterPage {
  public:
    DWORD read(DWORD offset) override;
    void write(DWORD offset, DWORD value) override;
    virtual void reset() { words_.fill(0); }

  protected:
    DWORD& word(DWORD offset) { return words_[(offset % page_size) / 4]; }

  private:
    std::array<DWORD, page_size / 4> words_{};
};

} // namespace handheld::hardware
