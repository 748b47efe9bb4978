// "ToolbarWindow32": a row of buttons with images and texts; the command bar and the
// handheld's menu bar are tool bars. Commands reach the parent as WM_COMMAND.
#include "platform/controls/toolbar.h"

#include <algorithm>
#include <vector>

#include "platform/controls/control_window.h"
#include "platform/controls/drawing.h"
#include "platform/controls/image_list.h"
#include "platform/user/menus/menus.h"
#include "platform/user/resources/resources.h"

namespace handheld::controls {
namespace {

constexpr int kBarHeight = 26;
// Room for the arrow of a drop-down button. width_of adds it and paint takes it off again, so both
// must use the same value.
constexpr int kArrowWidth = 11;
// Used when a separator's iBitmap gives no width of its own.
constexpr int kSeparatorWidth = 6;

// One record as the caller gave it, plus a private copy of its text. When text is set from a
// pointer, data.iString becomes -1 so that no caller's pointer is kept.
struct Button {
    TBBUTTON data{};
    std::wstring text; // a text of its own, or empty when iString indexes the string table
};

// Keeps the buttons in display order and works out their places afresh from the widths whenever it
// paints or looks for a tap, so a changed button needs no layout step, just a repaint. A tap runs
// through press, WM_MOUSEMOVE and release, sharing pressed_ and tracking_; a drop-down button
// finishes within press. Notifications and commands run the owner's code, which may change the
// buttons or destroy the bar, so indexes and references are not relied on across them.
class Toolbar : public ControlWindow {
  public:
    using ControlWindow::ControlWindow;
    LRESULT handle(UINT msg, WPARAM wp, LPARAM lp) override;

  private:
    int count() const { return static_cast<int>(buttons_.size()); }
    bool valid(int i) const { return i >= 0 && i < count(); }
    int index_of(int id) const;
    std::wstring label(const Button& b) const;
    int width_of(const Button& b) const;
    RECT rect_of(int i) const;
    int hit(POINT p) const;

    void add(const TBBUTTON& b, int at);
    LRESULT add_bitmap(int images, const TBADDBITMAP* bitmap);
    LRESULT add_strings(HINSTANCE instance, LPARAM lp);
    bool set_state(int id, BYTE set, BYTE clear);
    LRESULT button_info(WPARAM wp, TBBUTTONINFOW* info, bool write);

    void press(int i);
    void release(POINT p);
    void drop_down(int i);
    void paint();
    void place_along_parent();

