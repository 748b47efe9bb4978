// Menus (the bar's providers, popups, context menus) and keys (text first, then key codes).
#include <algorithm>
#include <atomic>

#include "platform/controls/toolbar.h"
#include "platform/shell/menu_bar.h"
#include "platform/testing/responders.h"
#include "platform/user/menus/menus.h"
#include "toolkit/base/app/application.h"
#include "toolkit/forms/form/form.h"
#include "toolkit/forms/menus/control_menu_main.h"
#include "toolkit/forms/menus/menu_manager.h"
#include "toolkit/forms/menus/popup_menu.h"
#include "toolkit/forms/tests/forms_harness.h"
#include "toolkit/forms/tests/probe.h"
#include "toolkit/forms/window/form_window.h"

namespace forms_test {
namespace {

// Checks how a form gathers its menu bar from registered providers, how a choice travels back to
// its target, and how key presses reach the focused control. MenuTest builds a form with a menu
// bar inside ui->run, and add() registers a Provider and has the bar rebuilt. Taps from the driver
// become command numbers, which index the manager's ids from 100 upwards, and the id found there
// goes to the target's on_command. KeyTest adds a focused probe and reads the events it recorded.
// The control names in the skin must match the ids the fixtures pass to the constructors.
constexpr const char* menu_skin = R"(
skin Test
size 240 320
form Menus
  point Size 240 268
  int StartPosition 3
  control MenuMain
  control probe
    point Position 10 10
    point Size 50 50
)";

// One bar button, with a popup of two items that its target fills when the popup opens.
class Provider : public MenuProvider, public OwnerInterface {
  public:
    // The popup flag decides what a tap sends to on_command: the provider's own id without a
    // popup, or the id of the item chosen from the popup with one.
    Provider(std::wstring id, std::wstring text, int priority, bool popup)
        : id_(std::move(id)), text_(std::move(text)), priority_(priority), popup_(popup) {}
    void get_menu(MenuItem& out) override {
        out = MenuItem(id_, text_);
        // Without a target the item's command would be heard by nobody.
        out.set_target(this);
    }
    bool has_popup() override { return popup_; }
    int priority() override { return priority_; }
    // Appends without clearing, so the item must arrive without children or a second opening would
    // show them twice. The children get no target of their own, yet choosing one still reaches
    // this provider.
    void on_update_menu_item(MenuItem& item) override {
        ++fills;
        item.children.push_back(MenuItem(L"open", L"&Open"));
        item.children.push_back(MenuItem(L"close", L"Close"));
        item.add_separator();
    }
    void on_command(const std::wstring& id) override { commands.push_back(id); }

    std::vector<std::wstring> commands;
    // Lets a test tell a fresh filling at each opening from items kept since the last one.
    int fills = 0;

