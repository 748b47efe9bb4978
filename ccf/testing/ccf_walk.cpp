/*
 * Totals what a CCF tree holds by sending one visitor object through it and returning its counts.
 * Each device leads to key lists and panels, a panel to items, and an item to frames and buttons.
 * A frame's own items go back into the item step, so nesting depth becomes call depth. The counts
 * grow across the whole walk, and in the decoding mode the pixel sum depends on the decoded icon
 * contents.
 */
#include "ccf/testing/ccf_walk.h"

#include "ccf/ccf_ir_send.h"
#include "driver/Tarvel.h"

namespace ccftest {

namespace {

class Walker {
  public:
    explicit Walker(IconWalk icons) : icons_(icons) {}

    WalkCounts counts;

    void Icon(CCFIcon* icon) {
        if (!icon)
            return;
        // An absent icon returns before this line, so a button with icons in two of its states
        // adds 2.
        ++counts.icons;
        // The size-only mode reads just dimensions and colour count and never asks for pixel data.
        if (icons_ == IconWalk::kSizeOnly) {
            counts.pixelSum += uint64_t{icon->Width()} * icon->Height() + icon->ColorCount();
            return;
        }
        const uint8_t* indices = icon->Indices();
        const size_t n = size_t{icon->Width()} * icon->Height();
        // Samples one index in 97: a 10 × 20 icon reads indices 0, 97 and 194. A null array ends
        // the loop at once.
        for (size_t i = 0; indices && i < n; i += 97)
            counts.pixelSum += indices[i];
        // Column -1 lies left of the icon, so this also exercises the out-of-range path of the
        // pixel lookup.
        counts.pixelSum += icon->GetPixel(-1, 0) + icon->GetPixel(0, 0);
    }

    void List(const CCFActionList* list) {
        if (!list)
            return;
        for (auto it = list->NewActionIterator(); it->IsValid(); it->Next()) {
            ++counts.actions;
            // Other kinds give null here and count as actions only; a code counts once its
            // conversion succeeds.
            if (auto* ir = dynamic_cast<CCFIRAction*>(it->Current()))
                if (ir->IRCode() && ir->IRCode()->RawCode()) {
                    IrCodeBuffer record;
                    if (ConvertCCFRawCode(*ir->IRCode()->RawCode(), &record))
                        ++counts.codes;
                }
        }
    }

    void Item(const CCFPanelItem* item) {
        ++counts.items;
        for (auto it = item->NewFrameIterator(); it->IsValid(); it->Next()) {
            CCFFrame* frame = it->Current();
            ++counts.frames;
            Icon(frame->Icon());
            for (auto child = frame->NewItemIterator(); child->IsValid(); child->Next())
                Item(child->Current());
        }
        for (auto it = item->NewButtonIterator(); it->IsValid(); it->Next()) {
            CCFButton* button = it->Current();
            ++counts.buttons;
            for (int state = 0; state < CCFButton::kStateCount; ++state)
                Icon(button->Icon(state));
            for (auto lists = button->NewActionListIterator(); lists->IsValid(); lists->Next())
                List(lists->Current());
        }
    }

    void Device(const CCFDevice* device) {
        ++counts.devices;
        for (auto keys = device->NewKeyListIterator(); keys->IsValid(); keys->Next())
            List(keys->Current());
        for (auto panels = device->NewPanelIterator(); panels->IsValid(); panels->Next()) {
            ++counts.panels;
            for (auto items = panels->Current()->NewItemIterator(); items->IsValid(); items->Next())
                Item(items->Current());
        }
    }

  private:
    IconWalk icons_;
};

} // namespace

WalkCounts WalkCCFTree(const CCFFile& tree, IconWalk icons) {
    Walker walker(icons);
    for (auto it = tree.NewListIterator(); it->IsValid(); it->Next())
        walker.Device(it->Current());
    for (auto it = tree.NewHeaderPanelIterator(); it->IsValid(); it->Next())
        ++walker.counts.panels;
    return walker.counts;
}

} // namespace ccftest
