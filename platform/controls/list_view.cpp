// "SysListView32": items with icons in icon, small-icon, list and report views, with columns,
// check boxes, texts and images supplied on demand, sorting, selection, activation and the
// tap-and-hold gesture. Small-icon and list views show their items one under the other.
#include "platform/controls/list_view.h"

#include <algorithm>
#include <cwctype>
#include <vector>

#include "platform/controls/control_window.h"
#include "platform/controls/drawing.h"
#include "platform/controls/hold_gesture.h"
#include "platform/controls/image_list.h"
#include "platform/controls/scrolled_items.h"
#include "platform/controls/text_compare.h"
#include "platform/user/keys.h"

namespace handheld::controls {
namespace {

// Keeps the items and columns in two vectors and turns window messages into changes to them,
// notifications to the parent and repaints. No layout is stored: item_rect works out an item's
// place from the styles, font, images and scroll position, and painting and hit testing both use
// it, so what is seen and what is tapped agree. Taps and keys change selection, focus and checks
// through change_state, where the parent may refuse. A notification can destroy the window or
// alter the list, which is why so much code tests alive() and valid() after one before going on.
constexpr UINT kUnchecked = INDEXTOSTATEIMAGEMASK(1);
// The check lives in the state-image bits of an item's state: image 1 is 0x1000, unchecked, and
// image 2 is 0x2000, checked. Other values in those bits are drawn and toggled as unchecked.
constexpr UINT kChecked = INDEXTOSTATEIMAGEMASK(2);
// Side of the box in pixels; rows are made at least this tall and icons are moved right to clear
// it.
constexpr int kCheckSize = 13;

// One cell. While callback is set, text stays empty and item_text asks the parent instead.
struct SubItem {
    std::wstring text;
    bool callback = false;
};

// texts holds at least one cell from the start and is not shrunk, so texts[0] can be read without
// a test. Cells for further columns are added when a text is set or asked for.
struct Item {
    std::vector<SubItem> texts{SubItem{}}; // column 0 first
    // Negative, like I_IMAGECALLBACK, so paint_item can skip both with a single image >= 0 test.
    int image = I_IMAGENONE;
    LPARAM param = 0;
    // LVIS_ bits for selection and focus, together with the state-image bits that hold the check.
    UINT state = 0;
    int indent = 0;
};

// The defaults stand for whatever LVM_INSERTCOLUMNW leaves out of its mask.
struct Column {
    int fmt = LVCFMT_LEFT;
    int width = 60;
    std::wstring text;
};

// Scrolling counts in rows, so the first item on screen is top() * per_row(). An item's number is
// its position in items_, so inserting, removing and sorting change which item a number means, and
// a number kept across a notification has to be tested again.
class ListView : public ScrolledItemsWindow {
  public:
    using ScrolledItemsWindow::ScrolledItemsWindow;
    LRESULT handle(UINT msg, WPARAM wp, LPARAM lp) override;

  private:
    // The four views are values within LVS_TYPEMASK and LVS_ICON is 0, so a view has to be
    // compared after masking rather than tested as a bit.
    DWORD view() const { return style() & LVS_TYPEMASK; }
    bool report() const { return view() == LVS_REPORT; }
    bool icons() const { return view() == LVS_ICON; }
    bool checkboxes() const { return (ex_style_ & LVS_EX_CHECKBOXES) != 0; }
    int count() const { return static_cast<int>(items_.size()); }
    bool valid(int i) const { return i >= 0 && i < count(); }
    HIMAGELIST row_images() const { return icons() ? normal_ : small_; }
    SIZE image_size(HIMAGELIST list) const;

    // Geometry.
    int header_height() const;
    int row_height() const;
    int per_row() const;    // items on one row of the icon view
    int rows_total() const; // scroll rows
    int rows_per_page() const;
    RECT item_rect(int i, int part) const;
    int hit(POINT p, UINT* flags) const;
    void update_scroll();
    void ensure_visible(int i);
    void open_on_chosen_item();

    // Items.
    std::wstring item_text(int i, int sub);
    int item_image(int i);
    LRESULT insert(const LVITEMW& item);
    bool set_item(const LVITEMW& item);
    bool get_item(LVITEMW& item);
    bool remove(int i);
    void remove_all();
    bool change_state(int i, UINT state, UINT mask);
    void select_only(int i);
    void sort(PFNLVCOMPARE compare, LPARAM data);
    int next_item(int start, UINT flags) const;
    int find(int start, const LVFINDINFOW& info);

    // Parent.
    LRESULT notify_item(UINT code, int i, UINT new_state, UINT old_state, UINT changed, POINT at);
    void activate(int i, POINT at);

    // Input and drawing.
    void stylus_down(POINT p, bool double_tap) override;
    void stylus_up(POINT p) override;
    void key(WPARAM vk) override;
    void paint() override;
    DWORD held_item() override;
    void paint_header(HDC hdc, const RECT& rc);
    void paint_item(HDC hdc, int i, COLORREF ink);

