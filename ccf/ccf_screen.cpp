/*
 * Shows one device or macro of the tree at a time, below an optional control panel. Each change
 * takes the same path: the children are removed, the empty screen is painted, and Show makes a new
 * CCFDeviceScreen and reports its name to the callback. The target is found by walking the tree's
 * list, by kind, name or file offset. Taps on the control panel arrive in OnCommand, while aliases
 * come in through ShowDeviceAlias, JumpToPanel and RunButtonAlias.
 */
#include "ccf/ccf_screen.h"

#include <string>

#include "ccf/ccf_action_runner.h"
#include "ccf/ccf_button_search.h"

namespace {

// One callback for the whole process, shared by all screens; null means that nothing is reported.
CCFChangeDeviceCallback changeDeviceCallback = nullptr;

// Tells the program what is shown now; the name lives for the call only.
void ReportShown(const CCFDevice& device) {
    if (!changeDeviceCallback)
        return;
    const std::wstring name = device.Name().ToWide();
    changeDeviceCallback(name.c_str());
}

// Bitmaps of the control panel, in the library's resources.
constexpr UINT kHomeUpBitmap = 1006;
constexpr UINT kHomeDownBitmap = 1007;
constexpr int kDeviceNormalBitmap = 1004;
constexpr int kDeviceSelectedBitmap = 1005;
constexpr int kMacroNormalBitmap = 1008;
constexpr int kMacroSelectedBitmap = 1009;

} // namespace

void SetCCFChangeDeviceCallback(CCFChangeDeviceCallback callback) {
    changeDeviceCallback = callback;
}

CCFChangeDeviceCallback GetCCFChangeDeviceCallback() {
    return changeDeviceCallback;
}

BEGIN_MESSAGE_MAP(CCFScreen, CCFWnd)
ON_WM_PAINT()
END_MESSAGE_MAP()

CCFScreen::CCFScreen(const CCFFile* tree, bool showControlPanel)
    : tree_(tree), showControlPanel_(showControlPanel), chooser_(tree, this) {}

// The position given to Create is replaced by 0, 0 before the base class sees it.
BOOL CCFScreen::PreCreateWindow(CREATESTRUCT& cs) {
    cs.x = 0;
    cs.y = 0;
    SetCreateSize(cs, kWidth, kHeight);
    return CCFWnd::PreCreateWindow(cs);
}

BOOL CCFScreen::Create(LPCTSTR class_name, LPCTSTR window_name, DWORD style, const RECT& rect,
                       CWnd* parent, UINT id, CCreateContext* context) {
    if (!CCFWnd::Create(class_name, window_name, style, rect, parent, id, context))
        return FALSE;
    // The control panel comes before the first device, because the selector is marked and named
    // just below.
    if (showControlPanel_)
        CreateControlPanel();
    if (!ShowHome()) {
        CString name;
        // Reached when no home device with a panel exists. ShowFirstDevice stands first in the
        // condition because it has to run without a control panel too.
        if (ShowFirstDevice(&name) && showControlPanel_) {
            deviceSelector_.SetSelected(true);
            deviceSelector_.SetText(name);
        }
    }
    return TRUE;
}

void CCFScreen::CreateControlPanel() {
    home_.Create(nullptr, WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, CRect(186, 0, 240, 21), this,
                 kHomeId);
    home_.LoadBitmaps(kHomeUpBitmap, kHomeDownBitmap);
    // Each selector has a narrow and a wide rectangle, 82 and 153 pixels across. One of each fits
    // side by side with a gap of 5 (0 to 153 beside 158 to 240, or 0 to 82 beside 87 to 240); two
    // wide ones would overlap.
    deviceSelector_.Create(CRect(158, 21, 240, 50), CRect(87, 21, 240, 50), this, kDeviceId);
    deviceSelector_.LoadBitmaps(kDeviceNormalBitmap, kDeviceSelectedBitmap);
    macroSelector_.Create(CRect(0, 21, 82, 50), CRect(0, 21, 153, 50), this, kMacroId);
    macroSelector_.LoadBitmaps(kMacroNormalBitmap, kMacroSelectedBitmap);
}

BOOL CCFScreen::CreateChildWindow(CCFWnd* child) {
    // The child starts as an empty rectangle, so only its top left corner is settled here.
    const int top = showControlPanel_ ? kControlPanelHeight : 0;
    return child->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, top, 0, top), this, 0);
}

void CCFScreen::RemoveAllChildren() {
    // current_ merely borrows a child, so it must not outlast the list that owns it.
    current_ = nullptr;
    CCFWnd::RemoveAllChildren();
}

void CCFScreen::Repaint() {
    if (!m_hWnd)
        return;
    Invalidate(TRUE);
    UpdateWindow();
}

void CCFScreen::Show(const CCFDevice* device, uint32_t panel) {
    auto screen = std::make_unique<CCFDeviceScreen>(device, this, panel);
    // The plain pointer is taken first, since the move below leaves `screen` null.
    current_ = screen.get();
    AddAndCreateChild(std::move(screen));
    ReportShown(*device);
}

