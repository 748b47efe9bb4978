// The panel library's top window: shows one home, device or macro of the CCF tree at a time,
// carries out the actions that change what is shown, reports every switch through the
// change-device callback and, when asked to, shows the control panel (Home, Device and Macro)
// above the device with a chooser of devices or macros by name.
#pragma once

#include <functional>

#include "ccf/ccf_action.h"
#include "ccf/ccf_control_panel_button.h"
#include "ccf/ccf_device_screen.h"
#include "ccf/ccf_file.h"
#include "ccf/ccf_item_list_dialog.h"
#include "ccf/ccf_wnd.h"
#include "ccf/pandel.h"

// The callback every later switch is reported to (null: none). Process-wide.
void SetCCFChangeDeviceCallback(CCFChangeDeviceCallback callback);
CCFChangeDeviceCallback GetCCFChangeDeviceCallback();

class CCFScreen : public CCFWnd, public CCFActionExecutor {
  public:
    static constexpr int kWidth = 240;
    static constexpr int kHeight = 320;
    // Where the device window starts below the control panel.
    static constexpr int kControlPanelHeight = 50;
    static constexpr UINT kHomeId = 1000;
    static constexpr UINT kDeviceId = 1001;
    static constexpr UINT kMacroId = 1002;

    // The tree stays its owner's.
    CCFScreen(const CCFFile* tree, bool showControlPanel);

    using Predicate = std::function<bool(const CCFListIterator&)>;

    BOOL Create(LPCTSTR class_name, LPCTSTR window_name, DWORD style, const RECT& rect,
                CWnd* parent, UINT id, CCreateContext* context = nullptr) override;

    // Each empties the screen first, then shows the first element the search accepts (its name
    // in `name` when given) and reports it; false when none is accepted.
    bool ShowFirstMatching(const Predicate& predicate, CString* name);
    bool ShowHome();
    bool ShowFirstDevice(CString* name);
    bool ShowFirstMacro(CString* name);
    bool ShowByName(const CString& name);
    bool ShowPriorPanel();
    bool ShowNextPanel();

    int ShowDeviceAlias(uint32_t device) override;
    int JumpToPanel(uint32_t device, uint32_t panel) override;
    int RunButtonAlias(uint32_t device, uint32_t button) override;

    CCFDeviceScreen* CurrentDevice() const { return current_; }
    CCFControlPanelButton& DeviceSelector() { return deviceSelector_; }
    CCFControlPanelButton& MacroSelector() { return macroSelector_; }

    BOOL CreateChildWindow(CCFWnd* child) override;
    void RemoveAllChildren() override;

  protected:
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    BOOL OnCommand(WPARAM wp, LPARAM lp) override;
    afx_msg void OnPaint();
    DECLARE_MESSAGE_MAP()

  private:
    void CreateControlPanel();
    // The home, device or macro at that file offset, with its kind; null when there is none.
    const CCFDevice* FindElement(uint32_t offset, int* kind) const;
    // Replaces what is shown with `device` at `panel` (0: its first) and reports it.
    void Show(const CCFDevice* device, uint32_t panel);
    void Repaint();
    void OnHome();
    void OnSelector(CCFControlPanelButton& tapped, CCFControlPanelButton& other, int kind);

    const CCFFile* tree_;
    bool showControlPanel_;
    CCFDeviceScreen* current_ = nullptr;
    CBitmapButton home_;
    CCFControlPanelButton deviceSelector_;
    CCFControlPanelButton macroSelector_;
    CItemListDialog chooser_;
};
