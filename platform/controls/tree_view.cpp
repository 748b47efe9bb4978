// "SysTreeView32": items under items with buttons that expand and collapse them, lines, images,
// one selected item, texts on demand and the tap-and-hold gesture.
#include "platform/controls/tree_view.h"

#include <algorithm>
#include <cstring>
#include <cwctype>
#include <memory>
#include <unordered_set>
#include <vector>

#include "platform/controls/control_window.h"
#include "platform/controls/drawing.h"
#include "platform/controls/hold_gesture.h"
#include "platform/controls/image_list.h"
#include "platform/controls/list_view.h"
#include "platform/controls/scrolled_items.h"
#include "platform/controls/text_compare.h"
#include "platform/user/keys.h"

namespace handheld::controls {
namespace {

// Odd, so that the strokes of the plus cross in the box's exact middle pixel, 4 from each edge.
constexpr int kButton = 9;

// One item of the tree. A parent owns its children, and the address of a node is the handle the
// program holds. The children are kept through pointers so that growing or sorting the vector
// moves the pointers and never the nodes, which keeps handles valid.
struct Node {
    Node* parent = nullptr;
    std::vector<std::unique_ptr<Node>> children;
    std::wstring text;
    // The text is not stored but requested from the parent through text_of() each time it is
    // needed.
    bool text_callback = false;
    int image = 0;
    int selected_image = 0;
    int children_flag = 0; // cChildren: 1 shows a button without children (I_CHILDRENCALLBACK too)
    LPARAM param = 0;
    // TVIS_ bits. The selected and focused bits follow caret_ and are changed in select(); the
    // expanded bit is changed in expand() after insertion.
    UINT state = 0;
};

HTREEITEM handle_of(const Node* n) {
    return reinterpret_cast<HTREEITEM>(const_cast<Node*>(n));
}

// Holds the items as a tree under the hidden root_ and derives the rows from it on demand:
// visible() lists the items whose ancestors are all expanded, and an index in that list is a row
// number for scrolling, painting and hit testing. Taps, keys and messages meet in expand(),
// select() and remove(), which notify the parent. Its handler may delete items or destroy the
// window before it returns, so code after a notification checks alive() and looks a node up in
// live_ before using it again.
class TreeView : public ScrolledItemsWindow {
  public:
    using ScrolledItemsWindow::ScrolledItemsWindow;
    LRESULT handle(UINT msg, WPARAM wp, LPARAM lp) override;

  private:
    // Checks a handle by looking the pointer up, without reading through it, so a handle of a
    // deleted item gives null. root_ is not in the set either; callers that accept TVI_ROOT or
    // null as the root test for it themselves.
    Node* node(HTREEITEM h) const {
        auto* n = reinterpret_cast<Node*>(h);
        return n && live_.count(n) ? n : nullptr;
    }
    // A nonzero flag shows a button on an item that has no children yet, so a parent can add them
    // when the item is first expanded.
    bool has_button(const Node* n) const { return !n->children.empty() || n->children_flag != 0; }
    bool expanded(const Node* n) const { return (n->state & TVIS_EXPANDED) != 0; }
    int depth(const Node* n) const;
    std::vector<Node*> visible() const;
    int row_height() const;
    int indent_of(const Node* n) const;
    int row_of(const Node* n) const;
    RECT text_rect(const Node* n) const;
    Node* hit(POINT p, UINT* flags) const;
    int rows_per_page() const;
    void update_scroll();
    void ensure_visible(Node* n);

    Node* insert(const TVINSERTSTRUCTW& in);
    void remove(Node* n);
    std::wstring text_of(Node* n);
    void fill_item(const Node* n, TVITEMW& item) const;
    bool expand(Node* n, WPARAM action, bool always_notify);
    bool select(Node* n, UINT cause);

    LRESULT notify_tree(UINT code, UINT action, const Node* old_node, const Node* new_node,
                        POINT at);
    void stylus_down(POINT p, bool double_tap) override;
    void stylus_up(POINT p) override;
    void key(WPARAM vk) override;
    void paint() override;
    DWORD held_item() override;

