/*
 * Shows one panel of a device at a time, as a single child window that is replaced on every
 * change. All paging goes through Show(), which removes the old panel window, records the new
 * panel and creates its window. The device's panel chain supplies the order, and current_ marks
 * the place in it.
 */
#include "ccf/ccf_device_screen.h"

#include "ccf/ccf_action_runner.h"
#include "ccf/ccf_element_screens.h"

CCFPanelScreen::CCFPanelScreen(const CCFPanel* panel, CCFActionExecutor* executor) {
    CCFPanelBudget budget;
    // One budget runs through all nested items, so its totals below cover the whole panel.
    AddCCFItemScreens(*this, panel->NewItemIterator(), executor, budget);
    // A press that jumps from panel to panel pays for every window it makes and for every icon
    // it decodes into their bitmaps.
    ChargeCCFPressWork(budget.Items());
    ChargeCCFPressPixels(budget.BitmapBytes());
}

BOOL CCFPanelScreen::PreCreateWindow(CREATESTRUCT& cs) {
    SetCreateSize(cs, 240, 270);
    return CCFWnd::PreCreateWindow(cs);
}

CCFDeviceScreen::CCFDeviceScreen(const CCFDevice* device, CCFActionExecutor* executor,
                                 uint32_t panel)
    : device_(device), executor_(executor) {
    // An offset that matches no panel leaves the screen empty; it does not fall back to the first
    // panel.
    if (panel != 0) {
        ShowPanel(panel);
        return;
    }
    if (device_ && device_->FirstPanel())
        Show(device_->FirstPanel());
}

CCFDeviceScreen::~CCFDeviceScreen() {
    current_ = nullptr;
}

BOOL CCFDeviceScreen::PreCreateWindow(CREATESTRUCT& cs) {
    SetCreateSize(cs, kWidth, kHeight);
    return CCFWnd::PreCreateWindow(cs);
}

void CCFDeviceScreen::RemoveAllChildren() {
    // Reset with the windows, so CurrentPanel() does not report a panel whose window is gone.
    current_ = nullptr;
    CCFWnd::RemoveAllChildren();
}

void CCFDeviceScreen::Show(const CCFPanel* panel) {
    RemoveAllChildren();
    // Set after the removal, which would otherwise clear it again.
    current_ = panel;
    AddAndCreateChild(std::make_unique<CCFPanelScreen>(panel, executor_));
}

bool CCFDeviceScreen::ShowPanel(uint32_t panel) {
    if (!device_)
        return false;
    for (auto panels = device_->NewPanelIterator(); panels->IsValid(); panels->Next()) {
        if (panels->Current()->FileOffset() == panel) {
            Show(panels->Current());
            return true;
        }
    }
    return false;
}

bool CCFDeviceScreen::ShowPriorPanel() {
    if (!device_ || !current_)
        return false;
    auto panels = device_->NewPanelIterator();
    // The chain links forward only, so the walk carries the panel before. With A, B, C and C
    // shown, previous is B on the match; with A shown it is still A.
    const CCFPanel* previous = panels->Current();
    for (; panels->IsValid(); panels->Next()) {
        if (panels->Current() == current_) {
            Show(previous);
            return true;
        }
        previous = panels->Current();
    }
    return false;
}

bool CCFDeviceScreen::ShowNextPanel() {
    if (!device_ || !current_ || !current_->Next())
        return false;
    Show(current_->Next());
    return true;
}
