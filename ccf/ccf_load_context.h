// What the constructors of the CCF tree share while a file is loaded: the bounded file, the
// arena the tree is built in, a budget on the work done, the path of frames being built, and
// the records already met.
//
// References may point anywhere, and one record may be referenced many times; since every
// reference gets its own copy in the tree, a small hostile file could ask for an exponential
// number of objects. The budget bounds the bytes the tree takes in its arena: every allocation
// counts (objects, the arrays of the entries a record claims, texts), and so do the indices of
// every icon record, reserved when the record is first met although they are made only when the
// icon is first read: records may overlap, so a small file can hold thousands of large icons,
// and only a reservation keeps all of them together within the budget. The tree, with all it
// may ever decode, thus stays within a fixed multiple of the file's size and loads in time linear
// in it; once the budget is spent, every further child is left out. Frames hold frames: their
// nesting is bounded, and a frame that contains itself is cut where it repeats.
//
// The multiple is 64 bytes a file byte (and 256 KiB for any file): a real file takes about half
// its size in tree objects and at most 8 times its size in icon indices (1-bit icons), and every
// reference to a shared frame or button gets a copy of its own; 64 leaves room for all of them.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "ccf/ccf_arena.h"
#include "ccf/ccf_bytes.h"
#include "ccf/ccf_offset_table.h"

class CCFIconPixels;

class CCFLoadContext {
  public:
    static constexpr uint64_t kBudgetPerFileByte = 64;
    static constexpr uint64_t kBudgetBase = 256u << 10;
    static constexpr size_t kMaxFrameDepth = 32;

    // The tree is built in `arena`, which must outlive it.
    CCFLoadContext(CCFBytes bytes, CCFArena& arena);

    const CCFBytes& Bytes() const { return bytes_; }
    CCFArena& Arena() const { return arena_; }

    // Whether `bytes` more may be allocated for the tree now: false when what the arena already
    // holds for it, what is reserved and `bytes` would exceed the budget. The arena's own count
    // is the charge, so a record asks up front for what it is about to allocate (its arrays of
    // claimed entries).
    bool Charge(uint64_t bytes) const { return bytes <= budget_ - std::min(budget_, Used()); }
    // Takes `bytes` from the budget for what the tree allocates later (icon indices): false, and
    // nothing taken, when they do not fit.
    bool Reserve(uint64_t bytes);
    // Bytes the tree holds in the arena so far, and those reserved for it.
    uint64_t Used() const { return arena_.BytesUsed() - usedBefore_ + reserved_; }
    uint64_t Budget() const { return budget_; }
    // The budget of a file of `fileBytes` bytes.
    static constexpr uint64_t BudgetFor(uint64_t fileBytes) {
        return kBudgetBase + kBudgetPerFileByte * fileBytes;
    }

    // Frame nesting: Enter is refused past the depth bound and for a frame already on the path.
    bool EnterFrame(uint32_t offset);
    void LeaveFrame();

    // The records met on the chain being built. Device chains hold panel chains, so each kind
    // has its own set; a chain clears its set when it starts.
    CCFOffsetSet& DevicesSeen() { return devicesSeen_; }
    CCFOffsetSet& PanelsSeen() { return panelsSeen_; }

    // The decoded pixels shared by every copy of the icon record at `offset`: null until the
    // record's first copy adds them (after reserving its indices).
    CCFIconPixels* FindIconPixels(uint32_t offset);
    CCFIconPixels* AddIconPixels(uint32_t offset);

  private:
    CCFBytes bytes_;
    CCFArena& arena_;
    uint64_t usedBefore_;
    uint64_t budget_;
    uint64_t reserved_ = 0;
    std::vector<uint32_t> framePath_;
    CCFOffsetSet devicesSeen_;
    CCFOffsetSet panelsSeen_;
    CCFOffsetTable<CCFIconPixels*> icons_;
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
