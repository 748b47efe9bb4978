/*
 * Drives list boxes and combo boxes through messages, taps and keys, then compares their state
 * with the notifications their parent received. Every test makes its own control in the fixture's
 * dialog and fills it by messages. User input is expected to notify the parent, whereas a
 * selection set by the program is expected to be silent. Notification counts add up until the
 * recorded events are cleared, so each expected count depends on the steps before it.
 */
#include "platform/controls/tests/control_fixture.h"
#include "platform/user/keys.h"

namespace handheld::controls::test {
namespace {

class Lists : public ControlTest {
  protected:
    // The message is a parameter so that CB_GETLBTEXT can read a combo box the same way. Neither
    // message carries a buffer size, so an item must stay below 64 units, counting its terminator.
    std::wstring item(HWND list, int i, UINT get = LB_GETTEXT) {
        wchar_t buffer[64] = {};
        SendMessageW(list, get, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(buffer));
        return buffer;
    }
};

TEST_F(Lists, SortedListBoxFindsSelectsByTapAndMovesWithArrows) {
    HWND list = make(WC_LISTBOX, L"", WS_BORDER | WS_VSCROLL | LBS_NOTIFY | LBS_SORT,
                     {10, 10, 200, 100}, 1000);
    for (const wchar_t* s : {L"Player", L"amplifier", L"Receiver", L"TV"})
        SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
    EXPECT_EQ(item(list, 0), L"amplifier") << "sorted without regard to case";
    EXPECT_EQ(item(list, 3), L"TV");
    // Starting at -1 searches from the first item. LB_FINDSTRING accepts a prefix, so "rec" finds
    // Receiver at 2, while the exact search below needs the whole string and refuses "T" although
    // TV begins with it.
    EXPECT_EQ(SendMessageW(list, LB_FINDSTRING, static_cast<WPARAM>(-1),
                           reinterpret_cast<LPARAM>(L"rec")),
              2);
    EXPECT_EQ(SendMessageW(list, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                           reinterpret_cast<LPARAM>(L"tv")),
              3);
    EXPECT_EQ(SendMessageW(list, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                           reinterpret_cast<LPARAM>(L"T")),
              LB_ERR);
    SendMessageW(list, LB_SETITEMDATA, 1, 42);
    EXPECT_EQ(SendMessageW(list, LB_GETITEMDATA, 1, 0), 42);
    driver.run_until_idle();
    LRESULT row = SendMessageW(list, LB_GETITEMHEIGHT, 0, 0);
    // One and a half row heights down is the middle of the second row, item 1.
    tap(list, 20, static_cast<int>(row) + row / 2);
    EXPECT_EQ(SendMessageW(list, LB_GETCURSEL, 0, 0), 1);
    EXPECT_EQ(host.count(WM_COMMAND, LBN_SELCHANGE), 1) << "a single tap reports the change";
    driver.press_key(VK_DOWN);
    driver.press_key(VK_DOWN);
    EXPECT_EQ(SendMessageW(list, LB_GETCURSEL, 0, 0), 3);
    driver.press_key(VK_DOWN);
    EXPECT_EQ(SendMessageW(list, LB_GETCURSEL, 0, 0), 3) << "stays on the last item";
    driver.press_key(VK_HOME);
    EXPECT_EQ(SendMessageW(list, LB_GETCURSEL, 0, 0), 0);
    // The four changes are the tap to 1, the arrows to 2 and 3, and Home to 0. The arrow pressed
    // on the last item changed nothing and so adds none.
    EXPECT_EQ(host.count(WM_COMMAND, LBN_SELCHANGE), 4);
    SendMessageW(list, LB_SETCURSEL, 2, 0);
    EXPECT_EQ(host.count(WM_COMMAND, LBN_SELCHANGE), 4) << "the program's own change is silent";
    POINT p = at(list, 20, static_cast<int>(row) / 2);
    driver.tap(p.x, p.y);
    driver.tap(p.x, p.y);
    EXPECT_EQ(host.count(WM_COMMAND, LBN_DBLCLK), 1);
}

TEST_F(Lists, ListBoxEdgesAndScrolling) {
    HWND list = make(WC_LISTBOX, L"", WS_BORDER | WS_VSCROLL | LBS_NOTIFY, {10, 10, 200, 60}, 1000);
    EXPECT_EQ(SendMessageW(list, LB_GETCURSEL, 0, 0), LB_ERR);
    EXPECT_EQ(SendMessageW(list, LB_DELETESTRING, 0, 0), LB_ERR);
    EXPECT_EQ(SendMessageW(list, LB_GETTEXTLEN, 0, 0), LB_ERR);
    for (int i = 0; i < 20; ++i)
        SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(std::to_wstring(i).c_str()));
    // The insertion at 0 moves the twenty numbers down by one, so index 20 used below is the last
    // item, "19".
    EXPECT_EQ(SendMessageW(list, LB_INSERTSTRING, 0, reinterpret_cast<LPARAM>(L"top")), 0);
    EXPECT_EQ(item(list, 1), L"0") << "an unsorted list keeps the order given";
    SendMessageW(list, LB_SETCURSEL, 20, 0);
    EXPECT_GT(SendMessageW(list, LB_GETTOPINDEX, 0, 0), 0) << "scrolled to show the selection";
    // Removing the selected item leaves no selection; it does not pass to a neighbour.
    SendMessageW(list, LB_DELETESTRING, 20, 0);
    EXPECT_EQ(SendMessageW(list, LB_GETCURSEL, 0, 0), LB_ERR);
    SendMessageW(list, LB_RESETCONTENT, 0, 0);
    EXPECT_EQ(SendMessageW(list, LB_GETCOUNT, 0, 0), 0);
}

TEST_F(Lists, DropDownListComboPickedByTaps) {
    HWND combo = make(WC_COMBOBOX, L"", WS_BORDER | CBS_DROPDOWNLIST, {10, 10, 120, 110}, 1004);
    for (const wchar_t* s : {L"0", L"90", L"180", L"270"})
        SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
    driver.run_until_idle();
    RECT r;
    GetWindowRect(combo, &r);
    EXPECT_LT(r.bottom - r.top, 40) << "the field is one line high; the list drops below it";
    EXPECT_EQ(SendMessageW(combo, CB_GETCURSEL, 0, 0), CB_ERR);
    tap(combo, 50, 5);
    EXPECT_EQ(SendMessageW(combo, CB_GETDROPPEDSTATE, 0, 0), TRUE);
    EXPECT_EQ(host.count(WM_COMMAND, CBN_DROPDOWN), 1);
    int row = static_cast<int>(SendMessageW(combo, CB_GETITEMHEIGHT, 0, 0));
    // The open list begins at the bottom edge of the field, so two and a half rows below it is the
    // middle of item 2. The point is in screen coordinates, as is the rectangle it is built from.
    driver.tap(r.left + 20, r.bottom + row * 2 + row / 2); // the third item, "180"
    EXPECT_EQ(SendMessageW(combo, CB_GETDROPPEDSTATE, 0, 0), FALSE);
    EXPECT_EQ(SendMessageW(combo, CB_GETCURSEL, 0, 0), 2);
    EXPECT_EQ(text_of(combo), L"180");
    auto codes = host.codes(WM_COMMAND);
    // Comparing just the last three codes leaves out whatever was sent while the list opened.
    // Their order is the point: the parent hears of the closing before the changed selection.
    std::vector<UINT> tail(codes.end() - 3, codes.end());
    EXPECT_EQ(tail, (std::vector<UINT>{CBN_SELENDOK, CBN_CLOSEUP, CBN_SELCHANGE}));
    // A tap beside the open list closes it and changes nothing.
    tap(combo, 50, 5);
    // The field and its list span x from 10 to 120 in the dialog, so this point misses both.
    driver.tap(230, 300);
    EXPECT_EQ(SendMessageW(combo, CB_GETDROPPEDSTATE, 0, 0), FALSE);
    EXPECT_EQ(SendMessageW(combo, CB_GETCURSEL, 0, 0), 2);
    EXPECT_EQ(host.count(WM_COMMAND, CBN_SELCHANGE), 1);
    // Arrow keys step through the items of a closed list.
    driver.press_key(VK_DOWN);
    // The key needs no new tap, because the combo box still has the focus after its list closes.
    EXPECT_EQ(SendMessageW(combo, CB_GETCURSEL, 0, 0), 3);
    EXPECT_EQ(host.count(WM_COMMAND, CBN_SELCHANGE), 2);
}

TEST_F(Lists, SortedComboMessagesAndEditCombo) {
    HWND combo =
        make(WC_COMBOBOX, L"", WS_BORDER | CBS_DROPDOWNLIST | CBS_SORT, {10, 10, 120, 110}, 1);
    for (const wchar_t* s : {L"Receiver", L"Custom", L"Player"})
        SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(s));
    // Sorting gives Custom 0, Player 1 and Receiver 2, the indexes the messages below rely on.
    EXPECT_EQ(item(combo, 0, CB_GETLBTEXT), L"Custom");
    EXPECT_EQ(SendMessageW(combo, CB_GETLBTEXTLEN, 2, 0), 8);
    EXPECT_EQ(SendMessageW(combo, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                           reinterpret_cast<LPARAM>(L"player")),
              1);
    // Unlike the search above, this message accepts a prefix and also selects what it finds, so
    // the field then shows Receiver.
    EXPECT_EQ(SendMessageW(combo, CB_SELECTSTRING, static_cast<WPARAM>(-1),
                           reinterpret_cast<LPARAM>(L"Rec")),
              2);
    EXPECT_EQ(text_of(combo), L"Receiver");
    SendMessageW(combo, CB_SETITEMDATA, 2, 7);
    EXPECT_EQ(SendMessageW(combo, CB_GETITEMDATA, 2, 0), 7);
    SendMessageW(combo, CB_DELETESTRING, 0, 0);
    EXPECT_EQ(SendMessageW(combo, CB_GETCOUNT, 0, 0), 2);
    // Emptying the list also clears the field, which showed the text of an item that is gone.
    SendMessageW(combo, CB_RESETCONTENT, 0, 0);
    EXPECT_EQ(SendMessageW(combo, CB_GETCURSEL, 0, 0), CB_ERR);
    EXPECT_EQ(text_of(combo), L"");

    HWND editable = make(WC_COMBOBOX, L"", WS_BORDER | CBS_DROPDOWN, {10, 150, 120, 250}, 2);
    SendMessageW(editable, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(L"COM1:"));
    driver.run_until_idle();
    // The tap puts the focus in the edit part, so that the typed text arrives there. Clearing the
    // events afterwards leaves one CBN_EDITCHANGE for each of the two characters.
    tap(editable, 10, 5);
    host.events.clear();
    type(L"ir");
    EXPECT_EQ(text_of(editable), L"ir");
    EXPECT_EQ(host.count(WM_COMMAND, CBN_EDITCHANGE), 2);
    // Selecting an item by message replaces what was typed with the item's text.
    SendMessageW(editable, CB_SETCURSEL, 0, 0);
    EXPECT_EQ(text_of(editable), L"COM1:");
}

} // namespace
} // namespace handheld::controls::test