    std::vector<Button> buttons_;
    // Grows at the end, so an index handed out by add_strings stays good for the buttons that use
    // it.
    std::vector<std::wstring> strings_;
    HIMAGELIST images_ = nullptr;
    // True while images_ was made by add_bitmap; a list set from outside stays with its giver and
    // is not destroyed here.
    bool own_images_ = false;
    // Size of one image. Button widths, the drawing and a newly made image list all follow it.
    SIZE bitmap_{16, 15};
    // Index of the button held down, or -1. Inserting and deleting buttons shift it so that it
    // stays on the same button.
    int pressed_ = -1;
    // True while a plain button holds the capture, from press until release or loss of the
    // capture. Drop-downs don't set it.
    bool tracking_ = false;
};

// Gives the first match when two buttons share a command number, and -1 when none has it. Hidden
// buttons and separators are searched too.
int Toolbar::index_of(int id) const {
    for (int i = 0; i < count(); ++i)
        if (buttons_[static_cast<size_t>(i)].data.idCommand == id)
            return i;
    return -1;
}

std::wstring Toolbar::label(const Button& b) const {
    if (!b.text.empty())
        return b.text;
    // An index of -1 or one beyond the table gives an empty label, and the button is then measured
    // and drawn without text.
    if (b.data.iString >= 0 && b.data.iString < static_cast<INT_PTR>(strings_.size()))
        return strings_[static_cast<size_t>(b.data.iString)];
    return L"";
}

// With images 16 wide, a button with just an image takes 16 + 7 = 23; a text 30 wide beside it
// makes 23 + 34 = 57; that text alone takes 42. The extra pixels match the margins paint leaves,
// so change both together.
int Toolbar::width_of(const Button& b) const {
    // No width, so the buttons after it close up.
    if (b.data.fsState & TBSTATE_HIDDEN)
        return 0;
    // For a separator iBitmap is a width in pixels, not an image index.
    if (b.data.fsStyle & TBSTYLE_SEP)
        return b.data.iBitmap > 0 ? b.data.iBitmap : kSeparatorWidth;
    std::wstring t = label(b);
    int w = 0;
    bool image = b.data.iBitmap >= 0 && images_;
    if (image)
        w += bitmap_.cx + 7;
    if (!t.empty())
        w += text_size(font(), t).cx + (image ? 4 : 12);
    if (w == 0)
        w = bitmap_.cx + 7;
    // A whole drop-down button has no separate arrow part, so it gets no extra room.
    if ((b.data.fsStyle & TBSTYLE_DROPDOWN) && !(b.data.fsStyle & BTNS_WHOLEDROPDOWN))
        w += kArrowWidth;
    return w;
}

// Adds up the widths before button i, starting one pixel in: after one button of 23 the next runs
// from 24 to 47. The index must be valid, as it is not checked here.
RECT Toolbar::rect_of(int i) const {
    int x = 1;
    for (int k = 0; k < i; ++k)
        x += width_of(buttons_[static_cast<size_t>(k)]);
    RECT rc = client();
    return RECT{x, 2, x + width_of(buttons_[static_cast<size_t>(i)]), rc.bottom - 1};
}

int Toolbar::hit(POINT p) const {
    for (int i = 0; i < count(); ++i) {
        RECT r = rect_of(i);
        // Right and bottom edges are outside, so neighbours don't share a pixel, and a hidden
        // button, having no width, can't be hit.
        if (p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom)
            return i;
    }
    return -1;
}

void Toolbar::add(const TBBUTTON& b, int at) {
    Button button;
    button.data = b;
    // A pointer-sized value beyond the string table is the button's own text.
    if (b.iString > 0xFFFF) {
        button.text = reinterpret_cast<const wchar_t*>(b.iString);
        button.data.iString = -1;
    }
    // A negative or too large position means the end.
    at = at < 0 || at > count() ? count() : at;
    buttons_.insert(buttons_.begin() + at, button);
    // The held button moved one place on: held at 2, an insertion at 1 makes it 3. With nothing
    // held, -1 is below every position and stays.
    if (pressed_ >= at)
        ++pressed_;
    invalidate();
}

// Returns the index of the first new image, which the caller uses as the base for its buttons'
// iBitmap, or -1 for a missing record or a count below one.
LRESULT Toolbar::add_bitmap(int images, const TBADDBITMAP* add) {
    if (!add || images <= 0)
        return -1;
    // Made on first use with the image size of that moment, so the size has to be set before the
    // first bitmap.
    if (!images_) {
        images_ = ImageList_Create(bitmap_.cx, bitmap_.cy, ILC_COLOR | ILC_MASK, images, 4);
        own_images_ = true;
    }
    // Read before adding. With 10 images present, a count of 5 and a bitmap that holds only 3, the
    // list grows to 13, is then raised to 15, and 10 is returned.
    int first = ImageList_GetImageCount(images_);
    HBITMAP bitmap = nullptr;
    bool loaded = false;
    // Without an instance nID is itself a bitmap handle, which stays the caller's. An instance of
    // -1 means the common controls' standard images: nothing is loaded for them, but their indexes
    // are still set aside below.
    if (!add->hInst) {
        bitmap = reinterpret_cast<HBITMAP>(add->nID);
    } else if (add->hInst != reinterpret_cast<HINSTANCE>(static_cast<LONG_PTR>(-1))) {
        bitmap = LoadBitmapW(add->hInst, MAKEINTRESOURCEW(add->nID));
        loaded = bitmap != nullptr;
    }
    if (bitmap) {
        // Light grey is the transparent colour of tool bar bitmaps.
        ImageList_AddMasked(images_, bitmap, RGB(192, 192, 192));
    }
    // The image list has its own copy of the pixels, so a bitmap loaded here can go.
    if (loaded)
        DeleteObject(bitmap);
    // Every image the caller counted gets an index, drawn or not.
    if (ImageList_GetImageCount(images_) < first + images)
        ImageList_SetImageCount(images_, static_cast<UINT>(first + images));
    invalidate();
    return first;
}

// Returns the index of the first string added. With an instance, lp is a resource number and gives
// one entry of at most 255 characters, or -1 if it can't be loaded; without one, lp points to the
// strings, and null adds nothing.
LRESULT Toolbar::add_strings(HINSTANCE instance, LPARAM lp) {
    int first = static_cast<int>(strings_.size());
    if (instance) {
        wchar_t buffer[256] = {};
        if (LoadStringW(instance, static_cast<UINT>(lp), buffer, 256) <= 0)
            return -1;
        strings_.emplace_back(buffer);
        return first;
    }
    // Strings one after the other, the last followed by an empty one.
    for (auto* p = reinterpret_cast<const wchar_t*>(lp); p && *p; p += wcslen(p) + 1)
        strings_.emplace_back(p);
    return first;
}

bool Toolbar::set_state(int id, BYTE set, BYTE clear) {
    int i = index_of(id);
    if (i < 0)
        return false;
    BYTE& s = buttons_[static_cast<size_t>(i)].data.fsState;
    // Clears before it sets and leaves the other bits alone, so enabling a button doesn't uncheck
    // it.
    s = static_cast<BYTE>((s & ~clear) | set);
    invalidate();
    return true;
}

// Reads or writes the fields named in dwMask. A read returns the button's index, which may be 0,
// so success has to be tested as >= 0 and failure is -1.
LRESULT Toolbar::button_info(WPARAM wp, TBBUTTONINFOW* info, bool write) {
    if (!info)
        return -1;
    // The same wp is a position or a command number, depending on the mask.
    int i = (info->dwMask & TBIF_BYINDEX) ? static_cast<int>(wp) : index_of(static_cast<int>(wp));
    if (!valid(i))
        return -1;
    Button& b = buttons_[static_cast<size_t>(i)];
    if (write) {
        if (info->dwMask & TBIF_COMMAND)
            b.data.idCommand = info->idCommand;
        if (info->dwMask & TBIF_IMAGE)
            b.data.iBitmap = info->iImage;
        if (info->dwMask & TBIF_STATE)
            b.data.fsState = info->fsState;
        if (info->dwMask & TBIF_STYLE)
            b.data.fsStyle = info->fsStyle;
        if (info->dwMask & TBIF_LPARAM)
            b.data.dwData = info->lParam;
        if ((info->dwMask & TBIF_TEXT) && info->pszText) {
            // Copied, and the string index dropped, so the new text takes the place of one from
            // the table.
            b.text = info->pszText;
            b.data.iString = -1;
        }
        invalidate();
        return TRUE;
    }
    if (info->dwMask & TBIF_COMMAND)
        info->idCommand = b.data.idCommand;
    if (info->dwMask & TBIF_IMAGE)
        info->iImage = b.data.iBitmap;
    if (info->dwMask & TBIF_STATE)
        info->fsState = b.data.fsState;
    if (info->dwMask & TBIF_STYLE)
        info->fsStyle = b.data.fsStyle;
    if (info->dwMask & TBIF_LPARAM)
        info->lParam = b.data.dwData;
    if (info->dwMask & TBIF_SIZE)
        info->cx = static_cast<WORD>(width_of(b));
    if ((info->dwMask & TBIF_TEXT) && info->pszText && info->cchText > 0) {
        std::wstring t = label(b);
        // cchText counts the closing zero: room for 4 turns "Open" into "Ope".
        size_t n = std::min<size_t>(t.size(), static_cast<size_t>(info->cchText) - 1);
        std::copy_n(t.begin(), n, info->pszText);
        info->pszText[n] = 0;
    }
    return i;
}

void Toolbar::drop_down(int i) {
    // A copy, since the owner's handler may add or delete buttons and so move the stored ones.
    Button b = buttons_[static_cast<size_t>(i)];
    RECT r = rect_of(i);
    NMTOOLBARW n{};
    n.iItem = b.data.idCommand;
    n.tbButton = b.data;
    n.rcButton = r;
    LRESULT answer = notify(n.hdr, TBN_DROPDOWN);
    // The owner may have destroyed the bar while answering, so this comes before any further use
    // of it. TBDDRET_NODEFAULT means the owner wants no menu from the bar.
    if (!alive() || answer == TBDDRET_NODEFAULT)
        return;
    // The menu bar's buttons carry their popup menu: it opens above the button.
    auto menu = reinterpret_cast<HMENU>(b.data.dwData);
    // dwData is the application's own value and need not be a menu, hence the check.
    if (menu && IsMenu(menu)) {
        POINT corner{r.left, r.top};
        ClientToScreen(hwnd(), &corner);
        // The owner learns which button dropped the menu down from its command number.
        handheld::menus::track_announced(menu, TPM_LEFTALIGN | TPM_BOTTOMALIGN, corner.x, corner.y,
                                         notify_window(), static_cast<WORD>(b.data.idCommand));
    }
}

void Toolbar::press(int i) {
    Button& b = buttons_[static_cast<size_t>(i)];
    // Disabled buttons and separators swallow the tap without any change.
    if (!(b.data.fsState & TBSTATE_ENABLED) || (b.data.fsStyle & TBSTYLE_SEP))
        return;
    pressed_ = i;
    b.data.fsState |= TBSTATE_PRESSED;
    invalidate();
    // Paints the pressed look now; a drop-down's menu would otherwise hold up the repaint until it
    // closed.
    UpdateWindow(hwnd());
    if (b.data.fsStyle & TBSTYLE_DROPDOWN) {
        // A drop-down opens at once; the press ends when its menu closes.
        drop_down(i);
        if (!alive())
            return;
        // Goes by pressed_, not by i or b: the owner may have changed the buttons meanwhile, which
        // shifts pressed_ and can leave the reference pointing to freed memory.
        if (valid(pressed_))
            buttons_[static_cast<size_t>(pressed_)].data.fsState &= ~TBSTATE_PRESSED;
        pressed_ = -1;
        invalidate();
        return;
    }
    tracking_ = true;
    // Brings the moves and the release here even when the pointer leaves the bar.
    SetCapture(hwnd());
}

void Toolbar::release(POINT p) {
    if (!tracking_)
        return;
    // Must be cleared before the capture is released: ReleaseCapture sends WM_CAPTURECHANGED at
    // once, and that handler would take a press still tracked for a cancelled one and reset
    // pressed_.
    tracking_ = false;
    if (GetCapture() == hwnd())
        ReleaseCapture();
    int i = pressed_;
    pressed_ = -1;
    if (!valid(i))
        return;
    Button& b = buttons_[static_cast<size_t>(i)];
    b.data.fsState &= ~TBSTATE_PRESSED;
    invalidate();
    // Let go elsewhere, the press is taken back without a command.
    if (hit(p) != i)
        return;
    if (b.data.fsStyle & TBSTYLE_CHECK) {
        bool group = (b.data.fsStyle & TBSTYLE_GROUP) != 0;
        if (group) {
            // Clears every check-group button, this one included, and then checks this one, so a
            // second tap leaves it checked. Comparing the full style leaves plain check buttons
            // alone.
            for (auto& other : buttons_)
                if ((other.data.fsStyle & TBSTYLE_CHECKGROUP) == TBSTYLE_CHECKGROUP)
                    other.data.fsState &= ~TBSTATE_CHECKED;
            b.data.fsState |= TBSTATE_CHECKED;
        } else {
            b.data.fsState ^= TBSTATE_CHECKED;
        }
    }
    // Comes last, with the new check state already stored, so the owner can ask for it in its
    // handler. That handler may also destroy the bar, so nothing of it is used afterwards.
    HWND target = notify_window();
    if (target)
        SendMessageW(target, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(b.data.idCommand), 0),
                     reinterpret_cast<LPARAM>(hwnd()));
}

// A bar made for the top or the bottom of its parent lies along that edge, across the parent's
// whole width, at its own height: after the parent changed its size (a turned screen), the bar
// follows it.
void Toolbar::place_along_parent() {
    HWND parent = GetParent(hwnd());
    // CCS_BOTTOM covers two bits and CCS_TOP is one of them, so the masked value has to be
    // compared as a whole.
    const DWORD edge = style() & CCS_BOTTOM;
    const bool top_level = !(style() & WS_CHILD);
    if ((!parent && !top_level) || (edge != CCS_TOP && edge != CCS_BOTTOM))
        return;
    // A bar of its own (the handheld's menu bar) lies along the screen, whatever its owner's size.
    RECT area{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    if (!top_level)
        GetClientRect(parent, &area);
    RECT own{};
    GetWindowRect(hwnd(), &own);
    const int height = own.bottom - own.top;
    // In a parent 320 high, a bar 26 high at the bottom starts at 294.
    const int y = edge == CCS_BOTTOM ? area.bottom - height : 0;
    SetWindowPos(hwnd(), nullptr, 0, y, area.right, height, SWP_NOZORDER | SWP_NOACTIVATE);
}

void Toolbar::paint() {
    PaintScope ps(hwnd());
    HDC hdc = ps.dc();
    RECT rc = client();
    fill(hdc, rc, sys(COLOR_BTNFACE));
    // Compared with the full value, as a top bar has one of these bits too.
    bool at_bottom = (style() & CCS_BOTTOM) == CCS_BOTTOM;
    if (at_bottom)
        line(hdc, 0, 0, rc.right, 0, sys(COLOR_WINDOWFRAME));
    else if (!(style() & CCS_NODIVIDER))
        line(hdc, 0, rc.bottom - 1, rc.right, rc.bottom - 1, sys(COLOR_WINDOWFRAME));
    for (int i = 0; i < count(); ++i) {
        const Button& b = buttons_[static_cast<size_t>(i)];
        if (b.data.fsState & TBSTATE_HIDDEN)
            continue;
        RECT r = rect_of(i);
        if (b.data.fsStyle & TBSTYLE_SEP) {
            int x = (r.left + r.right) / 2;
            line(hdc, x, r.top + 2, x, r.bottom - 2, sys(COLOR_BTNSHADOW));
            continue;
        }
        // Pressed and checked look the same: a dark face with the text in the window colour.
        bool down = (b.data.fsState & (TBSTATE_PRESSED | TBSTATE_CHECKED)) != 0;
        bool enabled_button = (b.data.fsState & TBSTATE_ENABLED) != 0;
        if (down) {
            fill(hdc, r, sys(COLOR_WINDOWTEXT));
        }
        // Three pixels before the image and four after it make up the 7 that width_of adds.
        int x = r.left + 3;
        if (b.data.iBitmap >= 0 && images_) {
            ImageList_Draw(images_, b.data.iBitmap, hdc, x, (r.top + r.bottom - bitmap_.cy) / 2,
                           ILD_TRANSPARENT);
            x += bitmap_.cx + 4;
        }
        std::wstring t = label(b);
        int right = r.right;
        if ((b.data.fsStyle & TBSTYLE_DROPDOWN) && !(b.data.fsStyle & BTNS_WHOLEDROPDOWN)) {
            // Keeps the text out of the arrow's part.
            right -= kArrowWidth;
            RECT arrow{right, r.top, r.right, r.bottom};
            draw_arrow(hdc, arrow, Arrow::up, down ? sys(COLOR_WINDOW) : sys(COLOR_BTNTEXT));
        }
        if (!t.empty()) {
            RECT label_box{x, r.top, right - 2, r.bottom};
            // Without an image the text is centred between margins of two pixels.
            if (!(b.data.iBitmap >= 0 && images_))
                label_box.left = r.left + 2, label_box.right = right - 2;
            UINT format =
                DT_VCENTER | DT_SINGLELINE | (b.data.iBitmap >= 0 && images_ ? DT_LEFT : DT_CENTER);
            draw_text(hdc, font(), t, label_box, format,
                      !enabled_button ? sys(COLOR_GRAYTEXT)
                      : down          ? sys(COLOR_WINDOW)
                                      : sys(COLOR_BTNTEXT));
        }
    }
}

// Messages that name a button carry either its position or its command number; the second kind
// goes through index_of first. Anything not handled here goes to the base class.
LRESULT Toolbar::handle(UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
    case WM_DESTROY:
        if (own_images_ && images_)
            ImageList_Destroy(images_);
        // Cleared for borrowed lists too, so a late message finds no images instead of a stale
        // handle.
        images_ = nullptr;
        return 0;
    case WM_SETTINGCHANGE:
        // A bar of its own follows a turn of the screen to its new bottom edge.
        if (!(style() & WS_CHILD))
            place_along_parent();
        return 0;
    case WM_PAINT:
        paint();
        return 0;
    case WM_LBUTTONDOWN:
    // The second tap of a quick pair arrives as a double click and has to press the button as
    // well.
    case WM_LBUTTONDBLCLK: {
        int i = hit(POINT{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)});
        if (valid(i))
            press(i);
        return 0;
    }
    case WM_MOUSEMOVE:
        if (tracking_ && valid(pressed_)) {
            // The button looks pressed only while the pointer is over it, showing whether letting
            // go would send the command. Comparing with the old state saves a repaint on each
            // move.
            bool inside = hit(POINT{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)}) == pressed_;
            BYTE& s = buttons_[static_cast<size_t>(pressed_)].data.fsState;
            BYTE before = s;
            s = inside ? (s | TBSTATE_PRESSED) : (s & ~TBSTATE_PRESSED);
            if (s != before)
                invalidate();
        }
        return 0;
    case WM_LBUTTONUP:
        release(POINT{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)});
        return 0;
    case WM_CAPTURECHANGED:
        // Another window took the capture, so no release will come: the press ends without a
        // command.
        if (tracking_ && reinterpret_cast<HWND>(lp) != hwnd()) {
            tracking_ = false;
            if (valid(pressed_))
                buttons_[static_cast<size_t>(pressed_)].data.fsState &= ~TBSTATE_PRESSED;
            pressed_ = -1;
            invalidate();
        }
        return 0;
    case TB_BUTTONSTRUCTSIZE:
        return 0; // records are always this build's TBBUTTON
    case TB_ADDBUTTONSW: {
        auto* b = reinterpret_cast<const TBBUTTON*>(lp);
        if (!b)
            return FALSE;
        // A position of -1 appends, which keeps the caller's order.
        for (WPARAM k = 0; k < wp; ++k)
            add(b[k], -1);
        return TRUE;
    }
    case TB_INSERTBUTTONW:
        if (!lp)
            return FALSE;
        add(*reinterpret_cast<const TBBUTTON*>(lp), static_cast<int>(wp));
        return TRUE;
    case TB_DELETEBUTTON: {
        int i = static_cast<int>(wp);
        if (!valid(i))
            return FALSE;
        buttons_.erase(buttons_.begin() + i);
        // Deleting the held button ends its press; deleting one before it moves it down, from 3 to
        // 2 for example.
        if (pressed_ == i)
            pressed_ = -1, tracking_ = false;
        else if (pressed_ > i)
            --pressed_;
        invalidate();
        return TRUE;
    }
    case TB_BUTTONCOUNT:
        return count();
    case TB_GETBUTTON: {
        int i = static_cast<int>(wp);
        if (!valid(i) || !lp)
            return FALSE;
        *reinterpret_cast<TBBUTTON*>(lp) = buttons_[static_cast<size_t>(i)].data;
        return TRUE;
    }
    case TB_COMMANDTOINDEX:
        return index_of(static_cast<int>(wp));
    case TB_SETSTATE: {
        int i = index_of(static_cast<int>(wp));
        if (i < 0)
            return FALSE;
        // Replaces the whole state, unlike set_state, so bits missing from lp are lost.
        buttons_[static_cast<size_t>(i)].data.fsState =
            static_cast<BYTE>(LOWORD(static_cast<DWORD_PTR>(lp)));
        invalidate();
        return TRUE;
    }
    case TB_GETSTATE: {
        int i = index_of(static_cast<int>(wp));
        return i < 0 ? -1 : buttons_[static_cast<size_t>(i)].data.fsState;
    }
    case TB_ENABLEBUTTON:
        return set_state(static_cast<int>(wp),
                         LOWORD(static_cast<DWORD_PTR>(lp)) ? TBSTATE_ENABLED : 0,
                         LOWORD(static_cast<DWORD_PTR>(lp)) ? 0 : TBSTATE_ENABLED)
                   ? TRUE
                   : FALSE;
    case TB_CHECKBUTTON:
        return set_state(static_cast<int>(wp),
                         LOWORD(static_cast<DWORD_PTR>(lp)) ? TBSTATE_CHECKED : 0,
                         LOWORD(static_cast<DWORD_PTR>(lp)) ? 0 : TBSTATE_CHECKED)
                   ? TRUE
                   : FALSE;
    case TB_PRESSBUTTON:
        return set_state(static_cast<int>(wp),
                         LOWORD(static_cast<DWORD_PTR>(lp)) ? TBSTATE_PRESSED : 0,
                         LOWORD(static_cast<DWORD_PTR>(lp)) ? 0 : TBSTATE_PRESSED)
                   ? TRUE
                   : FALSE;
    case TB_HIDEBUTTON:
        return set_state(static_cast<int>(wp),
                         LOWORD(static_cast<DWORD_PTR>(lp)) ? TBSTATE_HIDDEN : 0,
                         LOWORD(static_cast<DWORD_PTR>(lp)) ? 0 : TBSTATE_HIDDEN)
                   ? TRUE
                   : FALSE;
    case TB_ISBUTTONENABLED:
    case TB_ISBUTTONCHECKED:
    case TB_ISBUTTONPRESSED:
    case TB_ISBUTTONHIDDEN: {
        int i = index_of(static_cast<int>(wp));
        if (i < 0)
            return 0;
        BYTE bit = msg == TB_ISBUTTONENABLED   ? TBSTATE_ENABLED
                   : msg == TB_ISBUTTONCHECKED ? TBSTATE_CHECKED
                   : msg == TB_ISBUTTONPRESSED ? TBSTATE_PRESSED
                                               : TBSTATE_HIDDEN;
        return (buttons_[static_cast<size_t>(i)].data.fsState & bit) ? TRUE : FALSE;
    }
    case TB_ADDBITMAP:
        return add_bitmap(static_cast<int>(wp), reinterpret_cast<const TBADDBITMAP*>(lp));
    case TB_ADDSTRINGW:
        return add_strings(reinterpret_cast<HINSTANCE>(wp), lp);
    case TB_GETBUTTONINFOW:
        return button_info(wp, reinterpret_cast<TBBUTTONINFOW*>(lp), false);
    case TB_SETBUTTONINFOW:
        return button_info(wp, reinterpret_cast<TBBUTTONINFOW*>(lp), true) >= 0 ? TRUE : FALSE;
    case TB_GETITEMRECT: {
        int i = static_cast<int>(wp);
        if (!valid(i) || !lp)
            return FALSE;
        *reinterpret_cast<RECT*>(lp) = rect_of(i);
        return TRUE;
    }
    case TB_GETRECT: {
        int i = index_of(static_cast<int>(wp));
        if (i < 0 || !lp)
            return FALSE;
        *reinterpret_cast<RECT*>(lp) = rect_of(i);
        return TRUE;
    }
    case TB_SETBITMAPSIZE:
        // Images already in the list have the old size, so a new one is refused.
        if (images_ && ImageList_GetImageCount(images_) > 0)
            return FALSE;
        bitmap_ = SIZE{LOWORD(static_cast<DWORD_PTR>(lp)), HIWORD(static_cast<DWORD_PTR>(lp))};
        // An empty list was still made for the old size; without it the next add_bitmap makes one
        // that fits.
        if (images_ && own_images_) {
            ImageList_Destroy(images_);
            images_ = nullptr;
        }
        return TRUE;
    case TB_SETBUTTONSIZE:
        invalidate();
        return TRUE;
    case TB_AUTOSIZE:
        place_along_parent();
        invalidate();
        return TRUE;
    case TB_GETBUTTONSIZE:
        return MAKELRESULT(static_cast<WORD>(bitmap_.cx + 7), static_cast<WORD>(client().bottom));
    case TB_SETIMAGELIST: {
        HIMAGELIST old = images_;
        // The bar's own list dies here, so null is returned in its place; a list from outside is
        // handed back for its owner to keep or destroy.
        if (own_images_ && images_ && images_ != reinterpret_cast<HIMAGELIST>(lp))
            ImageList_Destroy(images_), old = nullptr;
        images_ = reinterpret_cast<HIMAGELIST>(lp);
        own_images_ = false;
        if (images_) {
            int cx = 0, cy = 0;
            ImageList_GetIconSize(images_, &cx, &cy);
            // Widths and drawing have to follow the new list's images.
            bitmap_ = SIZE{cx, cy};
        }
        invalidate();
        return reinterpret_cast<LRESULT>(old);
    }
    case TB_GETIMAGELIST:
        return reinterpret_cast<LRESULT>(images_);
    default:
        return ControlWindow::handle(msg, wp, lp);
    }
}

