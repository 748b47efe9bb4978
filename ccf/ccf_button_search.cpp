/*
 * Walks a device's panels depth first for a button record, counting each item it enters as a step.
 * The steps are charged to the running press in one sum when the search object is destroyed, on
 * every way out of FindCCFButton.
 */
#include "ccf/ccf_button_search.h"

#include "ccf/ccf_action_runner.h"

namespace {

class ButtonSearch {
  public:
    explicit ButtonSearch(uint32_t button) : button_(button) {}
    ~ButtonSearch() { ChargeCCFPressWork(steps_); }
    ButtonSearch(const ButtonSearch&) = delete;
    ButtonSearch& operator=(const ButtonSearch&) = delete;

    const CCFButton* InItems(std::unique_ptr<CCFIterator<CCFPanelItem>> items) {
        for (; items->IsValid(); items->Next())
            if (const CCFButton* found = InItem(*items->Current()))
                return found;
        return nullptr;
    }
    bool OutOfBudget() const { return outOfBudget_; }

  private:
    const CCFButton* InItem(const CCFPanelItem& item) {
        // The step limit bounds a single search, also outside a press. Charging 0 takes nothing
        // and only asks whether earlier work has spent the budget: after 30000 units a search of
        // 5000 steps still finishes, and the next one stops at its first item.
        if (outOfBudget_ || ++steps_ > CCFPressLimits::kMaxWork || !ChargeCCFPressWork(0)) {
            // The flag stays set, so the items left in the enclosing loops return at once.
            outOfBudget_ = true;
            return nullptr;
        }
        for (auto frames = item.NewFrameIterator(); frames->IsValid(); frames->Next())
            if (const CCFButton* found = InItems(frames->Current()->NewItemIterator()))
                return found;
        for (auto buttons = item.NewButtonIterator(); buttons->IsValid(); buttons->Next())
            if (buttons->Current()->FileOffset() == button_)
                return buttons->Current();
        return nullptr;
    }

    uint32_t button_;
    uint64_t steps_ = 0;
    bool outOfBudget_ = false;
};

} // namespace

const CCFButton* FindCCFButton(const CCFDevice* device, uint32_t button) {
    if (!device)
        return nullptr;
    ButtonSearch search(button);
    for (auto panels = device->NewPanelIterator(); panels->IsValid() && !search.OutOfBudget();
         panels->Next())
        if (const CCFButton* found = search.InItems(panels->Current()->NewItemIterator()))
            return found;
    return nullptr;
}