    // Parent of the top-level items. It is never shown or handed out as a handle, and walks up the
    // tree stop at it.
    Node root_;
    // Each inserted item that has not been removed. insert() and remove() must keep it in step
    // with the tree, since handle checks and TVM_GETCOUNT rely on it.
    std::unordered_set<Node*> live_;
    // The selected item, or null; remove() clears it when that item goes.
    Node* caret_ = nullptr;
    HIMAGELIST images_ = nullptr;
    HIMAGELIST state_images_ = nullptr;
    int indent_ = 16;
    // Zero or less means the height is worked out from the font and the images.
    int item_height_ = 0;
    // The item under the last stylus press, for the hold gesture; remove() clears it so that it
    // cannot point to a freed node.
    Node* pressed_ = nullptr;
};

// Top-level items have depth 0.
int TreeView::depth(const Node* n) const {
    int d = 0;
    for (const Node* p = n->parent; p && p != &root_; p = p->parent)
        ++d;
    return d;
}

// Builds the list anew on each call, so its cost grows with the number of shown items. "Visible"
// means not hidden in a collapsed branch; a row may still be scrolled out of the window.
std::vector<Node*> TreeView::visible() const {
    std::vector<Node*> out;
    // Depth first, children in order.
    auto walk = [&](auto&& self, const Node* n) -> void {
        for (auto& c : n->children) {
            out.push_back(c.get());
            if (expanded(c.get()))
                self(self, c.get());
        }
    };
    walk(walk, &root_);
    return out;
}

// The automatic height is the largest of font plus 2, image plus 2 and 16: images 16 high with a
// text line of 12 give 18. The result is never zero, which the divisions by it rely on.
int TreeView::row_height() const {
    if (item_height_ > 0)
        return item_height_;
    int cx = 0, cy = 0;
    if (images_)
        ImageList_GetIconSize(images_, &cx, &cy);
    return std::max({line_height(font()) + 2, cy + 2, 16});
}

// Left edge of the image or text. With an indent of 16 an item of depth 2 starts at 2 * 16 + 2 =
// 34, or at 50 with TVS_LINESATROOT, which reserves one more column for the top level's lines and
// buttons.
int TreeView::indent_of(const Node* n) const {
    bool root_lines = (style() & (TVS_LINESATROOT)) != 0;
    return (depth(n) + (root_lines ? 1 : 0)) * indent_ + 2;
}

// Gives -1 for an item inside a collapsed branch. It only compares pointers and does not read
// through n.
int TreeView::row_of(const Node* n) const {
    auto v = visible();
    auto it = std::find(v.begin(), v.end(), n);
    return it == v.end() ? -1 : static_cast<int>(it - v.begin());
}

RECT TreeView::text_rect(const Node* n) const {
    int row = row_of(n);
    int h = row_height();
    int x = indent_of(n);
    int cx = 0, cy = 0;
    if (images_ && ImageList_GetIconSize(images_, &cx, &cy))
        x += cx + 3;
    std::wstring t = n->text_callback ? L"" : n->text;
    SIZE s = text_size(font(), t);
    // Relative to the first row on screen, so rows scrolled off above get a negative y.
    int y = (row - top()) * h;
    return RECT{x, y, x + s.cx + 4, y + h};
}

// Finds the row from y alone and then sorts x into button, indent, image, label or the space to
// the right. An item is therefore returned for a point anywhere along its row, and callers that
// care must look at the flags. Below the last row the result is null with TVHT_NOWHERE.
Node* TreeView::hit(POINT p, UINT* flags) const {
    UINT f = TVHT_NOWHERE;
    Node* found = nullptr;
    RECT rc = client();
    if (p.x >= 0 && p.y >= 0 && p.x < rc.right && p.y < rc.bottom) {
        auto v = visible();
        // With rows 16 high and row 3 at the top, y = 40 falls into row 3 + 2 = 5.
        int row = top() + p.y / row_height();
        if (row >= 0 && row < static_cast<int>(v.size())) {
            found = v[static_cast<size_t>(row)];
            int x = indent_of(found);
            int cx = 0, cy = 0;
            if (images_)
                ImageList_GetIconSize(images_, &cx, &cy);
            RECT text = text_rect(found);
            if (p.x < x) {
                // The conditions match those in paint(), so a button that is not drawn cannot be
                // hit. The target is the whole indent column left of the item, wider than the 9
                // pixel box, which helps with a stylus.
                bool on_button = (style() & TVS_HASBUTTONS) && has_button(found) &&
                                 (found->parent != &root_ || (style() & TVS_LINESATROOT)) &&
                                 p.x >= x - indent_ && p.x < x;
                f = on_button ? TVHT_ONITEMBUTTON : TVHT_ONITEMINDENT;
            } else if (images_ && p.x < x + cx) {
                f = TVHT_ONITEMICON;
            } else if (p.x < text.right) {
                f = TVHT_ONITEMLABEL;
            } else {
                f = TVHT_ONITEMRIGHT;
            }
        }
    }
    if (flags)
        *flags = f;
    return found;
}

int TreeView::rows_per_page() const {
    // Counts whole rows, and at least one even when the window is lower than a row.
    return std::max(1, static_cast<int>(client().bottom) / row_height());
}

// Has to run after a change in the number of rows, their height or the window's size, or the
// scroll range would no longer fit the items.
void TreeView::update_scroll() {
    rows_.set_shown((style() & TVS_NOSCROLL) ? ScrollBarShown::never
                                             : ScrollBarShown::when_overflowing);
    fit_rows([this] { return static_cast<int>(visible().size()); },
             [this] { return rows_per_page(); });
}

// Opens the collapsed ancestors from the nearest one upwards and then scrolls to the row.
void TreeView::ensure_visible(Node* n) {
    for (Node* p = n->parent; p && p != &root_; p = p->parent) {
        if (!expanded(p))
            expand(p, TVE_EXPAND, false);
        // A handler may have deleted n while its ancestor opened. As long as n is live its
        // ancestors are too, so the loop may go on to p->parent.
        if (!alive() || !live_.count(n))
            return;
    }
    // The scroll range must include the newly opened rows before one of them can be scrolled to.
    update_scroll();
    rows_.show_row(row_of(n));
    invalidate();
}

Node* TreeView::insert(const TVINSERTSTRUCTW& in) {
    // Null and TVI_ROOT both mean the top level; an unknown parent handle makes the insertion fail
    // with null.
    Node* parent = in.hParent == TVI_ROOT || !in.hParent ? &root_ : node(in.hParent);
    if (!parent)
        return nullptr;
    auto n = std::make_unique<Node>();
    n->parent = parent;
    const TVITEMW& item = in.item;
    if (item.mask & TVIF_TEXT) {
        n->text_callback = item.pszText == LPSTR_TEXTCALLBACKW;
        if (!n->text_callback && item.pszText)
            n->text = item.pszText;
    }
    if (item.mask & TVIF_IMAGE)
        n->image = item.iImage;
    if (item.mask & TVIF_SELECTEDIMAGE)
        n->selected_image = item.iSelectedImage;
    if (item.mask & TVIF_CHILDREN)
        n->children_flag = item.cChildren;
    if (item.mask & TVIF_PARAM)
        n->param = item.lParam;
    // Selection bits are dropped because select() must set them together with caret_; otherwise
    // two items could look selected.
    if (item.mask & TVIF_STATE)
        n->state = item.state & item.stateMask & ~(TVIS_SELECTED | TVIS_FOCUSED);
    auto& kids = parent->children;
    // The end is the default, also for a null hInsertAfter and for a handle that is not among
    // these siblings.
    size_t at = kids.size();
    if (in.hInsertAfter == TVI_FIRST) {
        at = 0;
    } else if (in.hInsertAfter == TVI_SORT) {
        at = 0;
        // Goes past equal texts, so items with the same text keep their order of insertion: a new
        // "b" among a, b, c gets index 2. The result is sorted only if the siblings already were.
        while (at < kids.size() && compare_text(kids[at]->text, n->text) <= 0)
            ++at;
    } else if (in.hInsertAfter != TVI_LAST && in.hInsertAfter) {
        for (size_t i = 0; i < kids.size(); ++i)
            if (handle_of(kids[i].get()) == in.hInsertAfter)
                at = i + 1;
    }
    // Taken before std::move empties n; the node itself stays at this address.
    Node* raw = n.get();
    live_.insert(raw);
    kids.insert(kids.begin() + static_cast<long>(at), std::move(n));
    update_scroll();
    invalidate();
    return raw;
}

// Deletes a whole branch from the leaves up, starting with the last child. For root_ it empties
// the tree and leaves root_ itself, which is a member and not owned by a vector.
void TreeView::remove(Node* n) {
    // Children first, each announced before it goes.
    while (!n->children.empty()) {
        remove(n->children.back().get());
        if (!alive())
            return;
    }
    if (n == &root_)
        return;
    NMTREEVIEWW info{};
    fill_item(n, info.itemOld);
    info.itemOld.mask = TVIF_HANDLE | TVIF_PARAM;
    notify(info.hdr, TVN_DELETEITEMW);
    // The parent may have deleted this same item in its handler, in which case nothing is left to
    // do.
    if (!alive() || !live_.count(n))
        return;
    // The selection is simply dropped; no TVN_SELCHANGED is sent for it.
    if (caret_ == n)
        caret_ = nullptr;
    if (pressed_ == n)
        pressed_ = nullptr;
    // The handle becomes invalid before the node is freed. The erase from kids below destroys the
    // node, so n must not be used after it.
    live_.erase(n);
    auto& kids = n->parent->children;
    kids.erase(std::find_if(kids.begin(), kids.end(), [n](auto& c) { return c.get() == n; }));
    update_scroll();
    invalidate();
}

// Returns the stored text, or asks the parent for it with TVN_GETDISPINFO. That notification may
// destroy the window, so callers check alive() afterwards.
std::wstring TreeView::text_of(Node* n) {
    if (!n->text_callback)
        return n->text;
    wchar_t buffer[260] = {};
    NMTVDISPINFOW info{};
    info.item.mask = TVIF_TEXT;
    info.item.hItem = handle_of(n);
    info.item.pszText = buffer;
    info.item.cchTextMax = 260;
    info.item.lParam = n->param;
    notify(info.hdr, TVN_GETDISPINFOW);
    // The parent may fill the buffer or point pszText at its own text, so the pointer is read
    // back. The text is copied into the result before the buffer goes out of scope. Null, or the
    // callback marker again, counts as empty.
    return info.item.pszText && info.item.pszText != LPSTR_TEXTCALLBACKW ? info.item.pszText : L"";
}

// Leaves mask and text alone; callers set the mask to the fields that the receiver may read.
void TreeView::fill_item(const Node* n, TVITEMW& item) const {
    item.hItem = handle_of(n);
    item.state = n->state;
    item.lParam = n->param;
    item.iImage = n->image;
    item.iSelectedImage = n->selected_image;
    item.cChildren = has_button(n) ? 1 : 0;
}

// Either node may be null, as when nothing was selected before; its half of the structure then
// stays zero.
LRESULT TreeView::notify_tree(UINT code, UINT action, const Node* old_node, const Node* new_node,
                              POINT at) {
    NMTREEVIEWW info{};
    info.action = action;
    if (old_node) {
        fill_item(old_node, info.itemOld);
        info.itemOld.mask = TVIF_HANDLE | TVIF_STATE | TVIF_PARAM;
    }
    if (new_node) {
        fill_item(new_node, info.itemNew);
        info.itemNew.mask = TVIF_HANDLE | TVIF_STATE | TVIF_PARAM | TVIF_IMAGE | TVIF_SELECTEDIMAGE;
    }
    info.ptDrag = at;
    return notify(info.hdr, code);
}

// Opens, closes or toggles an item. True means the item is in the wanted state, even if nothing
// had to change; false means it had nothing to open, the parent refused, or the item or window
// went away meanwhile. always_notify is set for the user's taps and keys, while requests from the
// program leave it off.
bool TreeView::expand(Node* n, WPARAM action, bool always_notify) {
    // The low two bits hold the verb; flags such as TVE_COLLAPSERESET lie above them.
    WPARAM what = action & 3;
    bool open = what == TVE_TOGGLE ? !expanded(n) : what == TVE_EXPAND;
    if (open == expanded(n) && !(action & TVE_COLLAPSERESET))
        return true;
    if (open && !has_button(n))
        return false;
    // Opening on the program's request is announced only the first time, as TVIS_EXPANDEDONCE
    // records. Collapsing is announced each time.
    bool notify_now = always_notify || !(n->state & TVIS_EXPANDEDONCE) || !open;
    UINT verb = open ? TVE_EXPAND : TVE_COLLAPSE;
    if (notify_now) {
        // A nonzero answer vetoes the change, and at this point no state has been touched. The
        // parent may also add the children in this handler.
        if (notify_tree(TVN_ITEMEXPANDINGW, verb, nullptr, n, POINT{}) != 0)
            return false;
        if (!alive() || !live_.count(n))
            return false;
    }
    if (open)
        n->state |= TVIS_EXPANDED | TVIS_EXPANDEDONCE;
    else
        n->state &= ~TVIS_EXPANDED;
    // A reset also deletes the children and forgets the earlier expansion, so the next opening is
    // announced again and the parent can refill the branch.
    if (!open && (action & TVE_COLLAPSERESET)) {
        while (!n->children.empty() && alive())
            remove(n->children.back().get());
        n->state &= ~TVIS_EXPANDEDONCE;
    }
    // A collapsed branch cannot hold the selection: it goes to the collapsed item.
    if (!open && caret_ && caret_ != n) {
        // Walks up from the selected item to see whether it lies inside the branch that has just
        // closed.
        for (Node* p = caret_->parent; p && p != &root_; p = p->parent)
            if (p == n) {
                select(n, TVC_UNKNOWN);
                // Leaves the walk at once: select() has changed caret_ and run the parent's
                // handlers, so p must not be followed further.
                break;
            }
    }
    if (!alive())
        return false;
    update_scroll();
    invalidate();
    if (notify_now && live_.count(n))
        notify_tree(TVN_ITEMEXPANDEDW, verb, nullptr, n, POINT{});
    return true;
}

// Moves the selection to n, or clears it when n is null. The parent can refuse in TVN_SELCHANGING;
// after that the bits, caret_ and the scroll position change, and TVN_SELCHANGED follows.
bool TreeView::select(Node* n, UINT cause) {
    if (n == caret_)
        return true;
    if (notify_tree(TVN_SELCHANGINGW, cause, caret_, n, POINT{}) != 0 || !alive())
        return false;
    if (n && !live_.count(n))
        return false;
    // Read only after the notification: if its handler deleted the old item, remove() has set
    // caret_ to null, and no freed node is touched here.
    Node* old = caret_;
    if (old)
        old->state &= ~(TVIS_SELECTED | TVIS_FOCUSED);
    // Set before ensure_visible(), which may expand ancestors and so notify the parent. If a
    // handler deletes n there, remove() clears caret_ again.
    caret_ = n;
    if (n) {
        n->state |= TVIS_SELECTED | TVIS_FOCUSED;
        ensure_visible(n);
        if (!alive())
            return false;
    }
    invalidate();
    // Passes caret_ and not n, and checks old, because either item may have been deleted while the
    // new one was scrolled into view.
    notify_tree(TVN_SELCHANGEDW, cause, old && live_.count(old) ? old : nullptr, caret_, POINT{});
    return alive();
}

void TreeView::stylus_down(POINT p, bool double_tap) {
    UINT flags = 0;
    Node* n = hit(p, &flags);
    // A tap on the button only toggles the branch. It neither selects nor sets down_, so
    // stylus_up() sends no NM_CLICK for it.
    if (n && flags == TVHT_ONITEMBUTTON) {
        expand(n, TVE_TOGGLE, true);
        return;
    }
    if (double_tap && n) {
        NMHDR h{};
        // A nonzero answer to NM_DBLCLK means the parent dealt with the double tap, and the branch
        // is left as it is.
        if (notify(h, NM_DBLCLK) == 0 && alive() && live_.count(n))
            expand(n, TVE_TOGGLE, true);
        return;
    }
    down_ = true;
    pressed_ = n;
    SetCapture(hwnd());
    // When the selection is refused no hold gesture starts, but the capture stays until
    // stylus_up() releases it.
    if (n && !select(n, TVC_BYMOUSE))
        return;
    NMRGINFO info{};
    POINT screen = p;
    ClientToScreen(hwnd(), &screen);
    // The parent gets the point in screen coordinates, while hold_ gets it in the window's own.
    info.ptAction = screen;
    info.dwItemSpec = static_cast<DWORD>(reinterpret_cast<ULONG_PTR>(handle_of(n)));
    // Any nonzero answer turns the hold gesture down for this press.
    bool declined = notify(info.hdr, NM_RECOGNIZEGESTURE) != 0;
    if (alive())
        hold_.begin(hwnd(), p, !declined);
}

void TreeView::stylus_up(POINT) {
    bool was_down = down_;
    down_ = false;
    hold_.end(hwnd());
    if (GetCapture() == hwnd())
        ReleaseCapture();
    // A press that became a hold has had its effect already and must not count as a click too.
    if (!was_down || hold_.fired() || !alive())
        return;
    NMHDR h{};
    notify(h, NM_CLICK);
}

void TreeView::key(WPARAM vk) {
    auto v = visible();
    if (v.empty())
        return;
    // With nothing selected the row is -1, so both Up, max(0, -2), and Down, min(last, 0), choose
    // the first row.
    int row = caret_ ? row_of(caret_) : -1;
    Node* target = nullptr;
    switch (vk) {
    case VK_UP:
        target = v[static_cast<size_t>(std::max(0, row - 1))];
        break;
    case VK_DOWN:
        target = v[static_cast<size_t>(std::min(static_cast<int>(v.size()) - 1, row + 1))];
        break;
    case VK_HOME:
        target = v.front();
        break;
    case VK_END:
        target = v.back();
        break;
    case VK_LEFT:
        if (!caret_)
            return;
        // Left first closes an open item and, pressed again, goes to its parent; Right in the same
        // way opens first and then enters the first child. When the branch was toggled target
        // stays null and the selection does not move.
        if (expanded(caret_))
            expand(caret_, TVE_COLLAPSE, true);
        else if (caret_->parent != &root_)
            target = caret_->parent;
        break;
    case VK_RIGHT:
        if (!caret_)
            return;
        if (!expanded(caret_))
            expand(caret_, TVE_EXPAND, true);
        else if (!caret_->children.empty())
            target = caret_->children.front().get();
        break;
    case VK_RETURN: {
        NMHDR h{};
        notify(h, NM_RETURN);
        return;
    }
    default:
        return;
    }
    if (target && alive())
        select(target, TVC_BYKEYBOARD);
}

void TreeView::paint() {
    PaintScope ps(hwnd());
    HDC hdc = ps.dc();
    RECT rc = client();
    HBRUSH brush = control_colors(WM_CTLCOLOREDIT, hdc);
    // Read after control_colors(), because the parent may set the text colour in the device
    // context while it handles WM_CTLCOLOREDIT.
    COLORREF ink = enabled() ? GetTextColor(hdc) : sys(COLOR_GRAYTEXT);
    FillRect(hdc, &rc, brush);
    auto v = visible();
    int h = row_height();
    int cx = 0, cy = 0;
    if (images_)
        ImageList_GetIconSize(images_, &cx, &cy);
    COLORREF line_color = sys(COLOR_BTNSHADOW);
    // Starts at the first row on screen and stops below the window, so texts on demand are
    // requested only for rows that are drawn.
    for (size_t r = static_cast<size_t>(top()); r < v.size(); ++r) {
        Node* n = v[r];
        int y = (static_cast<int>(r) - top()) * h;
        if (y >= rc.bottom)
            break;
        int x = indent_of(n);
        int mid = y + h / 2;
        bool at_root = n->parent == &root_;
        bool lines = (style() & TVS_HASLINES) && (!at_root || (style() & TVS_LINESATROOT));
        if (lines) {
            // The middle of the indent column to the left of the item, where the button's centre
            // lies too.
            int lx = x - indent_ / 2;
            line(hdc, lx, mid, x, mid, line_color);
            bool last = n->parent->children.back().get() == n;
            // The last child's vertical line ends at its own middle and forms a corner; for the
            // others it runs on to the next row.
            line(hdc, lx, y, lx, last ? mid : y + h, line_color);
            for (Node* p = n->parent; p && p != &root_; p = p->parent) {
                // An ancestor with later siblings needs its line carried through this row, in that
                // ancestor's own column; below a last child the column stays empty.
                bool p_last = p->parent->children.back().get() == p;
                if (!p_last && (p->parent != &root_ || (style() & TVS_LINESATROOT))) {
                    int px = indent_of(p) - indent_ / 2;
                    line(hdc, px, y, px, y + h, line_color);
                }
            }
        }
        if ((style() & TVS_HASBUTTONS) && has_button(n) &&
            (!at_root || (style() & TVS_LINESATROOT))) {
            // With an indent of 16 and x = 50 the box starts at 50 - 8 - 4 = 38, so its middle is
            // 42, the same column as the lines. It is drawn after them and hides them behind it.
            int bx = x - indent_ / 2 - kButton / 2, by = mid - kButton / 2;
            RECT box{bx, by, bx + kButton, by + kButton};
            fill(hdc, box, sys(COLOR_WINDOW));
            frame(hdc, box, sys(COLOR_WINDOWFRAME));
            line(hdc, bx + 2, mid, bx + kButton - 2, mid, sys(COLOR_WINDOWTEXT));
            // The second stroke turns the minus of an open item into the plus of a closed one.
            if (!expanded(n))
                line(hdc, bx + kButton / 2, by + 2, bx + kButton / 2, by + kButton - 2,
                     sys(COLOR_WINDOWTEXT));
        }
        bool selected = n == caret_;
        if (images_) {
            int image = selected ? n->selected_image : n->image;
            if (image >= 0)
                ImageList_Draw(images_, image, hdc, x, y + (h - cy) / 2, ILD_TRANSPARENT);
            // The space is kept even when the item has no image to draw, so the texts of one level
            // line up.
            x += cx + 3;
        }
        std::wstring t = text_of(n);
        // Asking for the text may have run a handler that destroyed the window.
        if (!alive())
            return;
        SIZE s = text_size(font(), t);
        RECT label{x, y, x + s.cx + 4, y + h};
        // Without the focus the selected item gets just a frame, unless TVS_SHOWSELALWAYS keeps
        // the full highlight.
        bool show = selected && (focused() || (style() & TVS_SHOWSELALWAYS));
        if (show)
            fill(hdc, label, sys(COLOR_HIGHLIGHT));
        else if (selected)
            frame(hdc, label, sys(COLOR_BTNSHADOW));
        RECT text_box{label.left + 2, y, label.right, y + h};
        draw_text(hdc, font(), t, text_box, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX,
                  show ? sys(COLOR_HIGHLIGHTTEXT) : ink);
    }
    rows_.paint(hwnd());
}

DWORD TreeView::held_item() {
    return static_cast<DWORD>(reinterpret_cast<ULONG_PTR>(handle_of(pressed_)));
}

LRESULT TreeView::handle(UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
    case WM_CREATE:
    case WM_SIZE:
        update_scroll();
        return 0;
    case WM_SETFONT: { // the rows' height follows the font
        LRESULT r = ScrolledItemsWindow::handle(msg, wp, lp);
        update_scroll();
        return r;
    }
    case WM_DESTROY:
        // Deletes the items while the window can still notify, so the parent gets TVN_DELETEITEM
        // for each and can free what lParam refers to.
        remove(&root_);
        return 0;
    case TVM_INSERTITEMW:
        return lp ? reinterpret_cast<LRESULT>(
                        handle_of(insert(*reinterpret_cast<const TVINSERTSTRUCTW*>(lp))))
                  : 0;
    case TVM_DELETEITEM: {
        auto h = reinterpret_cast<HTREEITEM>(lp);
        // Null and TVI_ROOT both empty the whole tree, after which the view goes back to the top.
        if (!h || h == TVI_ROOT) {
            remove(&root_);
            rows_.set_top(0);
            update_scroll();
            return TRUE;
        }
        Node* n = node(h);
        if (!n)
            return FALSE;
        remove(n);
        return TRUE;
    }
    case TVM_EXPAND: {
        Node* n = node(reinterpret_cast<HTREEITEM>(lp));
        return n && expand(n, wp, false) ? TRUE : FALSE;
    }
    case TVM_GETNEXTITEM: {
        Node* n = node(reinterpret_cast<HTREEITEM>(lp));
        auto v = visible();
        // Finds the neighbour by searching the parent's children; null past either end or without
        // a valid item.
        auto sibling = [&](int step) -> Node* {
            if (!n)
                return nullptr;
            auto& kids = n->parent->children;
            for (size_t i = 0; i < kids.size(); ++i)
                if (kids[i].get() == n) {
                    long j = static_cast<long>(i) + step;
                    return j >= 0 && j < static_cast<long>(kids.size())
                               ? kids[static_cast<size_t>(j)].get()
                               : nullptr;
                }
            return nullptr;
        };
        Node* out = nullptr;
        switch (wp) {
        case TVGN_ROOT:
            out = root_.children.empty() ? nullptr : root_.children.front().get();
            break;
        case TVGN_NEXT:
            out = sibling(1);
            break;
        case TVGN_PREVIOUS:
            out = sibling(-1);
            break;
        case TVGN_PARENT:
            // A top-level item has no parent as far as the program can see, since root_ is
            // internal.
            out = n && n->parent != &root_ ? n->parent : nullptr;
            break;
        case TVGN_CHILD: {
            // No handle at all means the first top-level item, but a stale handle gives null
            // instead of quietly falling back to the root.
            const Node* from = n ? n : (lp ? nullptr : &root_);
            out = from && !from->children.empty() ? from->children.front().get() : nullptr;
            break;
        }
        case TVGN_FIRSTVISIBLE:
            out = static_cast<size_t>(top()) < v.size() ? v[static_cast<size_t>(top())] : nullptr;
            break;
        case TVGN_NEXTVISIBLE:
        case TVGN_PREVIOUSVISIBLE: {
            auto it = std::find(v.begin(), v.end(), n);
            if (it != v.end()) {
                if (wp == TVGN_NEXTVISIBLE && it + 1 != v.end())
                    out = *(it + 1);
                if (wp == TVGN_PREVIOUSVISIBLE && it != v.begin())
                    out = *(it - 1);
            }
            break;
        }
        case TVGN_LASTVISIBLE:
            // The last shown item of the tree, which may lie below the window's bottom edge.
            out = v.empty() ? nullptr : v.back();
            break;
        case TVGN_CARET:
            out = caret_;
            break;
        default:
            break;
        }
        return reinterpret_cast<LRESULT>(out ? handle_of(out) : nullptr);
    }
    case TVM_SELECTITEM: {
        auto h = reinterpret_cast<HTREEITEM>(lp);
        Node* n = node(h);
        // A null handle is allowed and clears the selection further down; a handle of a deleted
        // item is an error.
        if (h && !n)
            return FALSE;
        if (wp == TVGN_FIRSTVISIBLE) {
            if (n) {
                // The ancestors must be open first, or the item would have no row to put at the
                // top.
                ensure_visible(n);
                rows_.set_top(std::max(0, row_of(n)));
                invalidate();
            }
            return TRUE;
        }
        if (wp == TVGN_DROPHILITE)
            return TRUE;
        return select(n, TVC_UNKNOWN) ? TRUE : FALSE;
    }
    case TVM_GETITEMW: {
        auto* item = reinterpret_cast<TVITEMW*>(lp);
        Node* n = item ? node(item->hItem) : nullptr;
        if (!n)
            return FALSE;
        if (item->mask & TVIF_TEXT) {
            std::wstring t = text_of(n);
            if (!alive())
                return FALSE;
            if (item->pszText && item->cchTextMax > 0) {
                // cchTextMax includes the terminator: with 5, "Folder" is cut to "Fold".
                size_t k = std::min<size_t>(t.size(), static_cast<size_t>(item->cchTextMax) - 1);
                std::copy_n(t.begin(), k, item->pszText);
                item->pszText[k] = 0;
            }
        }
        if (item->mask & TVIF_IMAGE)
            item->iImage = n->image;
        if (item->mask & TVIF_SELECTEDIMAGE)
            item->iSelectedImage = n->selected_image;
        if (item->mask & TVIF_PARAM)
            item->lParam = n->param;
        // A zero mask is taken as a request for all the state bits.
        if (item->mask & TVIF_STATE)
            item->state = n->state & (item->stateMask ? item->stateMask : 0xFFFFFFFFu);
        if (item->mask & TVIF_CHILDREN)
            item->cChildren = n->children_flag == I_CHILDRENCALLBACK ? I_CHILDRENCALLBACK
                              : has_button(n)                        ? 1
                                                                     : 0;
        return TRUE;
    }
    case TVM_SETITEMW: {
        auto* item = reinterpret_cast<const TVITEMW*>(lp);
        Node* n = item ? node(item->hItem) : nullptr;
        if (!n)
            return FALSE;
        if (item->mask & TVIF_TEXT) {
            n->text_callback = item->pszText == LPSTR_TEXTCALLBACKW;
            n->text = n->text_callback || !item->pszText ? L"" : item->pszText;
        }
        if (item->mask & TVIF_IMAGE)
            n->image = item->iImage;
        if (item->mask & TVIF_SELECTEDIMAGE)
            n->selected_image = item->iSelectedImage;
        if (item->mask & TVIF_PARAM)
            n->param = item->lParam;
        if (item->mask & TVIF_CHILDREN)
            n->children_flag = item->cChildren;
        if (item->mask & TVIF_STATE) {
            // These bits cannot be set from here, because select() and expand() have to notify the
            // parent and update caret_ and the scroll range with them. Other bits named in
            // stateMask are replaced: TVIS_BOLD in the mask with a zero state clears bold and
            // leaves the rest.
            UINT keep = TVIS_SELECTED | TVIS_FOCUSED | TVIS_EXPANDED;
            n->state =
                (n->state & (~item->stateMask | keep)) | (item->state & item->stateMask & ~keep);
        }
        invalidate();
        return TRUE;
    }
    case TVM_GETITEMSTATE: {
        Node* n = node(reinterpret_cast<HTREEITEM>(wp));
        return n ? n->state & static_cast<UINT>(lp) : 0;
    }
    case TVM_GETCOUNT:
        // Counts the items in collapsed branches too, but not root_.
        return static_cast<LRESULT>(live_.size());
    case TVM_GETVISIBLECOUNT:
        return rows_per_page();
    case TVM_SETIMAGELIST: {
        HIMAGELIST* slot = wp == TVSIL_STATE ? &state_images_ : &images_;
        HIMAGELIST old = *slot;
        *slot = reinterpret_cast<HIMAGELIST>(lp);
        // The height of the images can change the height of the rows.
        update_scroll();
        invalidate();
        // The previous list is handed back and not destroyed here.
        return reinterpret_cast<LRESULT>(old);
    }
    case TVM_GETIMAGELIST:
        return reinterpret_cast<LRESULT>(wp == TVSIL_STATE ? state_images_ : images_);
    case TVM_SETINDENT:
        indent_ = std::max(8, static_cast<int>(wp));
        invalidate();
        return 0;
    case TVM_GETINDENT:
        return indent_;
    case TVM_SETITEMHEIGHT: {
        int old = row_height();
        // Read as a signed 16-bit value, so -1 brings the automatic height back. The height
        // returned is the one in effect before, even if it was automatic.
        item_height_ = static_cast<int>(static_cast<SHORT>(wp));
        update_scroll();
        invalidate();
        return old;
    }
    case TVM_GETITEMHEIGHT:
        return row_height();
    case TVM_GETITEMRECT: {
        auto* r = reinterpret_cast<RECT*>(lp);
        if (!r)
            return FALSE;
        HTREEITEM wanted = nullptr;
        std::memcpy(&wanted, r, sizeof wanted); // the item comes in the rectangle
        Node* n = node(wanted);
        // An item in a collapsed branch has no row and so no rectangle; the caller's structure is
        // left unchanged.
        if (!n || row_of(n) < 0)
            return FALSE;
        // A nonzero wp asks for the text alone, zero for the full width of the row.
        RECT text = text_rect(n);
        *r = wp ? text : RECT{0, text.top, client().right, text.bottom};
        return TRUE;
    }
    case TVM_HITTEST: {
        auto* info = reinterpret_cast<TVHITTESTINFO*>(lp);
        if (!info)
            return 0;
        Node* n = hit(info->pt, &info->flags);
        info->hItem = n ? handle_of(n) : nullptr;
        return reinterpret_cast<LRESULT>(info->hItem);
    }
    case TVM_ENSUREVISIBLE: {
        Node* n = node(reinterpret_cast<HTREEITEM>(lp));
        if (!n)
            return FALSE;
        ensure_visible(n);
        return TRUE;
    }
    case TVM_SORTCHILDREN: {
        // Sorts one level only; the children's own children keep their order. Items with equal
        // texts stay in their present order, and since just the pointers move, handles and caret_
        // remain valid.
        Node* n = !lp || reinterpret_cast<HTREEITEM>(lp) == TVI_ROOT
                      ? &root_
                      : node(reinterpret_cast<HTREEITEM>(lp));
        if (!n)
            return FALSE;
        std::stable_sort(n->children.begin(), n->children.end(),
                         [](auto& a, auto& b) { return compare_text(a->text, b->text) < 0; });
        invalidate();
        return TRUE;
    }
    default:
        return ScrolledItemsWindow::handle(msg, wp, lp);
    }
}

} // namespace

void register_tree_view_class() {
    // CS_DBLCLKS makes the system send double-click messages, which the double tap in
    // stylus_down() depends on.
    register_control_class(WC_TREEVIEWW, control_proc<TreeView>, CS_DBLCLKS);
}

} // namespace handheld::controls
