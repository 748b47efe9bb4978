#include "ccf/ccf_action_list.h"

#include <algorithm>

namespace {

// What one action entry may allocate beyond its code (which charges itself).
constexpr uint64_t kLargestAction =
    std::max({sizeof(CCFIRAction), sizeof(CCFAliasButtonAction), sizeof(CCFJumpAction),
              sizeof(CCFDelayAction), sizeof(CCFIgnoredAction), sizeof(CCFDeviceAliasAction)});

} // namespace

CCFActionList::CCFActionList(CCFLoadContext& context, uint32_t offset)
    : CCFObject(offset), count_(context.Bytes().U8(offset)),
      secondByte_(context.Bytes().U8(uint64_t{offset} + 1)),
      actions_(context.Arena().NewArray<CCFAction*>(count_)) {
    uint64_t entry = uint64_t{offset} + kHeaderSize;
    for (size_t i = 0; i < count_; ++i, entry += CCFAction::kEntrySize) {
        // An entry cut off by the end of the file ends the list there.
        if (!context.Bytes().Has(entry, CCFAction::kEntrySize) || !context.Charge(kLargestAction))
            break;
        actions_[i] = CreateCCFAction(context, static_cast<uint32_t>(entry), this);
    }
}

void CCFActionList::SetName(const CCFString& name) {
    SetName(name.Get());
}

void CCFActionList::SetName(const char* name) {
    name_ = name && *name ? name : nullptr;
}

std::unique_ptr<CCFIterator<CCFAction>> CCFActionList::NewActionIterator() const {
    return std::make_unique<CCFArrayIterator<CCFAction>>(actions_);
}

CCFActionList* CreateCCFActionList(CCFLoadContext& context, uint32_t reference) {
    if (reference == 0 || !context.Bytes().Has(reference, CCFActionList::kHeaderSize))
        return nullptr;
    // The array of every claimed entry is allocated with the list.
    const uint64_t claimed = context.Bytes().U8(reference);
    if (!context.Charge(sizeof(CCFActionList) + claimed * sizeof(CCFAction*)))
        return nullptr;
    return context.Arena().New<CCFActionList>(context, reference);
}