    std::vector<Item> items_;
    std::vector<Column> columns_;
    HIMAGELIST normal_ = nullptr;
    HIMAGELIST small_ = nullptr;
    HIMAGELIST state_ = nullptr;
    DWORD ex_style_ = 0;
    // CLR_INVALID in back_ or text_ means no colour was set: painting then goes by control_colors,
    // and the matching LVM_GET messages report the system colour.
    COLORREF back_ = CLR_INVALID;
    COLORREF text_ = CLR_INVALID;
    COLORREF text_back_ = CLR_INVALID;
    // Zero in either direction means that measure is worked out from the icon size and, for the
    // height, the font.
    SIZE spacing_{0, 0};
    UINT callback_mask_ = 0;
    // Position of the selection mark, or -1. Insert and remove shift it so that it stays with its
    // item.
    int mark_ = -1;
    // Item under the stylus when it went down, or -1; stylus_up compares it with the item where
    // the stylus was lifted.
    int pressed_ = -1;
    bool opened_ = false; // drawn at least once
    bool pressed_on_check_ = false;
};

// Without a usable image list the icon view still keeps a 32 by 32 place above the label, while
// the other views give images no room at all.
SIZE ListView::image_size(HIMAGELIST list) const {
    int cx = 0, cy = 0;
    if (list && ImageList_GetIconSize(list, &cx, &cy))
        return SIZE{cx, cy};
    return icons() ? SIZE{32, 32} : SIZE{0, 0};
}

// Zero outside the report view, so the geometry code can add or subtract it in any view without a
// test.
int ListView::header_height() const {
    return report() && !(style() & LVS_NOCOLUMNHEADER) ? line_height(font()) + 4 : 0;
}

// An icon row is the icon plus two label lines and 6 pixels: a 32-pixel icon with 12-pixel lines
// gives 62. The other views take the tallest of text, image and check box plus 2. The added pixels
// also keep the result above zero, as rows_per_page divides by it.
int ListView::row_height() const {
    if (icons())
        return spacing_.cy > 0 ? spacing_.cy : image_size(normal_).cy + 2 * line_height(font()) + 6;
    int h = std::max<int>(line_height(font()), image_size(small_).cy);
    if (checkboxes())
        h = std::max(h, kCheckSize);
    return h + 2;
}

int ListView::per_row() const {
    if (!icons())
        return 1;
    // With 32-pixel icons the cell is max(56, 32 + 24) = 56, so a client 240 wide takes 240 / 56 =
    // 4 items. item_rect then shares out the full width, which makes the cells 60 wide.
    int cell = spacing_.cx > 0 ? spacing_.cx : std::max<int>(56, image_size(normal_).cx + 24);
    // At least one, even when the client is narrower than a cell or has no width yet, because
    // other methods divide by this.
    return std::max(1, static_cast<int>(client().right) / cell);
}

int ListView::rows_total() const {
    // Rounds up so that a part-filled last row counts: 10 items at 4 per row give (10 + 3) / 4 =
    // 3.
    return (count() + per_row() - 1) / per_row();
}

int ListView::rows_per_page() const {
    // Counts whole rows below the header, and at least one so that paging moves even in a very low
    // window.
    return std::max(1, (static_cast<int>(client().bottom) - header_height()) / row_height());
}

// Gives client coordinates that move with top(), so items scrolled off the top get rectangles
// above the visible rows. A part the view doesn't treat specially yields the full bounds; in the
// icon view that includes LVIR_SELECTBOUNDS.
RECT ListView::item_rect(int i, int part) const {
    RECT rc = client();
    int h = row_height();
    if (icons()) {
        int cell = rc.right / per_row();
        // With 4 per row and one row scrolled off, item 6 lands in column 2 of row 6 / 4 - 1 = 0;
        // cells 60 wide put it at x 120 to 180.
        int col = i % per_row(), row = i / per_row() - top();
        RECT bounds{col * cell, row * h, (col + 1) * cell, (row + 1) * h};
        SIZE is = image_size(normal_);
        int x = bounds.left + (cell - is.cx) / 2;
        RECT icon{x, bounds.top + 2, x + is.cx, bounds.top + 2 + is.cy};
        RECT label{bounds.left + 1, icon.bottom + 2, bounds.right - 1, bounds.bottom};
        return part == LVIR_ICON ? icon : part == LVIR_LABEL ? label : bounds;
    }
    int y = header_height() + (i - top()) * h;
    // In the report view an item is as wide as its columns together, not as the client, so the
    // space beyond the last column lies outside its bounds.
    int right = report() ? 0 : static_cast<int>(rc.right);
    if (report())
        for (auto& c : columns_)
            right += c.width;
    RECT bounds{0, y, std::max<LONG>(right, report() ? 0 : rc.right), y + h};
    // Icons start at 2, or at 2 + 13 + 3 = 18 with check boxes. hit takes the strip to the left of
    // the icon as the box, so this offset sets the size of the tap target too.
    int x = 2 + (checkboxes() ? kCheckSize + 3 : 0);
    SIZE is = image_size(small_);
    RECT icon{x, y + (h - is.cy) / 2, x + is.cx, y + (h - is.cy) / 2 + is.cy};
    int label_left = icon.right + (is.cx ? 2 : 0);
    int label_right =
        report() && !columns_.empty() ? columns_[0].width : static_cast<int>(rc.right);
    // A first column narrower than the icon would put the right edge before the left one; the
    // label is then empty instead.
    RECT label{label_left, y, std::max(label_left, label_right), y + h};
    if (part == LVIR_ICON)
        return icon;
    if (part == LVIR_LABEL)
        return label;
    if (part == LVIR_SELECTBOUNDS)
        return RECT{icon.left, y, label.right, y + h};
    return bounds;
}

// Tests p against the rectangles from item_rect, starting at the first item on screen, and returns
// the item's number or -1. flags may be null. A point on the header finds no item and gives
// LVHT_NOWHERE.
int ListView::hit(POINT p, UINT* flags) const {
    RECT rc = client();
    UINT f = LVHT_NOWHERE;
    int found = -1;
    if (p.x >= 0 && p.x < rc.right && p.y >= header_height() && p.y < rc.bottom) {
        for (int i = top() * per_row(); i < count(); ++i) {
            RECT b = item_rect(i, LVIR_BOUNDS);
            // Tops don't decrease as item numbers rise, so nothing further on can be under the
            // point.
            if (b.top > rc.bottom)
                break;
            if (!report() && !icons())
                b.right = rc.right;
            // Full-row selection makes the space after the last column belong to the item,
            // matching the highlight that paint_item stretches to the client's edge.
            if (report() && (ex_style_ & LVS_EX_FULLROWSELECT))
                b.right = std::max(b.right, rc.right);
            if (p.x < b.left || p.x >= b.right || p.y < b.top || p.y >= b.bottom)
                continue;
            RECT icon = item_rect(i, LVIR_ICON);
            found = i;
            // The whole strip before the icon counts as the box, x 0 to 17 rather than just the 13
            // pixels drawn, which is easier to hit with a stylus.
            if (checkboxes() && !icons() && p.x < icon.left)
                f = LVHT_ONITEMSTATEICON;
            else if (p.x >= icon.left && p.x < icon.right && p.y >= icon.top && p.y < icon.bottom)
                f = LVHT_ONITEMICON;
            else
                f = LVHT_ONITEMLABEL;
            break;
        }
    }
    // A miss below the client area is told apart from other misses, which stay LVHT_NOWHERE.
    if (found < 0 && p.y >= rc.bottom)
        f = LVHT_BELOW;
    if (flags)
        *flags = f;
    return found;
}

// Has to follow a change in the number of items, the row height or the client size. Both counts
// depend on client(), so they are passed as functions for fit_rows to call and not as numbers
// taken beforehand.
void ListView::update_scroll() {
    rows_.set_shown((style() & LVS_NOSCROLL) ? ScrollBarShown::never
                                             : ScrollBarShown::when_overflowing);
    fit_rows([this] { return rows_total(); }, [this] { return rows_per_page(); });
}

// Works on the item's row, so in the icon view its neighbours come into view with it. The scroll
// range is refreshed first so that the row is judged by the present layout. Numbers outside the
// list are ignored.
void ListView::ensure_visible(int i) {
    if (!valid(i))
        return;
    update_scroll();
    if (rows_.show_row(i / per_row()))
        invalidate();
}

// Returns the stored text or, for a callback cell, asks the parent with LVN_GETDISPINFOW. The
// result is also empty when the window or the item went away during the call, so a caller that
// goes on using the item must test for that itself.
std::wstring ListView::item_text(int i, int sub) {
    Item& item = items_[static_cast<size_t>(i)];
    // A column never given a text of its own asks when the item's text is asked for.
    if (static_cast<size_t>(sub) >= item.texts.size()) {
        if (!item.texts[0].callback)
            return L"";
        // Cells in between become callbacks too: asking for column 3 of an item with one cell adds
        // cells 1, 2 and 3, and each asks the parent when its turn comes.
        item.texts.resize(static_cast<size_t>(sub) + 1, SubItem{L"", true});
    }
    SubItem& s = item.texts[static_cast<size_t>(sub)];
    if (!s.callback)
        return s.text;
    // The parent may write up to 259 characters and a terminator here, or point pszText at a
    // string of its own; the code below reads either one.
    wchar_t buffer[260] = {};
    NMLVDISPINFOW info{};
    info.item.mask = LVIF_TEXT;
    info.item.iItem = i;
    info.item.iSubItem = sub;
    info.item.pszText = buffer;
    info.item.cchTextMax = 260;
    info.item.lParam = item.param;
    notify(info.hdr, LVN_GETDISPINFOW);
    if (!alive() || !valid(i))
        return L"";
    // A null pointer, or an answer that is itself the callback marker, counts as an empty text.
    std::wstring out =
        info.item.pszText && info.item.pszText != LPSTR_TEXTCALLBACKW ? info.item.pszText : L"";
    // With LVIF_DI_SETITEM the parent asks for its answer to be kept: the cell turns into an
    // ordinary text and is not asked for again. Otherwise the question is repeated each time the
    // text is needed.
    if (info.item.mask & LVIF_DI_SETITEM) {
        s.text = out;
        s.callback = false;
    }
    return out;
}

// Works like item_text for an image set to I_IMAGECALLBACK. The request starts out as I_IMAGENONE,
// so a parent that leaves it alone gets no image drawn.
int ListView::item_image(int i) {
    Item& item = items_[static_cast<size_t>(i)];
    if (item.image != I_IMAGECALLBACK)
        return item.image;
    NMLVDISPINFOW info{};
    info.item.mask = LVIF_IMAGE;
    info.item.iItem = i;
    info.item.iImage = I_IMAGENONE;
    info.item.lParam = item.param;
    notify(info.hdr, LVN_GETDISPINFOW);
    if (!alive() || !valid(i))
        return I_IMAGENONE;
    if (info.item.mask & LVIF_DI_SETITEM)
        item.image = info.item.iImage;
    return info.item.iImage;
}

// NMITEMACTIVATE begins with the same fields as NMLISTVIEW, so one structure serves for all the
// codes sent here. i may be -1, for a tap beside the items or LVN_DELETEALLITEMS, and lParam is
// then 0. The parent's answer is passed back, and some callers take it as a refusal.
LRESULT ListView::notify_item(UINT code, int i, UINT new_state, UINT old_state, UINT changed,
                              POINT at) {
    NMITEMACTIVATE n{};
    n.iItem = i;
    n.iSubItem = 0;
    n.uNewState = new_state;
    n.uOldState = old_state;
    n.uChanged = changed;
    n.ptAction = at;
    n.lParam = valid(i) ? items_[static_cast<size_t>(i)].param : 0;
    return notify(n.hdr, code);
}

// Sets the bits named in mask to their values in state. An item already in the wanted state gives
// true without any notification; a bad number, a refusal by the parent or the loss of the window
// gives false.
bool ListView::change_state(int i, UINT state, UINT mask) {
    if (!valid(i))
        return false;
    // A single-selection list drops the old selection before taking the new one. The nested calls
    // pass a state of 0, so they skip both of these loops and the recursion stops at one level,
    // while the parent still hears about each item.
    if ((mask & LVIS_SELECTED) && (state & LVIS_SELECTED) && (style() & LVS_SINGLESEL)) {
        for (int k = 0; k < count(); ++k)
            if (k != i && (items_[static_cast<size_t>(k)].state & LVIS_SELECTED))
                change_state(k, 0, LVIS_SELECTED);
        if (!alive() || !valid(i))
            return false;
    }
    // Focus belongs to one item at a time in multiple-selection lists as well, so this doesn't
    // look at LVS_SINGLESEL.
    if ((mask & LVIS_FOCUSED) && (state & LVIS_FOCUSED)) {
        for (int k = 0; k < count(); ++k)
            if (k != i && (items_[static_cast<size_t>(k)].state & LVIS_FOCUSED))
                change_state(k, 0, LVIS_FOCUSED);
        if (!alive() || !valid(i))
            return false;
    }
    UINT old = items_[static_cast<size_t>(i)].state;
    // Bits outside mask survive: an unchecked, selected item is 0x1002, and state 0x2000 with mask
    // 0xF000 makes it 0x2002, checked and still selected.
    UINT now = (old & ~mask) | (state & mask);
    if (now == old)
        return true;
    // A nonzero answer to LVN_ITEMCHANGING refuses the change, which is why it is sent before
    // anything is stored.
    if (notify_item(LVN_ITEMCHANGING, i, now, old, LVIF_STATE, POINT{}) || !alive() || !valid(i))
        return false;
    // Looked up again by number, because a handler that inserted items may have moved the vector's
    // storage.
    items_[static_cast<size_t>(i)].state = now;
    invalidate();
    notify_item(LVN_ITEMCHANGED, i, now, old, LVIF_STATE, POINT{});
    return alive();
}

// Clears the other selections one by one, then selects and focuses i and moves the mark there.
// With -1 it just clears the selection and leaves focus and mark where they are. count() and
// alive() are read again on each round since handlers may shorten the list or close the window.
void ListView::select_only(int i) {
    for (int k = 0; k < count() && alive(); ++k)
        if (k != i && (items_[static_cast<size_t>(k)].state & LVIS_SELECTED))
            change_state(k, 0, LVIS_SELECTED);
    if (alive() && valid(i)) {
        change_state(i, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        mark_ = i;
    }
}

// Takes the fields named in the mask and returns where the item landed, which in a sorted list
// need not be the place asked for.
LRESULT ListView::insert(const LVITEMW& in) {
    Item item;
    if (in.mask & LVIF_TEXT) {
        if (in.pszText == LPSTR_TEXTCALLBACKW)
            item.texts[0].callback = true;
        else if (in.pszText)
            item.texts[0].text = in.pszText;
    }
    if (in.mask & LVIF_IMAGE)
        item.image = in.iImage;
    if (in.mask & LVIF_PARAM)
        item.param = in.lParam;
    if (in.mask & LVIF_INDENT)
        item.indent = in.iIndent;
    // Set before LVIF_STATE is applied, so a caller whose stateMask covers the state image can
    // insert an item already checked.
    if (checkboxes())
        item.state = kUnchecked;
    if (in.mask & LVIF_STATE)
        item.state = (item.state & ~in.stateMask) | (in.state & in.stateMask);
    // A number past the end appends and a negative one inserts at the front.
    int at = std::clamp(in.iItem, 0, count());
    // Walks to the first item that sorts strictly after the new one, so equal texts keep their
    // order of arrival: "b" put into a, b, c stops at c and gets position 2. This relies on the
    // items being in order already, and it compares stored texts without asking the parent.
    if (style() & (LVS_SORTASCENDING | LVS_SORTDESCENDING)) {
        bool down = (style() & LVS_SORTDESCENDING) != 0;
        at = 0;
        while (at < count()) {
            int c = compare_text(items_[static_cast<size_t>(at)].texts[0].text, item.texts[0].text);
            if (down ? c < 0 : c > 0)
                break;
            ++at;
        }
    }
    items_.insert(items_.begin() + at, item);
    // The marked item has moved down by one, so its number follows.
    if (mark_ >= at)
        ++mark_;
    update_scroll();
    invalidate();
    // Sent once the item is in place, so a handler can already query it by number.
    notify_item(LVN_INSERTITEM, at, 0, 0, 0, POINT{});
    return at;
}

// Text belongs to a cell, but image, param, indent and state belong to the item and are taken only
// with iSubItem 0. The result can be false after the other fields were stored, if the parent
// refuses the state change.
bool ListView::set_item(const LVITEMW& in) {
    if (!valid(in.iItem) || in.iSubItem < 0)
        return false;
    Item& item = items_[static_cast<size_t>(in.iItem)];
    if (in.mask & LVIF_TEXT) {
        if (item.texts.size() <= static_cast<size_t>(in.iSubItem))
            item.texts.resize(static_cast<size_t>(in.iSubItem) + 1);
        SubItem& s = item.texts[static_cast<size_t>(in.iSubItem)];
        s.callback = in.pszText == LPSTR_TEXTCALLBACKW;
        // A null pszText clears the cell.
        s.text = s.callback || !in.pszText ? L"" : in.pszText;
    }
    if (in.iSubItem == 0) {
        if (in.mask & LVIF_IMAGE)
            item.image = in.iImage;
        if (in.mask & LVIF_PARAM)
            item.param = in.lParam;
        if (in.mask & LVIF_INDENT)
            item.indent = in.iIndent;
    }
    invalidate();
    // Comes last because change_state notifies the parent, after which the item or the window may
    // be gone.
    if (in.iSubItem == 0 && (in.mask & LVIF_STATE))
        return change_state(in.iItem, in.state, in.stateMask);
    return true;
}

// Fetches the text first, since that may call the parent, and reads the other fields by number
// afterwards, so they show the item as the handler left it.
bool ListView::get_item(LVITEMW& out) {
    if (!valid(out.iItem))
        return false;
    int i = out.iItem;
    if (out.mask & LVIF_TEXT) {
        std::wstring t = item_text(i, out.iSubItem);
        if (!alive() || !valid(i))
            return false;
        if (out.pszText && out.cchTextMax > 0) {
            // Leaves room for the terminator: a 10-character text in a buffer of 4 gives 3
            // characters and a zero.
            size_t n = std::min<size_t>(t.size(), static_cast<size_t>(out.cchTextMax) - 1);
            std::copy_n(t.begin(), n, out.pszText);
            out.pszText[n] = 0;
        }
    }
    if (out.mask & LVIF_IMAGE)
        out.iImage = items_[static_cast<size_t>(i)].image;
    if (out.mask & LVIF_PARAM)
        out.lParam = items_[static_cast<size_t>(i)].param;
    if (out.mask & LVIF_STATE)
        out.state = items_[static_cast<size_t>(i)].state & out.stateMask;
    if (out.mask & LVIF_INDENT)
        out.iIndent = items_[static_cast<size_t>(i)].indent;
    return true;
}

// LVN_DELETEITEM goes out while the item is still there, so the parent can read its param and free
// what hangs on it. The number is tested again afterwards because the handler may have changed the
// list.
bool ListView::remove(int i) {
    if (!valid(i))
        return false;
    notify_item(LVN_DELETEITEM, i, 0, 0, 0, POINT{});
    if (!alive() || !valid(i))
        return false;
    items_.erase(items_.begin() + i);
    // A mark on the removed item is dropped; one further down moves up with its item.
    if (mark_ == i)
        mark_ = -1;
    else if (mark_ > i)
        --mark_;
    update_scroll();
    invalidate();
    return true;
}

void ListView::remove_all() {
    if (items_.empty())
        return;
    // A nonzero answer tells the list to leave out the LVN_DELETEITEM for each item. The items
    // stay in place during these notifications and are cleared together afterwards.
    bool quiet = notify_item(LVN_DELETEALLITEMS, -1, 0, 0, 0, POINT{}) != 0;
    if (!alive())
        return;
    if (!quiet) {
        for (int i = 0; i < count() && alive(); ++i)
            notify_item(LVN_DELETEITEM, i, 0, 0, 0, POINT{});
        if (!alive())
            return;
    }
    items_.clear();
    mark_ = -1;
    rows_.set_top(0);
    update_scroll();
    invalidate();
}

// Compares the items' params, not their texts or numbers. The sort is stable, so items that
// compare as 0 keep their order, and compare has to rank items consistently, as std::stable_sort
// requires. Selection, focus and checks travel with the items; mark_ is just a position and is
// reset.
void ListView::sort(PFNLVCOMPARE compare, LPARAM data) {
    if (!compare)
        return;
    std::stable_sort(items_.begin(), items_.end(), [&](const Item& a, const Item& b) {
        return compare(a.param, b.param, data) < 0;
    });
    mark_ = -1;
    invalidate();
}

// Finds the nearest item after start that has all the wanted state bits; start itself is not
// looked at. With 4 per row in the icon view, LVNI_BELOW from item 2 tries 6, then 10. With no
// state bits wanted, the first item reached matches.
int ListView::next_item(int start, UINT flags) const {
    // These LVNI_ bits have the same values as their LVIS_ counterparts, so they can be compared
    // with state directly.
    UINT wanted = flags & (LVNI_SELECTED | LVNI_FOCUSED | LVNI_CUT | LVNI_DROPHILITED);
    int step = 1;
    if (flags & LVNI_ABOVE)
        step = icons() ? -per_row() : -1;
    else if (flags & LVNI_BELOW)
        step = icons() ? per_row() : 1;
    else if (flags & LVNI_TOLEFT)
        step = -1;
    // A start of -1 means before the first item: a forward search begins at 0, while a backward
    // one finds nothing.
    int i = start < 0 && step > 0 ? 0 : start + step;
    if (start >= 0 && !(flags & (LVNI_ABOVE | LVNI_BELOW | LVNI_TOLEFT | LVNI_TORIGHT)))
        i = start + 1;
    for (; valid(i); i += step) {
        if ((items_[static_cast<size_t>(i)].state & wanted) == wanted)
            return i;
        if (step != 1 && step != -1 && !wanted)
            return i;
    }
    return -1;
}

// Looks from the item after start to the end and, with LVFI_WRAP, goes on from the top and
// finishes with start itself: among 5 items, starting from 2, the order is 3, 4, 0, 1, 2. A start
// of -1 covers the list from its first item.
int ListView::find(int start, const LVFINDINFOW& info) {
    int n = count();
    int from = start + 1;
    for (int k = 0; k < n; ++k) {
        int i = from + k;
        if (i >= n) {
            if (!(info.flags & LVFI_WRAP))
                return -1;
            i -= n;
        }
        const Item& item = items_[static_cast<size_t>(i)];
        if ((info.flags & LVFI_PARAM) && item.param == info.lParam)
            return i;
        if ((info.flags & (LVFI_STRING | LVFI_PARTIAL)) && info.psz) {
            std::wstring t = item_text(i, 0), w = info.psz;
            if (!alive())
                return -1;
            // A partial match cuts the item's text to the length sought, so "Mon" finds "Monday".
            if (info.flags & LVFI_PARTIAL ? compare_text(t.substr(0, w.size()), w) == 0
                                          : compare_text(t, w) == 0)
                return i;
        }
    }
    return -1;
}

void ListView::activate(int i, POINT at) {
    notify_item(LVN_ITEMACTIVATE, i, 0, 0, 0, at);
}

// A press selects at once, then finds out whether to watch for tap-and-hold; clicks, checks and
// one-tap activation wait for stylus_up. A double tap on an item returns before down_ is set, so
// lifting the stylus after it sends no further NM_CLICK.
void ListView::stylus_down(POINT p, bool double_tap) {
    UINT flags = 0;
    int i = hit(p, &flags);
    if (double_tap && valid(i)) {
        notify_item(NM_DBLCLK, i, 0, 0, 0, p);
        // With LVS_EX_ONECLICKACTIVATE a single tap activates in stylus_up, so the double tap
        // doesn't do so again.
        if (alive() && valid(i) && !(ex_style_ & LVS_EX_ONECLICKACTIVATE))
            activate(i, p);
        return;
    }
    pressed_ = i;
    pressed_on_check_ = checkboxes() && flags == LVHT_ONITEMSTATEICON;
    down_ = true;
    // Keeps the stylus messages coming here when it is lifted outside the window, so the press can
    // be ended properly.
    SetCapture(hwnd());
    // Done before the gesture question, so the item is normally selected by the time the parent is
    // asked about it.
    if (valid(i))
        select_only(i);
    else
        select_only(-1); // a tap beside the items clears the selection
    if (!alive())
        return;
    // The handheld asks the parent before it watches for tap-and-hold.
    NMRGINFO info{};
    POINT screen = p;
    ClientToScreen(hwnd(), &screen);
    info.ptAction = screen;
    // A press beside the items has i = -1, which the parent sees as 0xFFFFFFFF.
    info.dwItemSpec = static_cast<DWORD>(i);
    // Nonzero means that the parent wants no tap-and-hold here.
    bool declined = notify(info.hdr, NM_RECOGNIZEGESTURE) != 0;
    if (!alive())
        return;
    hold_.begin(hwnd(), p, !declined);
}

// Ends the press before telling the parent anything: down_, the hold and the capture are cleared
// first, so a handler that opens another window or destroys this one finds no press in progress.
void ListView::stylus_up(POINT p) {
    bool was_down = down_;
    down_ = false;
    hold_.end(hwnd());
    if (GetCapture() == hwnd())
        ReleaseCapture();
    // A press that turned into tap-and-hold is not a click as well.
    if (!was_down || hold_.fired() || !alive())
        return;
    int i = hit(p, nullptr);
    // The press must have begun on the box, but lifting anywhere on the same item completes the
    // toggle.
    if (pressed_on_check_ && i == pressed_ && valid(i)) {
        UINT now = items_[static_cast<size_t>(i)].state & LVIS_STATEIMAGEMASK;
        change_state(i, now == kChecked ? kUnchecked : kChecked, LVIS_STATEIMAGEMASK);
        if (!alive())
            return;
    }
    // Sent with i = -1 for a tap beside the items. A tap that began on a check box reports the
    // click but doesn't activate.
    notify_item(NM_CLICK, i, 0, 0, 0, p);
    if (alive() && valid(i) && i == pressed_ && (ex_style_ & LVS_EX_ONECLICKACTIVATE) &&
        !pressed_on_check_)
        activate(i, p);
}

// The parent hears of the key first, even in an empty list. Movement starts from the focused item,
// else from the mark, else from item 0, and ends in select_only and ensure_visible; keys that
// don't move return before that.
void ListView::key(WPARAM vk) {
    NMLVKEYDOWN kd{};
    kd.wVKey = static_cast<WORD>(vk);
    notify(kd.hdr, LVN_KEYDOWN);
    if (!alive() || items_.empty())
        return;
    int i = next_item(-1, LVNI_FOCUSED);
    if (i < 0)
        i = std::max(0, mark_);
    int row = per_row();
    switch (vk) {
    case VK_UP:
        i = std::max(0, i - row);
        break;
    case VK_DOWN:
        // Stops at the last item: with 10 items at 4 per row, Down from item 8 gives min(9, 12) =
        // 9.
        i = std::min(count() - 1, i + row);
        break;
    case VK_LEFT:
        // With one item to a row there is nothing beside it, so the key does nothing outside the
        // icon view.
        if (!icons())
            return;
        i = std::max(0, i - 1);
        break;
    case VK_RIGHT:
        if (!icons())
            return;
        i = std::min(count() - 1, i + 1);
        break;
    case VK_HOME:
        i = 0;
        break;
    case VK_END:
        i = count() - 1;
        break;
    case VK_PRIOR:
        // One page is the whole rows that fit, times the items on a row.
        i = std::max(0, i - rows_per_page() * row);
        break;
    case VK_NEXT:
        i = std::min(count() - 1, i + rows_per_page() * row);
        break;
    case VK_SPACE:
        // Toggles the item that movement would start from and leaves the selection alone.
        if (checkboxes() && valid(i)) {
            UINT now = items_[static_cast<size_t>(i)].state & LVIS_STATEIMAGEMASK;
            change_state(i, now == kChecked ? kUnchecked : kChecked, LVIS_STATEIMAGEMASK);
        }
        return;
    case VK_RETURN: {
        NMHDR h{};
        // A nonzero answer to NM_RETURN means the parent dealt with the key, and the item is not
        // activated. No tap was involved, so the point passed on is 0, 0.
        if (notify(h, NM_RETURN) == 0 && alive() && valid(i))
            activate(i, POINT{});
        return;
    }
    default:
        return;
    }
    select_only(i);
    if (alive())
        ensure_visible(i);
}

// Lays the columns out from x = 0 by adding up their widths, the same way paint_item places the
// cells; the two must stay in step for headings to stand over their texts.
void ListView::paint_header(HDC hdc, const RECT& rc) {
    int h = header_height();
    if (!h)
        return;
    RECT bar{0, 0, rc.right, h};
    fill(hdc, bar, sys(COLOR_BTNFACE));
    int x = 0;
    for (auto& c : columns_) {
        RECT cell{x, 0, x + c.width, h};
        RECT label{cell.left + 3, 0, cell.right - 3, h};
        UINT align = (c.fmt & LVCFMT_JUSTIFYMASK) == LVCFMT_RIGHT    ? DT_RIGHT
                     : (c.fmt & LVCFMT_JUSTIFYMASK) == LVCFMT_CENTER ? DT_CENTER
                                                                     : DT_LEFT;
        draw_text(hdc, font(), c.text, label, align | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS,
                  sys(COLOR_BTNTEXT));
        line(hdc, cell.right - 1, 0, cell.right - 1, h, sys(COLOR_BTNSHADOW));
        x += c.width;
    }
    line(hdc, 0, h - 1, rc.right, h - 1, sys(COLOR_WINDOWFRAME));
}

// Draws one item with the state it had at the start. Fetching a text or an image may call the
// parent, so after each the painting stops if the item or window has gone.
void ListView::paint_item(HDC hdc, int i, COLORREF ink) {
    const UINT state = items_[static_cast<size_t>(i)].state;
    bool selected = (state & LVIS_SELECTED) != 0;
    RECT icon = item_rect(i, LVIR_ICON);
    RECT label = item_rect(i, LVIR_LABEL);
    std::wstring t = item_text(i, 0);
    if (!alive() || !valid(i))
        return;
    int image = item_image(i);
    if (!alive() || !valid(i))
        return;
    if (checkboxes()) {
        // Beside the icon at its top in the icon view, otherwise centred in the row: a row from 0
        // to 18 puts the box at (0 + 18 - 13) / 2 = 2.
        int y = icons() ? icon.top : (label.top + label.bottom - kCheckSize) / 2;
        int x = icons() ? icon.left - kCheckSize - 1 : 2;
        draw_check_box(hdc, x, y, (state & LVIS_STATEIMAGEMASK) == kChecked, enabled());
    }
    HIMAGELIST list = row_images();
    if (list && image >= 0)
        ImageList_Draw(list, image, hdc, icon.left, icon.top,
                       ILD_TRANSPARENT | (selected && icons() ? ILD_SELECTED : 0));
    if (icons()) {
        SIZE s = text_size(font(), t);
        // The highlight hugs the text, centred under the icon, and goes no wider than the label;
        // its height is limited to two lines.
        int w = std::min<int>(s.cx + 4, label.right - label.left);
        RECT box{(label.left + label.right - w) / 2, label.top, (label.left + label.right + w) / 2,
                 std::min<LONG>(label.bottom, label.top + 2 * line_height(font()) + 2)};
        if (selected)
            fill(hdc, box, sys(COLOR_HIGHLIGHT));
        draw_text(hdc, font(), t, box, DT_CENTER | DT_WORDBREAK | DT_NOPREFIX | DT_END_ELLIPSIS,
                  selected ? sys(COLOR_HIGHLIGHTTEXT) : ink);
        return;
    }
    SIZE s = text_size(font(), t);
    RECT box = label;
    // The highlight ends just after the text, unless full-row selection in the report view
    // stretches it over the other columns to the client's edge or beyond.
    if (!(report() && (ex_style_ & LVS_EX_FULLROWSELECT)))
        box.right = std::min<LONG>(label.right, label.left + s.cx + 4);
    else
        box.right = std::max<LONG>(client().right, item_rect(i, LVIR_BOUNDS).right);
    if (selected)
        fill(hdc, box, sys(COLOR_HIGHLIGHT));
    RECT text_box{label.left + 2, label.top, label.right - 2, label.bottom};
    draw_text(hdc, font(), t, text_box,
              DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS,
              selected ? sys(COLOR_HIGHLIGHTTEXT) : ink);
    if (report()) {
        // Other columns take the highlight's text colour only when the highlight is painted behind
        // them too.
        bool full = (ex_style_ & LVS_EX_FULLROWSELECT) && selected;
        // Column 0 was drawn above with its icon, so the rest begin at its right edge.
        int x = columns_.empty() ? 0 : columns_[0].width;
        for (size_t c = 1; c < columns_.size(); ++c) {
            std::wstring sub = item_text(i, static_cast<int>(c));
            if (!alive() || !valid(i))
                return;
            RECT cell{x + 3, label.top, x + columns_[c].width - 3, label.bottom};
            UINT align = (columns_[c].fmt & LVCFMT_JUSTIFYMASK) == LVCFMT_RIGHT    ? DT_RIGHT
                         : (columns_[c].fmt & LVCFMT_JUSTIFYMASK) == LVCFMT_CENTER ? DT_CENTER
                                                                                   : DT_LEFT;
            draw_text(hdc, font(), sub, cell,
                      align | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS,
                      full ? sys(COLOR_HIGHLIGHTTEXT) : ink);
            x += columns_[c].width;
        }
        if (ex_style_ & LVS_EX_GRIDLINES)
            line(hdc, 0, label.bottom - 1, client().right, label.bottom - 1, sys(COLOR_BTNFACE));
    }
    // Drawn last, since DrawFocusRect inverts what is already there and so shows up on the
    // highlight as well.
    if ((state & LVIS_FOCUSED) && focused())
        DrawFocusRect(hdc, &box);
}

// A list opened on a chosen item shows it: the first time it is drawn, the focused item (or the
// first selected one) is scrolled into view, unless the list was scrolled already.
void ListView::open_on_chosen_item() {
    int chosen = next_item(-1, LVNI_FOCUSED);
    if (chosen < 0)
        chosen = next_item(-1, LVNI_SELECTED);
    // A top row other than 0 is what counts as scrolled already.
    if (chosen >= 0 && top() == 0)
        ensure_visible(chosen);
}

void ListView::paint() {
    // Runs before PaintScope, so the scroll position is settled before drawing and the repaint it
    // asks for is met by this one. opened_ keeps it to the first time.
    if (!opened_) {
        opened_ = true;
        open_on_chosen_item();
    }
    PaintScope ps(hwnd());
    HDC hdc = ps.dc();
    RECT rc = client();
    // Comes before ink is chosen, because the parent may set the text colour in hdc while
    // answering and GetTextColor reads it back. A colour set with LVM_SETTEXTCOLOR wins over that,
    // even in a disabled list.
    HBRUSH brush = control_colors(WM_CTLCOLORLISTBOX, hdc);
    COLORREF ink = text_ != CLR_INVALID ? text_
                   : enabled()          ? GetTextColor(hdc)
                                        : sys(COLOR_GRAYTEXT);
    if (back_ != CLR_INVALID && back_ != CLR_NONE)
        fill(hdc, rc, back_);
    else
        FillRect(hdc, &rc, brush);
    int first = top() * per_row();
    // Keeps the rows from drawing over the header. The clip is lifted again below, or the header
    // itself would be cut away.
    IntersectClipRect(hdc, 0, header_height(), rc.right, rc.bottom);
    for (int i = first; i < count(); ++i) {
        // A row partly in view is still drawn; the loop ends at the first one wholly below the
        // client area.
        if (item_rect(i, LVIR_BOUNDS).top >= rc.bottom)
            break;
        paint_item(hdc, i, ink);
        if (!alive())
            return;
    }
    SelectClipRgn(hdc, nullptr);
    paint_header(hdc, rc);
    rows_.paint(hwnd());
}

// Looks up the item under the point where the hold began, in the list as it stands now. No item
// gives 0xFFFFFFFF, the same as in stylus_down.
DWORD ListView::held_item() {
    return static_cast<DWORD>(hit(hold_.point(), nullptr));
}

// Pointers in lp are tested for null before they are read. Messages with no case here go to the
// base class.
LRESULT ListView::handle(UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
    case WM_CREATE:
    case WM_SIZE:
        update_scroll();
        return 0;
    case WM_SETFONT: { // the rows' height follows the font
        // The base class has to take the new font first, since update_scroll measures the rows
        // with it.
        LRESULT r = ScrolledItemsWindow::handle(msg, wp, lp);
        update_scroll();
        return r;
    }
    case WM_DESTROY:
        // The list owns its image lists and destroys them with the window, unless
        // LVS_SHAREIMAGELISTS leaves that to their supplier.
        if (!(style() & LVS_SHAREIMAGELISTS)) {
            for (HIMAGELIST l : {normal_, small_, state_})
                if (l)
                    ImageList_Destroy(l);
        }
        normal_ = small_ = state_ = nullptr;
        return 0;
    case LVM_INSERTITEMW:
        return lp ? insert(*reinterpret_cast<const LVITEMW*>(lp)) : -1;
    case LVM_SETITEMW:
        return lp && set_item(*reinterpret_cast<const LVITEMW*>(lp)) ? TRUE : FALSE;
    case LVM_GETITEMW:
        return lp && get_item(*reinterpret_cast<LVITEMW*>(lp)) ? TRUE : FALSE;
    case LVM_SETITEMTEXTW: {
        if (!lp)
            return FALSE;
        // Works on a copy because the caller's structure is input: the item number comes from wp,
        // and the mask is forced to text whatever the caller left in it.
        LVITEMW item = *reinterpret_cast<const LVITEMW*>(lp);
        item.iItem = static_cast<int>(wp);
        item.mask = LVIF_TEXT;
        return set_item(item) ? TRUE : FALSE;
    }
    case LVM_GETITEMTEXTW: {
        if (!lp)
            return 0;
        auto* item = reinterpret_cast<LVITEMW*>(lp);
        item->iItem = static_cast<int>(wp);
        item->mask = LVIF_TEXT;
        if (!get_item(*item) || !item->pszText)
            return 0;
        // The length of what was copied, which is shorter than the item's text when the buffer was
        // too small.
        return static_cast<LRESULT>(wcslen(item->pszText));
    }
    case LVM_SETITEMSTATE: {
        if (!lp)
            return FALSE;
        auto* item = reinterpret_cast<const LVITEMW*>(lp);
        int i = static_cast<int>(wp);
        // -1 means every item. The answer is TRUE even if the parent refused some of the changes.
        if (i == -1) {
            for (int k = 0; k < count() && alive(); ++k)
                change_state(k, item->state, item->stateMask);
            return TRUE;
        }
        return change_state(i, item->state, item->stateMask) ? TRUE : FALSE;
    }
    case LVM_GETITEMSTATE: {
        int i = static_cast<int>(wp);
        return valid(i) ? items_[static_cast<size_t>(i)].state & static_cast<UINT>(lp) : 0;
    }
    case LVM_GETITEMCOUNT:
        return count();
    case LVM_SETITEMCOUNT:
        // Only sets memory aside for items to come; the count doesn't change.
        items_.reserve(static_cast<size_t>(wp));
        return TRUE;
    case LVM_DELETEITEM:
        return remove(static_cast<int>(wp)) ? TRUE : FALSE;
    case LVM_DELETEALLITEMS:
        remove_all();
        return TRUE;
    case LVM_GETNEXTITEM:
        return next_item(static_cast<int>(wp), static_cast<UINT>(lp));
    case LVM_GETSELECTEDCOUNT:
        return std::count_if(items_.begin(), items_.end(),
                             [](const Item& i) { return (i.state & LVIS_SELECTED) != 0; });
    case LVM_FINDITEMW:
        return lp ? find(static_cast<int>(wp), *reinterpret_cast<const LVFINDINFOW*>(lp)) : -1;
    case LVM_SORTITEMS:
        sort(reinterpret_cast<PFNLVCOMPARE>(lp), static_cast<LPARAM>(wp));
        return TRUE;
    case LVM_INSERTCOLUMNW: {
        if (!lp)
            return -1;
        auto* c = reinterpret_cast<const LVCOLUMNW*>(lp);
        Column column;
        if (c->mask & LVCF_FMT)
            column.fmt = c->fmt;
        if (c->mask & LVCF_WIDTH)
            column.width = c->cx;
        if ((c->mask & LVCF_TEXT) && c->pszText)
            column.text = c->pszText;
        // A number past the last column appends.
        int at = std::clamp(static_cast<int>(wp), 0, static_cast<int>(columns_.size()));
        columns_.insert(columns_.begin() + at, column);
        invalidate();
        return at;
    }
    case LVM_SETCOLUMNW: {
        size_t c = static_cast<size_t>(wp);
        if (!lp || c >= columns_.size())
            return FALSE;
        auto* in = reinterpret_cast<const LVCOLUMNW*>(lp);
        if (in->mask & LVCF_FMT)
            columns_[c].fmt = in->fmt;
        if (in->mask & LVCF_WIDTH)
            columns_[c].width = in->cx;
        if ((in->mask & LVCF_TEXT) && in->pszText)
            columns_[c].text = in->pszText;
        invalidate();
        return TRUE;
    }
    case LVM_GETCOLUMNW: {
        size_t c = static_cast<size_t>(wp);
        if (!lp || c >= columns_.size())
            return FALSE;
        auto* out = reinterpret_cast<LVCOLUMNW*>(lp);
        if (out->mask & LVCF_FMT)
            out->fmt = columns_[c].fmt;
        if (out->mask & LVCF_WIDTH)
            out->cx = columns_[c].width;
        if ((out->mask & LVCF_TEXT) && out->pszText && out->cchTextMax > 0) {
            size_t n =
                std::min<size_t>(columns_[c].text.size(), static_cast<size_t>(out->cchTextMax) - 1);
            std::copy_n(columns_[c].text.begin(), n, out->pszText);
            out->pszText[n] = 0;
        }
        return TRUE;
    }
    case LVM_DELETECOLUMN:
        if (wp >= columns_.size())
            return FALSE;
        columns_.erase(columns_.begin() + static_cast<long>(wp));
        invalidate();
        return TRUE;
    case LVM_SETCOLUMNWIDTH: {
        size_t c = static_cast<size_t>(wp);
        if (c >= columns_.size())
            return FALSE;
        // The width is the low word read as signed, so 0xFFFF comes out as -1 and 0xFFFE as -2.
        int w = static_cast<SHORT>(LOWORD(static_cast<DWORD_PTR>(lp)));
        if (w < 0) { // -1 fits the items, -2 fits the header too
            int widest = w == -2 ? text_size(font(), columns_[c].text).cx : 0;
            // Measures all the items, not just those on screen, and callback cells ask the parent
            // for their texts.
            for (int i = 0; i < count(); ++i)
                widest =
                    std::max<int>(widest, text_size(font(), item_text(i, static_cast<int>(c))).cx);
            // The 12 pixels cover the 3-pixel insets at both sides of header and sub-item texts,
            // with some to spare: a widest text of 50 gives a column of 62.
            w = widest + 12;
        }
        columns_[c].width = w;
        invalidate();
        return TRUE;
    }
    case LVM_GETCOLUMNWIDTH:
        // Columns count only in the report view; elsewhere the answer is the width of one item's
        // cell.
        if (!report())
            return per_row() > 0 ? client().right / per_row() : 0;
        return wp < columns_.size() ? columns_[wp].width : 0;
    case LVM_SETIMAGELIST: {
        HIMAGELIST* slot = wp == LVSIL_NORMAL ? &normal_ : wp == LVSIL_SMALL ? &small_ : &state_;
        // The replaced list is handed back and not destroyed, so from here on it belongs to the
        // caller.
        HIMAGELIST old = *slot;
        *slot = reinterpret_cast<HIMAGELIST>(lp);
        // Image size feeds into row height and items per row, so the scroll range has to be worked
        // out again.
        update_scroll();
        invalidate();
        return reinterpret_cast<LRESULT>(old);
    }
    case LVM_GETIMAGELIST:
        return reinterpret_cast<LRESULT>(wp == LVSIL_NORMAL  ? normal_
                                         : wp == LVSIL_SMALL ? small_
                                                             : state_);
    case LVM_SETEXTENDEDLISTVIEWSTYLE: {
        DWORD old = ex_style_;
        // A mask of 0 means all bits. Otherwise bits outside it are kept, so mask
        // LVS_EX_CHECKBOXES with lp 0 turns off the check boxes and nothing else.
        DWORD mask = wp ? static_cast<DWORD>(wp) : 0xFFFFFFFFu;
        ex_style_ = (ex_style_ & ~mask) | (static_cast<DWORD>(lp) & mask);
        // Items that have no state image yet start out unchecked, without any notification.
        // Turning check boxes off leaves the bits alone, so the old checks come back when they are
        // turned on again.
        if (checkboxes() && !(old & LVS_EX_CHECKBOXES))
            for (auto& item : items_)
                if (!(item.state & LVIS_STATEIMAGEMASK))
                    item.state |= kUnchecked;
        update_scroll();
        invalidate();
        return static_cast<LRESULT>(old);
    }
    case LVM_GETEXTENDEDLISTVIEWSTYLE:
        return static_cast<LRESULT>(ex_style_);
    case LVM_SETBKCOLOR:
        back_ = static_cast<COLORREF>(lp);
        invalidate();
        return TRUE;
    case LVM_GETBKCOLOR:
        return back_ == CLR_INVALID ? GetSysColor(COLOR_WINDOW) : back_;
    case LVM_SETTEXTCOLOR:
        text_ = static_cast<COLORREF>(lp);
        invalidate();
        return TRUE;
    case LVM_GETTEXTCOLOR:
        return text_ == CLR_INVALID ? GetSysColor(COLOR_WINDOWTEXT) : text_;
    case LVM_SETTEXTBKCOLOR:
        text_back_ = static_cast<COLORREF>(lp);
        return TRUE;
    case LVM_GETTEXTBKCOLOR:
        return text_back_ == CLR_INVALID ? GetSysColor(COLOR_WINDOW) : text_back_;
    case LVM_SETICONSPACING: {
        LRESULT old = MAKELRESULT(static_cast<WORD>(spacing_.cx), static_cast<WORD>(spacing_.cy));
        int cx = static_cast<SHORT>(LOWORD(static_cast<DWORD_PTR>(lp)));
        int cy = static_cast<SHORT>(HIWORD(static_cast<DWORD_PTR>(lp)));
        // Zero or a negative value returns that direction to automatic spacing.
        spacing_ = SIZE{cx > 0 ? cx : 0, cy > 0 ? cy : 0};
        update_scroll();
        invalidate();
        return old;
    }
    case LVM_GETITEMSPACING:
        return MAKELRESULT(static_cast<WORD>(client().right / per_row()),
                           static_cast<WORD>(row_height()));
    case LVM_GETITEMRECT: {
        int i = static_cast<int>(wp);
        if (!lp || !valid(i))
            return FALSE;
        // left holds the LVIR_ part on entry; it is read as an argument before the result
        // overwrites the structure.
        auto* r = reinterpret_cast<RECT*>(lp);
        *r = item_rect(i, r->left);
        return TRUE;
    }
    case LVM_GETITEMPOSITION: {
        int i = static_cast<int>(wp);
        if (!lp || !valid(i))
            return FALSE;
        // The corner of the item's cell in client coordinates, not that of its icon.
        RECT r = item_rect(i, LVIR_BOUNDS);
        *reinterpret_cast<POINT*>(lp) = POINT{r.left, r.top};
        return TRUE;
    }
    case LVM_SETITEMPOSITION:
        return TRUE; // items keep their arranged places
    case LVM_HITTEST: {
        if (!lp)
            return -1;
        auto* info = reinterpret_cast<LVHITTESTINFO*>(lp);
        info->iItem = hit(info->pt, &info->flags);
        info->iSubItem = 0;
        return info->iItem;
    }
    case LVM_ENSUREVISIBLE:
        ensure_visible(static_cast<int>(wp));
        return TRUE;
    case LVM_SCROLL:
        // lp is a distance in pixels, turned into whole rows and rounded toward zero: with rows 18
        // high, 40 moves 2 rows and 10 moves none.
        if (rows_.set_top(top() + static_cast<int>(lp) / std::max(1, row_height())))
            invalidate();
        return TRUE;
    case LVM_GETTOPINDEX:
        // Turns the top row into an item number, which differ in the icon view.
        return top() * per_row();
    case LVM_GETCOUNTPERPAGE:
        return rows_per_page() * per_row();
    case LVM_REDRAWITEMS:
    case LVM_UPDATE:
    case LVM_ARRANGE:
        invalidate();
        return TRUE;
    case LVM_GETSTRINGWIDTHW:
        return lp ? text_size(font(), reinterpret_cast<const wchar_t*>(lp)).cx : 0;
    case LVM_SETCALLBACKMASK:
        callback_mask_ = static_cast<UINT>(wp);
        return TRUE;
    case LVM_GETCALLBACKMASK:
        return callback_mask_;
    case LVM_GETSELECTIONMARK:
        return mark_;
    case LVM_SETSELECTIONMARK: {
        int old = mark_;
        mark_ = static_cast<int>(lp);
        return old;
    }
    default:
        return ScrolledItemsWindow::handle(msg, wp, lp);
    }
}

} // namespace

void register_list_view_class() {
    // Windows sends double-click messages only to classes with CS_DBLCLKS; without it a double tap
    // would arrive as two single ones.
    register_control_class(WC_LISTVIEWW, control_proc<ListView>, CS_DBLCLKS);
}

} // namespace handheld::controls
