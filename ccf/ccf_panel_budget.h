// What one shown panel may make: a bounded number of item windows and of bitmap bytes, far above
// any real panel, so that a damaged or hostile file (thousands of buttons reached through shared
// frames, elements of 65,535 pixels a side) cannot exhaust memory or the window manager. What
// lies beyond is left out, as a window whose allocation fails is.
#pragma once

#include <cstddef>
#include <cstdint>

class CCFPanelBudget {
  public:
    static constexpr size_t kMaxItems = 1024;
    static constexpr uint64_t kMaxBitmapBytes = 64ull << 20;

    // One more item window; false once kMaxItems are made.
    bool TakeItem() {
        if (items_ >= kMaxItems)
            return false;
        ++items_;
        return true;
    }
    // Room for bitmaps of `bytes` more; false (and nothing taken) when they do not fit.
    bool TakeBitmapBytes(uint64_t bytes) {
        if (bytes > kMaxBitmapBytes - bitmapBytes_)
            return false;
        bitmapBytes_ += bytes;
        return true;
    }
    size_t Items() const { return items_; }
    uint64_t BitmapBytes() const { return bitmapBytes_; }

  private:
    size_t items_ = 0;
    uint64_t bitmapBytes_ = 0;
};
