/*
 * Builds small trees in a real tree view, works them by taps, keys and messages, and checks both
 * the tree's own answers and the notifications its host received. The helpers wrap the item
 * messages; a host callback plays the owner, and in the first test it changes the tree while the
 * control is still in the middle of expanding an item. Positions for taps are asked from the
 * control after it has settled, so no test depends on a fixed row height.
 */
#include <cstring>

#include "platform/controls/tests/control_fixture.h"
#include "platform/user/keys.h"

namespace handheld::controls::test {
namespace {

// TVM_GETITEMRECT takes the item in the rectangle it fills.
RECT item_rect_request(HTREEITEM item) {
    RECT r{};
    // Copying the bytes avoids reading a RECT through a handle pointer; a handle of 4 or 8 bytes
    // fits in its 16.
    std::memcpy(&r, &item, sizeof item);
    return r;
}

class TreeViews : public ControlTest {
  protected:
    HTREEITEM insert(HWND tv, HTREEITEM parent, const wchar_t* text, int children = 0) {
        TVINSERTSTRUCTW in{};
        in.hParent = parent;
        in.hInsertAfter = TVI_LAST;
        // lParam is not in the mask, so a new item starts with 0 there; the first test relies on
        // that to recognise folders not yet filled.
        in.item.mask = TVIF_TEXT | TVIF_CHILDREN;
        in.item.pszText = const_cast<LPWSTR>(text);
        in.item.cChildren = children;
        return reinterpret_cast<HTREEITEM>(
            SendMessageW(tv, TVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&in)));
    }
    HTREEITEM next(HWND tv, HTREEITEM item, WPARAM how) {
        return reinterpret_cast<HTREEITEM>(
            SendMessageW(tv, TVM_GETNEXTITEM, how, reinterpret_cast<LPARAM>(item)));
    }
    std::wstring text(HWND tv, HTREEITEM item) {
        // Zeroed first, so an item whose text can't be fetched reads as empty instead of as
        // garbage.
        wchar_t buffer[64] = {};
        TVITEMW it{};
        it.mask = TVIF_TEXT;
        it.hItem = item;
        it.pszText = buffer;
        it.cchTextMax = 64;
        SendMessageW(tv, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&it));
        return buffer;
    }
    POINT button_of(HWND tv, HTREEITEM item) {
        RECT r = item_rect_request(item);
        // TRUE asks for the rectangle of the text alone. The button sits in the indent column just
        // before it, so half an indent to the left hits its middle: text at 40 with an indent of
        // 20 gives x = 30.
        SendMessageW(tv, TVM_GETITEMRECT, TRUE, reinterpret_cast<LPARAM>(&r));
        int indent = static_cast<int>(SendMessageW(tv, TVM_GETINDENT, 0, 0));
        return at(tv, r.left - indent / 2, (r.top + r.bottom) / 2);
    }
};

// As the file browser fills its folder tree: each folder has a placeholder child until it is
// first expanded, when the parent replaces it with the real subfolders.
TEST_F(TreeViews, ExpandedByATapOnItsButtonAndFilledOnFirstExpansion) {
    HWND tv = make(WC_TREEVIEW, L"", WS_BORDER | TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT,
                   {20, 30, 220, 260}, 50009);
    HTREEITEM devices = insert(tv, TVI_ROOT, L"Devices");
    insert(tv, devices, L"Empty");
    HTREEITEM windows = insert(tv, TVI_ROOT, L"Windows");
    insert(tv, windows, L"Empty");
    std::vector<HTREEITEM> expanding;
    // Runs inside the expanding notification, before the children are shown, so the items put in
    // here are the ones the user sees.
    host.on_notify = [&](NMHDR* n) -> std::optional<LRESULT> {
        if (n->code != TVN_ITEMEXPANDINGW)
            return std::nullopt;
        auto* t = reinterpret_cast<NMTREEVIEWW*>(n);
        expanding.push_back(t->itemNew.hItem);
        // Collapsing sends the same notification with another action; without this test a
        // collapse, or a second expansion, would throw away the children and fill the folder
        // again.
        if (t->action == TVE_EXPAND && t->itemNew.lParam != 1) {
            SendMessageW(tv, TVM_DELETEITEM, 0,
                         reinterpret_cast<LPARAM>(next(tv, t->itemNew.hItem, TVGN_CHILD)));
            insert(tv, t->itemNew.hItem, L"Home");
            insert(tv, t->itemNew.hItem, L"Office");
            TVITEMW mark{};
            mark.mask = TVIF_PARAM;
            mark.hItem = t->itemNew.hItem;
            mark.lParam = 1;
            SendMessageW(tv, TVM_SETITEMW, 0, reinterpret_cast<LPARAM>(&mark));
        }
        // Zero lets the expansion go ahead; a nonzero answer would forbid it.
        return 0;
    };
    driver.run_until_idle();
    EXPECT_EQ(next(tv, devices, TVGN_NEXTVISIBLE), windows) << "collapsed at first";
    POINT button = button_of(tv, devices);
    driver.tap(button.x, button.y);
    ASSERT_EQ(expanding.size(), 1u);
    EXPECT_EQ(expanding[0], devices);
    HTREEITEM home = next(tv, devices, TVGN_CHILD);
    EXPECT_EQ(text(tv, home), L"Home");
    EXPECT_EQ(next(tv, devices, TVGN_NEXTVISIBLE), home);
    EXPECT_TRUE(
        SendMessageW(tv, TVM_GETITEMSTATE, reinterpret_cast<WPARAM>(devices), TVIS_EXPANDED));
    auto codes = host.codes(WM_NOTIFY);
    // The second search starts at the first hit, so it fails if the codes came in the wrong order
    // or the first one is absent.
    auto first = std::find(codes.begin(), codes.end(), TVN_ITEMEXPANDINGW);
    EXPECT_NE(std::find(first, codes.end(), TVN_ITEMEXPANDEDW), codes.end())
        << "expanding, then expanded";
    EXPECT_EQ(SendMessageW(tv, TVM_GETNEXTITEM, TVGN_CARET, 0), 0) << "the button does not select";
    // A second tap collapses; the children stay for the next time.
    driver.tap(button.x, button.y);
    EXPECT_EQ(next(tv, devices, TVGN_NEXTVISIBLE), windows);
    EXPECT_EQ(text(tv, next(tv, devices, TVGN_CHILD)), L"Home");
    // Devices with Home and Office, and Windows with its untouched placeholder.
    EXPECT_EQ(SendMessageW(tv, TVM_GETCOUNT, 0, 0), 5);
}