// Makes a child bar across the parent's current width. For a child window the menu argument
// carries its id.
HWND create_bar(HWND parent, int id, DWORD extra_style, int y) {
    RECT rc{};
    GetClientRect(parent, &rc);
    return CreateWindowExW(0, TOOLBARCLASSNAMEW, L"", WS_CHILD | WS_VISIBLE | extra_style, 0, y,
                           rc.right, kBarHeight, parent,
                           reinterpret_cast<HMENU>(static_cast<LONG_PTR>(id)), nullptr, nullptr);
}

} // namespace

// Has to run before the first bar is made, as both ways of creating one find the class by its
// name.
void register_toolbar_class() {
    register_control_class(TOOLBARCLASSNAMEW, control_proc<Toolbar>, 0);
}

// Returns null if the owner is no window or the bar can't be made. With no buttons it gives an
// empty bar, to be filled by TB_ADDBUTTONSW later.
HWND create_menu_bar(HWND owner, int id, const std::vector<TBBUTTON>& buttons) {
    if (!owner || !IsWindow(owner))
        return nullptr;
    // A window of its own over whatever lies behind its owner, so that nothing of the window
    // below shows or takes taps there. A tap on it leaves its owner the active window. Shown at
    // once, as the shell shows it, so that an owner still being set up can hide it on purpose;
    // the shell makes it come and go with its owner from then on.
    const int width = GetSystemMetrics(SM_CXSCREEN);
    const int height = GetSystemMetrics(SM_CYSCREEN);
    HWND bar = CreateWindowExW(WS_EX_NOACTIVATE, TOOLBARCLASSNAMEW, L"",
                               WS_POPUP | CCS_BOTTOM | CCS_NODIVIDER, 0, height - kMenuBarHeight,
                               width, kMenuBarHeight, owner, nullptr, nullptr, nullptr);
    if (!bar)
        return nullptr;
    // A popup window takes a menu where a child takes its id, so the id is set afterwards.
    SetWindowLongPtrW(bar, GWLP_ID, id);
    // Shows the bar without activating it, so the owner keeps the focus.
    ShowWindow(bar, SW_SHOWNA);
    if (!buttons.empty())
        SendMessageW(bar, TB_ADDBUTTONSW, buttons.size(), reinterpret_cast<LPARAM>(buttons.data()));
    return bar;
}

} // namespace handheld::controls

