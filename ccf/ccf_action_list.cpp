#include "ccf/ccf_action_list.h"

CCFActionList::CCFActionList(CCFLoadContext& context, uint32_t offset)
    : CCFObject(offset), count_(context.Bytes().U8(offset)),
      secondByte_(context.Bytes().U8(uint64_t{offset} + 1)),
      actions_(context.Arena().NewArray<CCFAction*>(count_)) {
    uint64_t entry = uint64_t{offset} + kHeaderSize;
    for (size_t i = 0; i < count_; ++i, entry += CCFAction::kEntrySize) {
        // An entry cut off by the end of the file ends the list there.
        if (!context.Bytes().Has(entry, CCFAction::kEntrySize) ||
            !context.Charge(CCFAction::kEntrySize))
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
    if (!context.Charge(CCFActionList::kHeaderSize))
        return nullptr;
    return context.Arena().New<CCFActionList>(context, reference);
}
