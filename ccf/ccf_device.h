// Device records: homes, devices and macros all use them. Each has a name, the action lists of
// the handheld's device keys with their labels, and a chain of panels.
#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "ccf/ccf_action_list.h"
#include "ccf/ccf_iterator.h"
#include "ccf/ccf_load_context.h"
#include "ccf/ccf_panel.h"

class CCFDevice : public CCFObject {
  public:
    static constexpr int kGrayKeyCount = 8;
    static constexpr int kColorKeyCount = 10;
    static constexpr uint32_t kGraySize = 64;
    static constexpr uint32_t kColorSize = 80;

    CCFDevice(CCFLoadContext& context, uint32_t offset);

    CCFDevice* Next() const { return next_; }
    const CCFString& Name() const { return name_; }
    // The action list of key 0 to 7 ("[Action]", left, right, "[Volume -]", "[Volume +]",
    // "[Channel -]", "[Channel +]", "[Mute]"), and 8 and 9 in colour files; null when absent.
    CCFActionList* KeyList(int key) const;
    const CCFString& LeftKeyLabel() const { return leftLabel_; }
    const CCFString& RightKeyLabel() const { return rightLabel_; }
    CCFPanel* FirstPanel() const { return firstPanel_; }
    virtual int KeyCount() const { return kGrayKeyCount; }

    std::unique_ptr<CCFIterator<CCFPanel>> NewPanelIterator() const;
    // The key action lists in key order, absent ones left out.
    std::unique_ptr<CCFIterator<CCFActionList>> NewKeyListIterator() const;

  protected:
    CCFDevice(CCFLoadContext& context, uint32_t offset, CCFForm form);
    void NameKeyLists();

    std::array<CCFActionList*, kColorKeyCount> keyLists_{};

  private:
    friend CCFDevice* CreateCCFDeviceChain(CCFLoadContext&, uint32_t, CCFForm);

    CCFDevice* next_ = nullptr;
    CCFString name_;
    CCFString leftLabel_;
    CCFString rightLabel_;
    CCFPanel* firstPanel_ = nullptr;
};

class CCFColorDevice final : public CCFDevice {
  public:
    CCFColorDevice(CCFLoadContext& context, uint32_t offset);

    const CCFString& NinthKeyLabel() const { return ninthLabel_; }
    const CCFString& TenthKeyLabel() const { return tenthLabel_; }
    int KeyCount() const override { return kColorKeyCount; }

  private:
    CCFString ninthLabel_;
    CCFString tenthLabel_;
};

// The device at `reference` with its whole chain of successors, grey or colour. The chain is cut
// before a device that repeats an earlier one, runs past the end of the file or the budget.
CCFDevice* CreateCCFDeviceChain(CCFLoadContext& context, uint32_t reference, CCFForm form);