bool CCFScreen::ShowFirstMatching(const Predicate& predicate, CString* name) {
    // The old device goes before the search, so a search that finds nothing leaves the screen
    // empty and `name` untouched. The predicate is called on valid iterators only and may use
    // Current() unchecked.
    RemoveAllChildren();
    Repaint();
    if (!tree_ || !predicate)
        return false;
    for (auto it = tree_->NewListIterator(); it->IsValid(); it->Next()) {
        if (!predicate(*it))
            continue;
        if (name)
            *name = it->Current()->Name().ToWide().c_str();
        Show(it->Current(), 0);
        return true;
    }
    return false;
}

bool CCFScreen::ShowHome() {
    return ShowFirstMatching(
        [](const CCFListIterator& it) {
            // A home device without panels is passed over in favour of a later one.
            return it.Kind() == CCFListIterator::kHome && it.Current()->FirstPanel() != nullptr;
        },
        nullptr);
}

bool CCFScreen::ShowFirstDevice(CString* name) {
    return ShowFirstMatching(
        [](const CCFListIterator& it) { return it.Kind() == CCFListIterator::kDevice; }, name);
}

bool CCFScreen::ShowFirstMacro(CString* name) {
    return ShowFirstMatching(
        [](const CCFListIterator& it) { return it.Kind() == CCFListIterator::kMacro; }, name);
}

// The name is compared exactly and kinds are ignored, so when a device and a macro share a name,
// the earlier in the list is shown.
bool CCFScreen::ShowByName(const CString& name) {
    const std::wstring wanted(static_cast<LPCTSTR>(name));
    return ShowFirstMatching(
        [&wanted](const CCFListIterator& it) { return it.Current()->Name().ToWide() == wanted; },
        nullptr);
}

bool CCFScreen::ShowPriorPanel() {
    return current_ && current_->ShowPriorPanel();
}

bool CCFScreen::ShowNextPanel() {
    return current_ && current_->ShowNextPanel();
}

int CCFScreen::ShowDeviceAlias(uint32_t device) {
    return JumpToPanel(device, 0);
}

// `kind` is written only when the offset is found.
const CCFDevice* CCFScreen::FindElement(uint32_t offset, int* kind) const {
    if (!tree_)
        return nullptr;
    for (auto it = tree_->NewListIterator(); it->IsValid(); it->Next()) {
        if (it->Current()->FileOffset() == offset) {
            *kind = it->Kind();
            return it->Current();
        }
    }
    return nullptr;
}

int CCFScreen::JumpToPanel(uint32_t device, uint32_t panel) {
    int kind = 0;
    const CCFDevice* element = FindElement(device, &kind);
    // Unlike the searches above, an unknown offset returns before anything is removed, so the
    // present device stays on screen.
    if (!element)
        return 0;
    RemoveAllChildren();
    Repaint();
    Show(element, panel);
    if (showControlPanel_) {
        // Both marks are cleared first, so at most one selector ends up marked; a home device
        // leaves both unmarked.
        macroSelector_.SetSelected(false);
        deviceSelector_.SetSelected(false);
        const CString name = element->Name().ToWide().c_str();
        if (kind == CCFListIterator::kDevice) {
            deviceSelector_.SetSelected(true);
            deviceSelector_.SetText(name);
        } else if (kind == CCFListIterator::kMacro) {
            macroSelector_.SetSelected(true);
            macroSelector_.SetText(name);
        }
    }
    return 1;
}

// Runs the button's actions with this screen as their target, without first showing the device
// that holds it. FindElement's null is passed straight on, so FindCCFButton has to accept it.
int CCFScreen::RunButtonAlias(uint32_t device, uint32_t button) {
    int kind = 0;
    const CCFButton* found = FindCCFButton(FindElement(device, &kind), button);
    if (!found)
        return 0;
    RunCCFButtonActions(found, this);
    return 1;
}

BOOL CCFScreen::OnCommand(WPARAM wp, LPARAM lp) {
    if (showControlPanel_) {
        switch (LOWORD(wp)) {
        case kHomeId:
            OnHome();
            break;
        case kDeviceId:
            OnSelector(deviceSelector_, macroSelector_, CCFListIterator::kDevice);
            break;
        case kMacroId:
            OnSelector(macroSelector_, deviceSelector_, CCFListIterator::kMacro);
            break;
        default:
            break;
        }
    }
    // The base class gets the command as well, whether or not it was handled above.
    return CCFWnd::OnCommand(wp, lp);
}

void CCFScreen::OnHome() {
    macroSelector_.SetSelected(false);
    deviceSelector_.SetSelected(false);
    Repaint();
    // The result is not needed: with no home device to show, the screen just stays empty.
    ShowHome();
}

void CCFScreen::OnSelector(CCFControlPanelButton& tapped, CCFControlPanelButton& other, int kind) {
    CString name;
    // With a macro selected, a tap on the device selector switches to the first device without
    // asking; the next tap finds the macro selector unmarked and opens the chooser.
    if (other.IsSelected()) {
        other.SetSelected(false);
        const bool shown =
            kind == CCFListIterator::kDevice ? ShowFirstDevice(&name) : ShowFirstMacro(&name);
        if (shown)
            tapped.SetText(name);
        return;
    }
    name = chooser_.Run(kind);
    if (ShowByName(name)) {
        tapped.SetText(name);
        // Emptied so that only the tapped selector names what is shown.
        other.SetText(CString());
    }
}

void CCFScreen::OnPaint() {
    CCFWnd::OnPaint();
}
