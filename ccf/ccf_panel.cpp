/*
 * Reads panel records and links them into a chain. A record starts with the offset of its
 * successor, then a word whose top bit is the flag, the item count at 8, the second byte at 9, and
 * the items from 10 on. The chain grows in a loop, each panel being made together with its items
 * before the next is looked at.
 */
#include "ccf/ccf_panel.h"

#include <algorithm>

CCFPanel::CCFPanel(CCFLoadContext& context, uint32_t offset)
    : CCFObject(offset), flag_((context.Bytes().U32(uint64_t{offset} + 4) & 0x80000000u) != 0),
      count_(context.Bytes().U8(uint64_t{offset} + 8)),
      secondByte_(context.Bytes().U8(uint64_t{offset} + 9)),
      items_(context.Arena().NewArray<CCFPanelItem*>(count_)) {}

CCFPanel::CCFPanel(CCFLoadContext& context, uint32_t offset, CCFForm form)
    : CCFObject(offset), flag_((context.Bytes().U32(uint64_t{offset} + 4) & 0x80000000u) != 0),
      count_(context.Bytes().U8(uint64_t{offset} + 8)),
      secondByte_(context.Bytes().U8(uint64_t{offset} + 9)),
      items_(CreateCCFPanelItems(context, uint64_t{offset} + kHeaderSize, count_, form)) {}

std::unique_ptr<CCFIterator<CCFPanelItem>> CCFPanel::NewItemIterator() const {
    return std::make_unique<CCFArrayIterator<CCFPanelItem>>(items_);
}

CCFPanel* CreateCCFPanelChain(CCFLoadContext& context, uint32_t reference, CCFForm form) {
    CCFOffsetSet& seen = context.PanelsSeen();
    // One set serves all panel chains, so without this a panel already met in an earlier chain
    // would cut this one.
    seen.Clear();
    CCFPanel* first = nullptr;
    CCFPanel* last = nullptr;
    // A panel allocates the array of every item it claims with itself.
    while (reference != 0 && seen.Insert(reference) &&
           context.Bytes().Has(reference, CCFPanel::kHeaderSize) &&
           context.Charge(std::max(sizeof(CCFGrayPanel), sizeof(CCFColorPanel)) +
                          uint64_t{context.Bytes().U8(uint64_t{reference} + 8)} *
                              sizeof(CCFPanelItem*))) {
        // The charge above took the larger of the two classes plus a pointer for each claimed
        // item, so it covers whichever is made here.
        CCFPanel* panel;
        if (form == CCFForm::kGray)
            panel = context.Arena().New<CCFGrayPanel>(context, reference);
        else
            panel = context.Arena().New<CCFColorPanel>(context, reference);
        (last ? last->next_ : first) = panel;
        last = panel;
        reference = context.Bytes().U32(reference);
    }
    return first;
}
