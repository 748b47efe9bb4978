#include "ccf/ccf_panel.h"

#include <unordered_set>

CCFPanel::CCFPanel(const CCFBytes& bytes, uint32_t offset)
    : CCFObject(offset), flag_((bytes.U32(uint64_t{offset} + 4) & 0x80000000u) != 0),
      count_(bytes.U8(uint64_t{offset} + 8)), secondByte_(bytes.U8(uint64_t{offset} + 9)),
      items_(count_) {}

CCFPanel::CCFPanel(CCFLoadContext& context, uint32_t offset, CCFForm form)
    : CCFPanel(context.Bytes(), offset) {
    items_ = CreateCCFPanelItems(context, uint64_t{offset} + kHeaderSize, count_, form);
}

CCFPanel::~CCFPanel() {
    // A chain may be long: take it apart one panel at a time instead of recursively.
    std::unique_ptr<CCFPanel> next = std::move(next_);
    while (next) {
        std::unique_ptr<CCFPanel> after = std::move(next->next_);
        next = std::move(after);
    }
}

std::unique_ptr<CCFIterator<CCFPanelItem>> CCFPanel::NewItemIterator() const {
    return std::make_unique<CCFArrayIterator<CCFPanelItem>>(items_);
}

std::unique_ptr<CCFPanel> CreateCCFPanelChain(CCFLoadContext& context, uint32_t reference,
                                              CCFForm form) {
    std::unique_ptr<CCFPanel> first;
    CCFPanel* last = nullptr;
    std::unordered_set<uint32_t> seen;
    while (reference != 0 && seen.insert(reference).second &&
           context.Bytes().Has(reference, CCFPanel::kHeaderSize) &&
           context.Charge(CCFPanel::kHeaderSize)) {
        std::unique_ptr<CCFPanel> panel;
        if (form == CCFForm::kGray)
            panel = std::make_unique<CCFGrayPanel>(context, reference);
        else
            panel = std::make_unique<CCFColorPanel>(context, reference);
        CCFPanel* added = panel.get();
        if (last)
            last->next_ = std::move(panel);
        else
            first = std::move(panel);
        last = added;
        reference = context.Bytes().U32(reference);
    }
    return first;
}