  private:
    std::wstring id_, text_;
    int priority_;
    bool popup_;
};

class MenuTest : public FormsTest {
  protected:
    void SetUp() override {
        // The skin comes first because the form is built from its Menus section.
        load_skin(menu_skin);
        ui->run([&] {
            form = std::make_unique<Form>(nullptr, skin.get(), L"Menus", nullptr);
            menu = std::make_unique<ControlMenuMain>(form.get(), L"MenuMain", SCOPE_SECTION);
            SetForegroundWindow(form->window()->window());
        });
    }
    void TearDown() override {
        ui->run([&] {
            for (Provider* p : added)
                form->menu_providers().remove(p);
            // The probe and the menu were built on a raw pointer to the form, so they go before
            // it.
            probe.reset();
            menu.reset();
            form.reset();
        });
    }
    // The bar is rebuilt after the next message the form window passes on.
    void add(Provider& p) {
        added.push_back(&p);
        ui->run([&] {
            form->menu_providers().add(&p);
            // WM_NULL has no effect of its own. It is sent, not posted, so the window has handled
            // it by the time the call returns and the bar is up to date when add() ends.
            SendMessageW(form->window()->window(), WM_NULL, 0, 0);
        });
    }
    MenuManagerImplPocket& manager() {
        // The cast is unchecked and relies on the window using this implementation of the menu
        // manager.
        return static_cast<MenuManagerImplPocket&>(form->window()->menu_manager());
    }
    std::wstring bar_text(int index) {
        wchar_t text[64] = {};
        TBBUTTONINFOW info{};
        info.cbSize = sizeof(info);
        // TBIF_BYINDEX makes the first parameter a position on the bar. Without it the toolbar
        // would take the number for a command identifier.
        info.dwMask = TBIF_TEXT | TBIF_BYINDEX;
        info.pszText = text;
        // The size counts characters, not bytes, and includes the closing null, so a caption is
        // read up to 63 characters.
        info.cchText = 64;
        SendMessageW(manager().menu_bar(), TB_GETBUTTONINFOW, static_cast<WPARAM>(index),
                     reinterpret_cast<LPARAM>(&info));
        return text;
    }
    POINT bar_button_centre(int index) {
        RECT r{};
        SendMessageW(manager().menu_bar(), TB_GETITEMRECT, static_cast<WPARAM>(index),
                     reinterpret_cast<LPARAM>(&r));
        // The rectangle is in the toolbar's client coordinates, while the driver taps in screen
        // coordinates, hence the conversion below.
        POINT p{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
        ClientToScreen(manager().menu_bar(), &p);
        return p;
    }

    // Declared before the menu and the probe, so that it is also destroyed after them if TearDown
    // has not released them.
    std::unique_ptr<Form> form;
    std::unique_ptr<ControlMenuMain> menu;
    std::unique_ptr<Probe> probe;
    // Providers that TearDown takes off the form; not owned. A test that removes one itself must
    // drop its entry here too.
    std::vector<Provider*> added;
};

// The providers are added in the opposite order to their priorities, so the order on the bar can
// only come from the priorities: 1 stands before 5.
TEST_F(MenuTest, ProvidersAppearByPriorityWithoutAmpersandsOnTheBar) {
    Provider five(L"five", L"&Five", 5, false);
    Provider one(L"one", L"O&ne", 1, false);
    add(five);
    add(one);
    ASSERT_NE(manager().menu_bar(), nullptr);
    ASSERT_EQ(SendMessageW(manager().menu_bar(), TB_BUTTONCOUNT, 0, 0), 2);
    EXPECT_EQ(bar_text(0), L"One");
    EXPECT_EQ(bar_text(1), L"Five");
    // The first button has number 100 and the next 101, and each number is used directly as an
    // index into ids().
    EXPECT_EQ(manager().ids()[100], L"one");
    EXPECT_EQ(manager().ids()[101], L"five");
    POINT p = bar_button_centre(1);
    driver.tap(p.x, p.y);
    // A button without a popup sends its own id, and only to its own provider.
    EXPECT_EQ(five.commands, std::vector<std::wstring>{L"five"});
    EXPECT_TRUE(one.commands.empty());
}

TEST_F(MenuTest, APopupKeepsItsAmpersandsAndItsNumbersOverTwoOpenings) {
    Provider tools(L"tools", L"&Tools", 1, true);
    add(tools);
    POINT p = bar_button_centre(0);
    std::vector<size_t> first_numbers;
    for (int round = 0; round < 2; ++round) {
        // The answer is set up before the tap, because the popup opens and is answered while the
        // tap is being handled. The choice is named without the ampersand that the item's text
        // carries.
        driver.respond(L"popup_menu", handheld::menus::choose(L"Open"));
        driver.tap(p.x, p.y);
        // The bar's button is 100 and the two items are 101 and 102, which makes 103 entries. The
        // separator takes no number. If numbers were not reused, the second round would find more
        // entries.
        ASSERT_EQ(manager().ids().size(), 103u) << "round " << round;
        first_numbers.push_back(101);
        EXPECT_EQ(manager().ids()[101], L"open");
        EXPECT_EQ(manager().ids()[102], L"close");
    }
    EXPECT_EQ(tools.fills, 2);
    EXPECT_EQ(tools.commands, (std::vector<std::wstring>{L"open", L"open"}));
    auto asked = handheld::responders::asked();
    ASSERT_FALSE(asked.empty());
    // The prompt records the text as the popup received it, so the ampersand is still there,
    // unlike on the bar.
    EXPECT_EQ(asked.back().choices.front(), L"&Open");
}

TEST_F(MenuTest, CommandsWithoutTargetsAndPopupsOfGoneProvidersAreIgnored) {
    Provider a(L"a", L"A", 1, true);
    Provider b(L"b", L"B", 2, true);
    add(a);
    add(b);
    HMENU popup = CreatePopupMenu();
    ui->run([&] {
        // Only the list of providers changes here. Number 101 still belongs to the second button,
        // so the popup request finds no provider behind it.
        form->menu_providers().remove(&b);
        // The bar still counts two buttons until it is rebuilt: the second is gone.
        manager().on_init_popup(*form, reinterpret_cast<WPARAM>(popup), MAKELPARAM(101, 0));
        // 99 lies just below the first number in use, 100.
        manager().on_init_popup(*form, reinterpret_cast<WPARAM>(popup), MAKELPARAM(99, 0));
        // 5000 lies far beyond the end of ids(), so it has to be ignored and not used as an index.
        manager().on_command(*form, 5000, 0);
    });
    // The second provider is already off the form, so its entry, the last one added, goes as well.
    added.pop_back();
    EXPECT_EQ(GetMenuItemCount(popup), 0);
    EXPECT_EQ(b.fills, 0);
    // The test created this popup itself and it belongs to no window, so nothing else would
    // destroy it.
    DestroyMenu(popup);
    // A provider whose item has no target leaves its command unheard.
    struct Untargeted : MenuProvider {
        // Sets no target, and leaves the popup flag and the priority to the base class.
        void get_menu(MenuItem& out) override { out = MenuItem(L"lost", L"Lost"); }
    } lost;
    ui->run([&] {
        form->menu_providers().add(&lost);
        form->window()->menu_manager().update(*form);
        manager().on_command(*form, 101, 0);
        // An item with the provider's id but no target must come back unchanged, with neither a
        // target nor children.
        MenuItem asked(L"lost", L"Lost");
        form->menu_providers().update_item(asked);
        EXPECT_EQ(asked.target, nullptr);
        EXPECT_TRUE(asked.children.empty());
        // This provider is a local that was never put in added, so TearDown would not remove it.
        form->menu_providers().remove(&lost);
    });
}

TEST_F(MenuTest, AContextMenuAnswersTheChosenIdOrNothing) {
    VBCollection<MenuItem> items;
    items.push_back(MenuItem(L"first", L"First"));
    items.push_back(MenuItem(L"second", L"Second"));
    Provider target(L"t", L"T", 0, false);
    // Only the second item has a target, so the pointer that comes back shows which item was
    // chosen.
    items[1].set_target(&target);
    std::wstring chosen;
    OwnerInterface* chosen_target = nullptr;
    driver.respond(L"popup_menu", handheld::menus::choose(L"Second"));
    ui->run([&] { chosen = PopupMenu::track(*form, items, {10, 10}, 1, 2, &chosen_target); });
    EXPECT_EQ(chosen, L"second");
    EXPECT_EQ(chosen_target, &target);
    driver.respond(L"popup_menu", handheld::menus::dismiss());
    // The variables still hold the first answer, so the checks below prove that a dismissed menu
    // overwrites both the id and the target.
    ui->run([&] { chosen = PopupMenu::track(*form, items, {10, 10}, 0, 0, &chosen_target); });
    EXPECT_EQ(chosen, L"");
    EXPECT_EQ(chosen_target, nullptr);
}

class Bounded : public MenuTest {
  protected:
    // The drop-down popups of the bar's buttons now.
    std::vector<HMENU> bar_popups() {
        // Reads the handles from the native buttons rather than from the manager. A button without
        // a popup has zero in dwData and is left out.
        std::vector<HMENU> out;
        auto count = SendMessageW(manager().menu_bar(), TB_BUTTONCOUNT, 0, 0);
        for (LRESULT i = 0; i < count; ++i) {
            TBBUTTON button{};
            SendMessageW(manager().menu_bar(), TB_GETBUTTON, static_cast<WPARAM>(i),
                         reinterpret_cast<LPARAM>(&button));
            if (button.dwData)
                out.push_back(reinterpret_cast<HMENU>(button.dwData));
        }
        return out;
    }
};

TEST_F(Bounded, EachRebuildOfTheBarDestroysThePopupsOfItsButtons) {
    Provider tools(L"tools", L"Tools", 1, true);
    Provider view(L"view", L"View", 2, true);
    add(tools);
    add(view);
    std::vector<HMENU> seen;
    for (int rebuild = 0; rebuild < 4; ++rebuild) {
        // The handles are taken before the rebuild that should destroy them. Four rounds collect
        // eight, and the popups of the bar left at the end are not among them.
        auto popups = bar_popups();
        ASSERT_EQ(popups.size(), 2u);
        seen.insert(seen.end(), popups.begin(), popups.end());
        ui->run([&] {
            // Announces a change although the providers are the same, so each round replaces the
            // bar with an equal one.
            form->menu_providers().changed();
            SendMessageW(form->window()->window(), WM_NULL, 0, 0);
        });
    }
    // Holds the list by reference, so the same check serves again after seen is replaced below.
    // IsMenu tells whether a handle still names an existing menu.
    auto live = [&] { return std::count_if(seen.begin(), seen.end(), IsMenu); };
    EXPECT_EQ(live(), 0) << "popups of earlier bars are left";
    // Those of the last bar go with its form.
    seen = bar_popups();
    ASSERT_EQ(seen.size(), 2u);
    ui->run([&] {
        form->menu_providers().remove(&tools);
        form->menu_providers().remove(&view);
        // TearDown still runs after this test and goes through added to reach the form. With the
        // list empty it never touches the form, which is gone by then.
        added.clear();
        menu.reset();
        form.reset();
    });
    EXPECT_EQ(live(), 0);
}

TEST(MenuItems, AnIndexOutsideTheChildrenIsFatal) {
    MenuItem item(L"x", L"X");
    // The item has no children, so even index 0 is out of range. The expression runs in a child
    // process, which must end with exit code 3 while the test run goes on.
    EXPECT_EXIT(item.children[0], testing::ExitedWithCode(3), "");
}

class KeyTest : public MenuTest {
  protected:
    void SetUp() override {
        // The base comes first because the probe is built on its form.
        MenuTest::SetUp();
        ui->run([&] {
            probe = std::make_unique<Probe>(form.get(), L"probe");
            form->set_active(true);
            // Two kinds of focus are needed: this one picks the control within the form, and
            // SetFocus below makes the form's window receive the keys at all.
            form->set_focus(probe.get());
            SetFocus(form->window()->window());
        });
    }
};

TEST_F(KeyTest, ALetterIsTextFirstAndItsKeyCodeOnlyWhenTheTextIsNotTaken) {
    driver.press_key('A');
    // 20 is the toolkit's code for A. The probe does not take the text at first, so the same key
    // press is offered again as a key code.
    EXPECT_EQ(probe->events, (std::vector<std::string>{"text a", "key_down 20"}));
    probe->events.clear();
    probe->handles_text = true;
    driver.press_key('A');
    EXPECT_EQ(probe->events, std::vector<std::string>{"text a"});
}

TEST_F(KeyTest, EnterIsOnlyItsKeyCode) {
    driver.press_key(VK_RETURN);
    // 9 is the toolkit's code for Enter and not the virtual key 9, which is Tab. No text event
    // comes before it.
    EXPECT_EQ(probe->events, std::vector<std::string>{"key_down 9"});
}

TEST_F(KeyTest, InputPanelCharactersAndInputMethodTextArriveAsText) {
    probe->handles_text = true;
    driver.type_text(L"\u00E9&");
    // Typed characters arrive one event at a time, and the accented letter is the single byte E9,
    // not a UTF-8 pair.
    EXPECT_EQ(probe->events, (std::vector<std::string>{"text \xE9", "text &"}));
    probe->events.clear();
    ASSERT_TRUE(driver.commit_input_text(L"ok!"));
    // Text committed by an input method arrives whole, in one event for its three characters.
    EXPECT_EQ(probe->events, std::vector<std::string>{"text ok!"});
}

TEST(KeyCodes, VirtualKeysMapToTheToolkitsCodes) {
    // Letters and digits run in sequence: A is 20, so Z is 20 + 25 = 45, and 9 is 55, nine after
    // 0. The last rows must give KEY_NONE: a lower-case letter is not the virtual key of that
    // letter, and the largest value must not wrap round into the table.
    const std::pair<uint32_t, KeyCode> table[] = {{8, KEY_BACKSPACE},
                                                  {9, KEY_TAB},
                                                  {13, KEY_ENTER},
                                                  {16, KEY_SHIFT},
                                                  {17, KEY_CTRL},
                                                  {18, KEY_ALT},
                                                  {27, KEY_ESCAPE},
                                                  {32, KEY_SPACE},
                                                  {33, KEY_PAGE_UP},
                                                  {34, KEY_PAGE_DOWN},
                                                  {35, KEY_END},
                                                  {36, KEY_HOME},
                                                  {37, KEY_LEFT},
                                                  {38, KEY_UP},
                                                  {39, KEY_RIGHT},
                                                  {40, KEY_DOWN},
                                                  {45, KEY_INSERT},
                                                  {46, KEY_DELETE},
                                                  {93, KEY_MENU},
                                                  {'0', KEY_0},
                                                  {'9', static_cast<KeyCode>(55)},
                                                  {'A', KEY_A},
                                                  {'Z', static_cast<KeyCode>(45)},
                                                  {0, KEY_NONE},
                                                  {'a', KEY_NONE},
                                                  {0xE9, KEY_NONE},
                                                  {112, KEY_NONE},
                                                  {0xFFFFFFFF, KEY_NONE}};
    for (auto [vk, code] : table)
        EXPECT_EQ(map_virtual_key(vk), code) << vk;
}

} // namespace
} // namespace forms_test
