/*
 * Builds device records from file bytes and links them into a chain. A shared constructor reads
 * the name and the key action lists, then the grey or colour part adds labels and panels at its
 * own offsets. Key lists get their names last, because some of those names are labels. Everything
 * read is placed in the context's arena, and the chain is bounded by its seen-offset set and its
 * budget.
 */
#include "ccf/ccf_device.h"

namespace {

// Eight 4-byte references start here, so key 3 is at 16 + 12 = 28 and the last one ends at 48.
constexpr uint32_t kKeyListsAt = 16;

} // namespace

CCFDevice::CCFDevice(CCFLoadContext& context, uint32_t offset)
    : CCFDevice(context, offset, CCFForm::kGray) {
    const CCFBytes& bytes = context.Bytes();
    leftLabel_ = CCFString::FromText(context.Arena(), bytes, bytes.U32(uint64_t{offset} + 52));
    rightLabel_ = CCFString::FromText(context.Arena(), bytes, bytes.U32(uint64_t{offset} + 56));
    firstPanel_ = CreateCCFPanelChain(context, bytes.U32(uint64_t{offset} + 60), CCFForm::kGray);
    // Must follow the label reads, since keys 1 and 2 are named after them.
    NameKeyLists();
}

CCFDevice::CCFDevice(CCFLoadContext& context, uint32_t offset, CCFForm form) : CCFObject(offset) {
    const CCFBytes& bytes = context.Bytes();
    const uint64_t at = offset;
    name_ = CCFString::FromText(context.Arena(), bytes, bytes.U32(at + 4));
    for (int key = 0; key < kGrayKeyCount; ++key)
        keyLists_[key] = CreateCCFActionList(context, bytes.U32(at + kKeyListsAt + 4 * key));
    // A virtual KeyCount() call would still answer 8 during base construction, so the form decides
    // whether keys 8 and 9 are read.
    if (form == CCFForm::kColor) {
        keyLists_[8] = CreateCCFActionList(context, bytes.U32(at + 48));
        keyLists_[9] = CreateCCFActionList(context, bytes.U32(at + 52));
        leftLabel_ = CCFString::FromText(context.Arena(), bytes, bytes.U32(at + 60));
        rightLabel_ = CCFString::FromText(context.Arena(), bytes, bytes.U32(at + 64));
        firstPanel_ = CreateCCFPanelChain(context, bytes.U32(at + 76), CCFForm::kColor);
    }
}

void CCFDevice::NameKeyLists() {
    const char* const names[kGrayKeyCount] = {
        "[Action]",   leftLabel_.Get(), rightLabel_.Get(), "[Volume -]",
        "[Volume +]", "[Channel -]",    "[Channel +]",     "[Mute]",
    };
    for (int key = 0; key < kGrayKeyCount; ++key)
        if (keyLists_[key])
            keyLists_[key]->SetName(names[key]);
}

CCFActionList* CCFDevice::KeyList(int key) const {
    // KeyCount() is virtual, so a grey device returns null for 8 and 9 although the array has
    // those slots.
    return key >= 0 && key < KeyCount() ? keyLists_[key] : nullptr;
}

std::unique_ptr<CCFIterator<CCFPanel>> CCFDevice::NewPanelIterator() const {
    return std::make_unique<CCFChainIterator<CCFPanel>>(firstPanel_);
}

std::unique_ptr<CCFIterator<CCFActionList>> CCFDevice::NewKeyListIterator() const {
    return std::make_unique<CCFListOfIterator<CCFActionList, kColorKeyCount>>(
        std::span<CCFActionList* const>(keyLists_.data(), static_cast<size_t>(KeyCount())));
}

CCFColorDevice::CCFColorDevice(CCFLoadContext& context, uint32_t offset)
    : CCFDevice(context, offset, CCFForm::kColor) {
    const CCFBytes& bytes = context.Bytes();
    ninthLabel_ = CCFString::FromText(context.Arena(), bytes, bytes.U32(uint64_t{offset} + 68));
    tenthLabel_ = CCFString::FromText(context.Arena(), bytes, bytes.U32(uint64_t{offset} + 72));
    // Names keys 0 to 7; the two extra keys follow from labels that only this class reads.
    NameKeyLists();
    if (keyLists_[8])
        keyLists_[8]->SetName(ninthLabel_);
    if (keyLists_[9])
        keyLists_[9]->SetName(tenthLabel_);
}

CCFDevice* CreateCCFDeviceChain(CCFLoadContext& context, uint32_t reference, CCFForm form) {
    const uint32_t size = form == CCFForm::kGray ? CCFDevice::kGraySize : CCFDevice::kColorSize;
    CCFOffsetSet& seen = context.DevicesSeen();
    // The set lives in the context, so it is emptied to compare this chain only with itself.
    seen.Clear();
    CCFDevice* first = nullptr;
    CCFDevice* last = nullptr;
    // The tests run in order, so a record that repeats or does not fit is never charged. A chain
    // A, B, A stops after B with two devices.
    while (reference != 0 && seen.Insert(reference) && context.Bytes().Has(reference, size) &&
           context.Charge(size)) {
        CCFDevice* device;
        if (form == CCFForm::kGray)
            device = context.Arena().New<CCFDevice>(context, reference);
        else
            device = context.Arena().New<CCFColorDevice>(context, reference);
        (last ? last->next_ : first) = device;
        last = device;
        // The first four bytes of a record refer to its successor, and 0 ends the chain.
        reference = context.Bytes().U32(reference);
    }
    return first;
}