TEST_F(TreeViews, TapSelectsKeysWalkAndCollapsingMovesTheSelectionUp) {
    HWND tv = make(WC_TREEVIEW, L"", WS_BORDER | TVS_HASBUTTONS | TVS_HASLINES | TVS_LINESATROOT,
                   {20, 30, 220, 260}, 50009);
    HTREEITEM root = insert(tv, TVI_ROOT, L"My Device");
    HTREEITEM docs = insert(tv, root, L"My Documents");
    insert(tv, root, L"Program Files");
    // The root must be open first: an item under a collapsed parent has no rectangle to ask for.
    SendMessageW(tv, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(root));
    driver.run_until_idle();
    RECT r = item_rect_request(docs);
    SendMessageW(tv, TVM_GETITEMRECT, TRUE, reinterpret_cast<LPARAM>(&r));
    host.events.clear();
    // A few pixels into the text, clear of the button, so that the tap selects.
    tap(tv, r.left + 3, (r.top + r.bottom) / 2);
    EXPECT_EQ(reinterpret_cast<HTREEITEM>(SendMessageW(tv, TVM_GETNEXTITEM, TVGN_CARET, 0)), docs);
    UINT action = 0;
    // Installed after the tap, so the action it stores comes from the key press that follows.
    host.on_notify = [&](NMHDR* n) -> std::optional<LRESULT> {
        if (n->code == TVN_SELCHANGEDW)
            action = reinterpret_cast<NMTREEVIEWW*>(n)->action;
        return std::nullopt;
    };
    EXPECT_EQ(host.count(WM_NOTIFY, TVN_SELCHANGEDW), 1);
    EXPECT_EQ(host.count(WM_NOTIFY, NM_CLICK), 1);
    driver.press_key(VK_DOWN);
    EXPECT_EQ(
        text(tv, reinterpret_cast<HTREEITEM>(SendMessageW(tv, TVM_GETNEXTITEM, TVGN_CARET, 0))),
        L"Program Files");
    EXPECT_EQ(action, TVC_BYKEYBOARD);
    // This item has no children to collapse, so the key moves to its parent.
    driver.press_key(VK_LEFT); // to the parent
    EXPECT_EQ(reinterpret_cast<HTREEITEM>(SendMessageW(tv, TVM_GETNEXTITEM, TVGN_CARET, 0)), root);
    SendMessageW(tv, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(docs));
    // Collapsing hides the selected child, so the selection has to move to the item that still
    // shows.
    SendMessageW(tv, TVM_EXPAND, TVE_COLLAPSE, reinterpret_cast<LPARAM>(root));
    EXPECT_EQ(reinterpret_cast<HTREEITEM>(SendMessageW(tv, TVM_GETNEXTITEM, TVGN_CARET, 0)), root);
    // Deleting everything announces every item and leaves nothing selected.
    host.events.clear();
    SendMessageW(tv, TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(TVI_ROOT));
    // The root and its two children, each announced once.
    EXPECT_EQ(host.count(WM_NOTIFY, TVN_DELETEITEMW), 3);
    EXPECT_EQ(SendMessageW(tv, TVM_GETCOUNT, 0, 0), 0);
    EXPECT_EQ(SendMessageW(tv, TVM_GETNEXTITEM, TVGN_CARET, 0), 0);
}

} // namespace
} // namespace handheld::controls::test
