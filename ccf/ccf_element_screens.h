// The windows of a panel's contents: one child window per panel item, holding the item's frame
// (whose own items nest inside it) or its button.
#pragma once

#include <array>
#include <memory>

#include "ccf/ccf_action.h"
#include "ccf/ccf_bitmap.h"
#include "ccf/ccf_element.h"
#include "ccf/ccf_panel_budget.h"
#include "ccf/ccf_wnd.h"

// Placed at its item's position; the frame or button inside sizes it to the element.
class CCFChildScreen : public CCFWnd {
  public:
    // Null when the panel's budget has no room for it.
    static std::unique_ptr<CCFChildScreen>
    Make(const CCFPanelItem* item, CCFActionExecutor* executor, CCFPanelBudget& budget);
    const CCFPanelItem* Item() const { return item_; }

  protected:
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;

  private:
    explicit CCFChildScreen(const CCFPanelItem* item) : item_(item) {}
    const CCFPanelItem* item_;
};

// Adds one child screen per item of `items` to `parent`, while the budget allows.
void AddCCFItemScreens(CCFWnd& parent, std::unique_ptr<CCFIterator<CCFPanelItem>> items,
                       CCFActionExecutor* executor, CCFPanelBudget& budget);

// The bytes of the 8-bit bitmap section an icon becomes (rows padded to 4 bytes).
uint64_t CCFBitmapBytes(const CCFIcon* icon);

// Resizes its child screen to the element's size when created (without moving it).
class CCFElementScreen : public CCFWnd {
  protected:
    explicit CCFElementScreen(const CCFElement* element) : element_(element) {}
    BOOL PreCreateWindow(CREATESTRUCT& cs) override;
    // Draws `text` centred on one line over the whole element, transparent.
    void DrawLabel(CDC& dc, const CCFString& text, COLORREF color) const;

  private:
    const CCFElement* element_;
};

class CCFFrameScreen : public CCFElementScreen {
  public:
    // Null when the panel's budget has no room for its bitmap.
    static std::unique_ptr<CCFFrameScreen> Make(const CCFFrame* frame, CCFActionExecutor* executor,
                                                CCFPanelBudget& budget);
    const CCFBitmap* Bitmap() const { return bitmap_.get(); }

  protected:
    afx_msg void OnPaint();
    DECLARE_MESSAGE_MAP()

  private:
    explicit CCFFrameScreen(const CCFFrame* frame);
    const CCFFrame* frame_;
    std::unique_ptr<CCFBitmap> bitmap_;
};

// Paints one copy of a CCF bitmap at (0, 0) over a fill, as frames and buttons do.
void PaintCCFBitmap(CDC& dc, const CCFBitmap& bitmap, int width, int height);
