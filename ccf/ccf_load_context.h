// What the constructors of the CCF tree share while a file is loaded: the bounded file, a
// budget on the work done, and the path of frames being built.
//
// References may point anywhere, and one record may be referenced many times; since every
// reference gets its own copy in the tree, a small hostile file could ask for an exponential
// number of objects. The budget is charged with the bytes each record covers (an icon with its
// pixel data), so the tree stays within a fixed multiple of the file's size; once it is spent,
// every further child is left out. Frames hold frames: their nesting is bounded, and a frame
// that contains itself is cut where it repeats.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "ccf/ccf_bytes.h"
#include "ccf/ccf_icon_store.h"

class CCFLoadContext {
  public:
    static constexpr uint64_t kBudgetPerFileByte = 64;
    static constexpr uint64_t kBudgetBase = 256u << 10;
    static constexpr size_t kMaxFrameDepth = 32;

    explicit CCFLoadContext(CCFBytes bytes);

    const CCFBytes& Bytes() const { return bytes_; }
    // The decoded icons of this file; every icon of the tree shares it.
    const std::shared_ptr<CCFIconStore>& Icons() const { return icons_; }

    // Takes `bytes` from the budget; false (and nothing taken) when too little is left.
    bool Charge(uint64_t bytes);

    // Frame nesting: Enter is refused past the depth bound and for a frame already on the path.
    bool EnterFrame(uint32_t offset);
    void LeaveFrame();

  private:
    CCFBytes bytes_;
    uint64_t budget_;
    std::shared_ptr<CCFIconStore> icons_;
    std::vector<uint32_t> framePath_;
};

// Leaves the frame entered by a successful EnterFrame on every way out.
class CCFFrameScope {
  public:
    CCFFrameScope(CCFLoadContext& context, uint32_t offset)
        : context_(context), entered_(context.EnterFrame(offset)) {}
    ~CCFFrameScope() {
        if (entered_)
            context_.LeaveFrame();
    }
    CCFFrameScope(const CCFFrameScope&) = delete;
    CCFFrameScope& operator=(const CCFFrameScope&) = delete;
    bool Entered() const { return entered_; }

  private:
    CCFLoadContext& context_;
    bool entered_;
};