using handheld::controls::create_bar;

HWND CommandBar_Create(HINSTANCE, HWND parent, int id) {
    if (!parent || !IsWindow(parent))
        return nullptr;
    return handheld::controls::create_bar(parent, id, CCS_TOP, 0);
}

// The result is ShowWindow's: whether the bar was visible before, not whether the call worked.
BOOL CommandBar_Show(HWND bar, BOOL show) {
    return ShowWindow(bar, show ? SW_SHOWNA : SW_HIDE);
}

BOOL CommandBar_IsVisible(HWND bar) {
    return IsWindowVisible(bar);
}

int CommandBar_Height(HWND bar) {
    RECT r{};
    // A bar that no longer exists counts as having no height.
    if (!GetWindowRect(bar, &r))
        return 0;
    return r.bottom - r.top;
}

void CommandBar_Destroy(HWND bar) {
    // Null or an already destroyed bar is passed over.
    if (IsWindow(bar))
        DestroyWindow(bar);
}

int CommandBar_AddBitmap(HWND bar, HINSTANCE instance, int id, int count, int width, int height) {
    if (!IsWindow(bar))
        return -1;
    // The size must go first, as the image list is made with it. Once the bar has images the
    // change is refused, and the new ones are added at the old size.
    SendMessageW(bar, TB_SETBITMAPSIZE, 0,
                 MAKELPARAM(static_cast<WORD>(width), static_cast<WORD>(height)));
    TBADDBITMAP add{instance, static_cast<UINT_PTR>(id)};
    return static_cast<int>(SendMessageW(bar, TB_ADDBITMAP, static_cast<WPARAM>(count),
                                         reinterpret_cast<LPARAM>(&add)));
}

BOOL CommandBar_AddButtons(HWND bar, UINT count, const TBBUTTON* buttons) {
    return static_cast<BOOL>(
        SendMessageW(bar, TB_ADDBUTTONSW, count, reinterpret_cast<LPARAM>(buttons)));
}

// A position below zero or past the last button appends.
BOOL CommandBar_InsertButton(HWND bar, int position, const TBBUTTON* button) {
    return static_cast<BOOL>(SendMessageW(bar, TB_INSERTBUTTONW, static_cast<WPARAM>(position),
                                          reinterpret_cast<LPARAM>(button)));
}

BOOL CommandBar_AddAdornments(HWND bar, DWORD, DWORD) {
    return IsWindow(bar);
}

BOOL CommandBar_DrawMenuBar(HWND bar, WORD) {
    // The bar paints its buttons itself, so asking for a repaint is enough; they appear with the
    // next WM_PAINT, not before this returns.
    InvalidateRect(bar, nullptr, FALSE);
    return IsWindow(bar);
}
