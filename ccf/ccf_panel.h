// Panels: a chain per device, each panel holding its items.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "ccf/ccf_element.h"
#include "ccf/ccf_iterator.h"
#include "ccf/ccf_load_context.h"

class CCFPanel : public CCFObject {
  public:
    static constexpr uint32_t kHeaderSize = 10;

    // A plain panel (the file header's panel list): flag, count and second byte only; neither
    // its successor nor its items are made, so its entries stay null.
    CCFPanel(const CCFBytes& bytes, uint32_t offset);
    ~CCFPanel() override;

    CCFPanel* Next() const { return next_.get(); }
    bool PanelFlag() const { return flag_; }
    uint8_t ItemCount() const { return count_; }
    uint8_t SecondByte() const { return secondByte_; }
    const std::vector<std::unique_ptr<CCFPanelItem>>& Items() const { return items_; }

    std::unique_ptr<CCFIterator<CCFPanelItem>> NewItemIterator() const;

  protected:
    CCFPanel(CCFLoadContext& context, uint32_t offset, CCFForm form);

  private:
    friend std::unique_ptr<CCFPanel> CreateCCFPanelChain(CCFLoadContext&, uint32_t, CCFForm);

    std::unique_ptr<CCFPanel> next_;
    bool flag_;
    uint8_t count_;
    uint8_t secondByte_;
    std::vector<std::unique_ptr<CCFPanelItem>> items_;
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
std::unique_ptr<CCFPanel> CreateCCFPanelChain(CCFLoadContext& context, uint32_t reference,
                                              CCFForm form);
