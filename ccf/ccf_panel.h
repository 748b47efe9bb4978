// Panels: a chain per device, each panel holding its items.
#pragma once

#include <cstdint>
#include <memory>
#include <span>

#include "ccf/ccf_element.h"
#include "ccf/ccf_iterator.h"
#include "ccf/ccf_load_context.h"

class CCFPanel : public CCFObject {
  public:
    static constexpr uint32_t kHeaderSize = 10;

    // A plain panel (the file header's panel list): flag, count and second byte only; neither
    // its successor nor its items are made, so its entries stay null.
    CCFPanel(CCFLoadContext& context, uint32_t offset);

    CCFPanel* Next() const { return next_; }
    bool PanelFlag() const { return flag_; }
    uint8_t ItemCount() const { return count_; }
    uint8_t SecondByte() const { return secondByte_; }
    // One entry per item; null for an item past the end of the file or the budget.
    std::span<CCFPanelItem* const> Items() const { return items_; }

    std::unique_ptr<CCFIterator<CCFPanelItem>> NewItemIterator() const;

  protected:
    CCFPanel(CCFLoadContext& context, uint32_t offset, CCFForm form);

  private:
    friend CCFPanel* CreateCCFPanelChain(CCFLoadContext&, uint32_t, CCFForm);

    CCFPanel* next_ = nullptr;
    bool flag_;
    uint8_t count_;
    uint8_t secondByte_;
    std::span<CCFPanelItem*> items_;
};

class CCFGrayPanel final : public CCFPanel {
  public:
    CCFGrayPanel(CCFLoadContext& context, uint32_t offset)
        : CCFPanel(context, offset, CCFForm::kGray) {}
};

class CCFColorPanel final : public CCFPanel {
  public:
    CCFColorPanel(CCFLoadContext& context, uint32_t offset)
        : CCFPanel(context, offset, CCFForm::kColor) {}
};

// The panel at `reference` with its whole chain of successors. The chain is cut before a panel
// that repeats an earlier one (a loop), that runs past the end of the file or past the budget.
CCFPanel* CreateCCFPanelChain(CCFLoadContext& context, uint32_t reference, CCFForm form);
