// Forms: placement by start position, modal runs (nested, refused closing, disabled owners, the
// program's quit), and re-applying a skin.
#include <atomic>
#include <string>

#include "platform/shell/input_panel.h"
#include "platform/user/window_manager.h"
#include "toolkit/forms/core/control.h"
#include "toolkit/forms/form/form.h"
#include "toolkit/forms/menus/control_menu_main.h"
#include "toolkit/forms/menus/menu_manager.h"
#include "toolkit/forms/tests/forms_harness.h"
#include "toolkit/forms/window/form_window.h"

namespace forms_test {
namespace {

using handheld::screen::Orientation;

// Two size lines let the same skin load for a portrait or a landscape screen. Only the start
// position varies between callers. The 200 by 100 design size and the point 7, 9 stay fixed, so a
// result of 7, 9 shows that Position was used.
std::string place_skin(int start_position) {
    return "skin Test\nsize 240 320\nsize 320 240\nform Place\n  point Size 200 100\n"
           "  int StartPosition " +
           std::to_string(start_position) +
           "\n  point Position 7 9\n  control Wide\n    point Size 10 10\n"
           "    string AnchorX BOTH_SIDE\n    string AnchorY BOTH_SIDE\n";
}

// A stretching control that needs more room than its design size.
class Needy : public Control {
  public:
    // The name Wide has to match the control in place_skin, since that is the section this control
    // takes its settings from.
    Needy(Container* container, Point more)
        : Control(container, L"Wide", SCOPE_SECTION), more_(more) {}
    // With a design size of 10 by 10 and an extra of 50 by 200, this asks for 60 by 210, which is
    // what pushes a 200 by 100 form out to 250 by 300.
    Point get_preferred_size() const override { return design_size() + more_; }

  private:
    Point more_;
};

struct Placement {
    int start_position;
    Orientation orientation;
    bool input_panel;
    // Size the content needs. The test subtracts the 200 by 100 design size from it, so {200, 100}
    // means no extra room is asked for.
    Point extent;
    RECT expected;
};

class FormPlacement : public FormsTest, public testing::WithParamInterface<Placement> {};

// Centring is worked out inside the work area, not the screen: 200 by 100 in portrait gives left
// (240 - 200) / 2 = 20 and top 26 + (268 - 100) / 2 = 110. A form too large for the area gets a
// negative offset, and 251 wide gives -11 / 2 = -5, rounded toward zero.
TEST_P(FormPlacement, StartPositionChoosesOriginAndSize) {
    const Placement& p = GetParam();
    // Rotation and input panel come before the form is made, so that the work area already has its
    // final shape when the form is placed.
    if (p.orientation == Orientation::landscape)
        driver.rotate(Orientation::landscape);
    if (p.input_panel)
        SipShowIM(SIPF_ON);
    Point screen = p.orientation == Orientation::landscape ? Point{320, 240} : Point{240, 320};
    load_skin(place_skin(p.start_position), screen);
    std::unique_ptr<Form> form;
    std::unique_ptr<Needy> needy;
    ui->run([&] {
        form = std::make_unique<Form>(nullptr, skin.get(), L"Place", nullptr);
        needy = std::make_unique<Needy>(form.get(), p.extent - Point{200, 100});
        // Placed explicitly because the constructor returned before the needy control existed, so
        // only this call can take its preferred size into account.
        form->place();
    });
    RECT r = window_rect(form->window()->window());
    EXPECT_EQ(r.left, p.expected.left);
    EXPECT_EQ(r.top, p.expected.top);
    EXPECT_EQ(r.right - r.left, p.expected.right);
    EXPECT_EQ(r.bottom - r.top, p.expected.bottom);
    EXPECT_EQ(form->get_size(), (Point{p.expected.right, p.expected.bottom}));
    EXPECT_FALSE(form->not_placed());
    // Windows are destroyed on the thread that made them, and the control goes before the form
    // that contains it.
    ui->run([&] {
        needy.reset();
        form.reset();
    });
}

// Expected: left, top, width, height. Portrait work area (0,26) 240x268; landscape (0,26)
// 320x188; with the input panel up the portrait work area is 240x188.
INSTANTIATE_TEST_SUITE_P(
    Table, FormPlacement,
    testing::Values(Placement{0, Orientation::portrait, false, {200, 100}, {7, 9, 200, 100}},
                    Placement{1, Orientation::portrait, false, {200, 100}, {20, 110, 200, 100}},
                    Placement{2, Orientation::portrait, false, {200, 100}, {20, 110, 200, 100}},
                    Placement{3, Orientation::portrait, false, {200, 100}, {0, 26, 240, 268}},
                    Placement{4, Orientation::portrait, false, {200, 100}, {0, 26, 240, 268}},
                    Placement{5, Orientation::portrait, false, {250, 300}, {0, 26, 250, 300}},
                    Placement{1, Orientation::portrait, false, {250, 300}, {-5, 10, 250, 300}},
                    Placement{1, Orientation::portrait, false, {251, 100}, {-5, 110, 251, 100}},
                    Placement{1, Orientation::landscape, false, {200, 100}, {60, 70, 200, 100}},
                    Placement{3, Orientation::landscape, false, {200, 100}, {0, 26, 320, 188}},
                    Placement{1, Orientation::portrait, true, {200, 100}, {20, 70, 200, 100}},
                    Placement{3, Orientation::portrait, true, {200, 100}, {0, 26, 240, 188}}));

TEST_F(FormsTest, StartPositionSixAndAnyOtherKeepTheWindowWhereItWas) {
    // 6 is the named case and 99 stands for a number with no rule of its own.
    for (int start : {6, 99}) {
        load_skin(place_skin(start));
        RECT made{};
        std::unique_ptr<Form> form;
        ui->run([&] {
            // Making the window by hand lets its rectangle be read before a form is attached,
            // which gives the position to compare with.
            auto* window = new FormWindow(nullptr, false, true);
            made = window_rect(window->window());
            form = std::make_unique<Form>(nullptr, window, skin.get(), L"Place", nullptr);
        });
        RECT r = window_rect(form->window()->window());
        EXPECT_EQ(r.left, made.left) << start;
        EXPECT_EQ(r.top, made.top) << start;
        // The size is checked only for 99, where the form takes its design size; for 6 the test
        // checks the origin alone.
        if (start == 99) {
            EXPECT_EQ(form->get_size(), (Point{200, 100}));
        }
        // The form has to go before the next pass, because load_skin then replaces the skin it was
        // made from.
        ui->run([&] { form.reset(); });
    }
}

TEST_F(FormsTest, TheInputPanelMovesAFormCentredInTheWorkArea) {
    load_skin(place_skin(1));
    std::unique_ptr<Form> form;
    ui->run([&] { form = std::make_unique<Form>(nullptr, skin.get(), L"Place", nullptr); });
    EXPECT_EQ(window_rect(form->window()->window()).top, 110);
    SipShowIM(SIPF_ON);
    // The panel shrinks the work area from 268 to 188 high, and the form moves once the change is
    // broadcast to it: top goes from 26 + (268 - 100) / 2 = 110 to 26 + (188 - 100) / 2 = 70.
    ui->run([&] { broadcast_sip_change(form.get()); });
    EXPECT_EQ(window_rect(form->window()->window()).top, 70);
    ui->run([&] { form.reset(); });
}

// Shared by the modal, refresh and registry tests. Outer fills the work area and has the menu bar
// section, while Inner is small and centred.
constexpr const char* modal_skin = R"(
skin Test
size 240 320
form Outer
  point Size 240 268
  int StartPosition 3
  control MenuMain
form Inner
  point Size 100 100
  int StartPosition 1
form Other
  point Size 50 50
)";

// Counts how often the menu bar asks for its item.
class CountingProvider : public MenuProvider {
  public:
    void get_menu(MenuItem& out) override {
        ++asked;
        out = MenuItem(L"tools", L"Tools");
    }
    // Atomic because the menu bar asks on the program thread while the test thread reads the
    // count.
    std::atomic<int> asked{0};
};

// Stage becomes 1 when the inner modal run has returned and 2 when the outer one has, so the test
// thread can tell which level of the nesting has unwound.
TEST_F(FormsTest, NestedModalRunsRestoreTheOuterFormAndRebuildItsMenuBar) {
    load_skin(modal_skin);
    std::unique_ptr<Form> outer, inner;
    std::unique_ptr<ControlMenuMain> menu;
    CountingProvider provider;
    std::atomic<int> stage{0};
    Form* modal_inside = nullptr;
    Form* modal_after_inner = nullptr;
    ui->run([&] {
        outer = std::make_unique<Form>(nullptr, skin.get(), L"Outer", nullptr);
        menu = std::make_unique<ControlMenuMain>(outer.get(), L"MenuMain", SCOPE_SECTION);
        outer->menu_providers().add(&provider);
    });
    // Posted and not run, because do_modal returns only when the form closes and run would wait
    // for that.
    ui->post([&] {
        outer->do_modal();
        stage = 2;
    });
    driver.run_until_idle();
    EXPECT_EQ(Form::get_modal_form(), outer.get());
    // Taken once the program is idle, so that the first build of the menu bar is already counted
    // and a later rise must come from the inner form ending.
    int before = provider.asked;
    EXPECT_GE(before, 1);
    // The outer modal loop dispatches this task, so the second do_modal starts on top of the first
    // one's call stack.
    ui->post([&] {
        inner = std::make_unique<Form>(outer.get(), skin.get(), L"Inner", nullptr);
        inner->do_modal();
        // Read before control goes back to the outer loop, and before stage is set, so the test
        // thread sees the finished value once stage is 1.
        modal_after_inner = Form::get_modal_form();
        stage = 1;
    });
    driver.run_until([&] { return Form::get_modal_form() == inner.get(); });
    modal_inside = Form::get_modal_form();
    ui->post([&] { inner->close(); });
    ASSERT_TRUE(driver.run_until([&] { return stage == 1; }));
    // Gives the outer form time to rebuild its menu bar before the count is compared.
    driver.run_until_idle();
    EXPECT_EQ(modal_inside, inner.get());
    EXPECT_EQ(modal_after_inner, outer.get());
    EXPECT_GT(provider.asked, before) << "the outer menu bar was not built again";
    ui->post([&] { outer->close(); });
    ASSERT_TRUE(driver.run_until([&] { return stage == 2; }));
    EXPECT_EQ(Form::get_modal_form(), nullptr);
    // Dependents go first: the inner form before its owner, then the provider's registration and
    // the menu before the outer form. The provider is a local of the test and must not stay listed
    // in a form.
    ui->run([&] {
        inner.reset();
        outer->menu_providers().remove(&provider);
        menu.reset();
        outer.reset();
    });
}

class StubbornForm : public Form {
  public:
    using Form::Form;
    // Asked when the form is told to close; while it answers false the modal run goes on.
    bool can_close() override { return allow; }
    bool allow = false;
};

TEST_F(FormsTest, AFormThatRefusesToCloseStaysOpenAndModal) {
    load_skin(modal_skin);
    std::unique_ptr<StubbornForm> form;
    std::atomic<bool> ended{false};
    ui->run([&] { form = std::make_unique<StubbornForm>(nullptr, skin.get(), L"Inner", nullptr); });
    ui->post([&] {
        form->do_modal();
        ended = true;
    });
    driver.run_until_idle();
    // Run can be used here although the form is modal: the modal loop dispatches the task, and a
    // refused close returns at once.
    ui->run([&] { form->close(); });
    EXPECT_FALSE(ended);
    EXPECT_TRUE(IsWindowVisible(form->window()->window()));
    EXPECT_TRUE(form->is_modal());
    ui->run([&] {
        form->allow = true;
        form->close();
    });
    ASSERT_TRUE(driver.run_until([&] { return ended.load(); }));
    // Ending the modal run hides the window but leaves the form alive, so its handle can still be
    // queried here.
    EXPECT_FALSE(IsWindowVisible(form->window()->window()));
    ui->run([&] { form.reset(); });
}

// Outer is the owner and Other is unrelated to Inner, yet both are disabled. Having an owner is
// what turns this on, as the next test shows with a form that has none.
TEST_F(FormsTest, AModalFormWithAnOwnerDisablesTheOtherFormsUntilItEnds) {
    load_skin(modal_skin);
    std::unique_ptr<Form> outer, other, inner;
    std::atomic<bool> ended{false};
    ui->run([&] {
        outer = std::make_unique<Form>(nullptr, skin.get(), L"Outer", nullptr);
        other = std::make_unique<Form>(nullptr, skin.get(), L"Other", nullptr);
        inner = std::make_unique<Form>(outer.get(), skin.get(), L"Inner", nullptr);
    });
    ui->post([&] {
        inner->do_modal();
        ended = true;
    });
    driver.run_until_idle();
    EXPECT_FALSE(IsWindowEnabled(outer->window()->window()));
    EXPECT_FALSE(IsWindowEnabled(other->window()->window()));
    EXPECT_TRUE(IsWindowEnabled(inner->window()->window()));
    ui->post([&] { inner->close(); });
    // The flag is set after do_modal returns, so the checks below see the state the modal run
    // leaves behind.
    ASSERT_TRUE(driver.run_until([&] { return ended.load(); }));
    EXPECT_TRUE(IsWindowEnabled(outer->window()->window()));
    EXPECT_TRUE(IsWindowEnabled(other->window()->window()));
    ui->run([&] {
        inner.reset();
        other.reset();
        outer.reset();
    });
}

TEST_F(FormsTest, AModalFormWithoutOwnerDisablesNothing) {
    load_skin(modal_skin);
    std::unique_ptr<Form> outer, alone;
    std::atomic<bool> ended{false};
    ui->run([&] {
        outer = std::make_unique<Form>(nullptr, skin.get(), L"Outer", nullptr);
        alone = std::make_unique<Form>(nullptr, skin.get(), L"Inner", nullptr);
    });
    ui->post([&] {
        alone->do_modal();
        ended = true;
    });
    driver.run_until_idle();
    EXPECT_TRUE(IsWindowEnabled(outer->window()->window()));
    ui->post([&] { alone->close(); });
    ASSERT_TRUE(driver.run_until([&] { return ended.load(); }));
    ui->run([&] {
        alone.reset();
        outer.reset();
    });
}

// The modal loop is the one reading messages when the quit arrives, but the program's own loop in
// ui_program must end as well, or wait_for_exit would not succeed.
TEST_F(FormsTest, AQuitTakenByTheModalLoopStillEndsTheProgram) {
    load_skin(modal_skin);
    std::unique_ptr<Form> form;
    std::atomic<bool> ended{false};
    ui->run([&] { form = std::make_unique<Form>(nullptr, skin.get(), L"Inner", nullptr); });
    ui->post([&] {
        form->do_modal();
        // Destroyed inside the task because the program thread stops taking tasks after the quit,
        // so a later run could not do it.
        form.reset();
        ended = true;
    });
    driver.run_until_idle();
    PostThreadMessageW(driver.program_thread(), WM_QUIT, 7, 0);
    ASSERT_TRUE(driver.wait_for_exit());
    EXPECT_TRUE(ended);
    EXPECT_EQ(form, nullptr);
}

// Counts its reloads.
class ReloadCounter : public Form {
  public:
    using Form::Form;
    // Calls the base version after counting, so the form still reloads for real.
    void reload() override {
        ++reloads;
        Form::reload();
    }
    int reloads = 0;
};

TEST_F(FormsTest, RefreshingASkinReloadsOnlyTheFormsThatUseIt) {
    load_skin(modal_skin);
    // Loaded from the same file as the fixture's skin but a separate object, so the test shows
    // that forms are matched by skin object and not by path.
    Properties other_skin(L"\\skins\\test.skin", {240, 320});
    std::unique_ptr<ReloadCounter> mine, theirs;
    ui->run([&] {
        mine = std::make_unique<ReloadCounter>(nullptr, skin.get(), L"Inner", nullptr);
        theirs = std::make_unique<ReloadCounter>(nullptr, &other_skin, L"Other", nullptr);
        skin->refresh_skin();
    });
    EXPECT_EQ(mine->reloads, 1);
    EXPECT_EQ(theirs->reloads, 0);
    ui->run([&] {
        mine.reset();
        theirs.reset();
    });
}

TEST_F(FormsTest, TheRegistryListsLiveFormsInCreationOrder) {
    load_skin(modal_skin);
    std::unique_ptr<Form> a, b, c;
    ui->run([&] {
        a = std::make_unique<Form>(nullptr, skin.get(), L"Inner", nullptr);
        b = std::make_unique<Form>(nullptr, skin.get(), L"Other", nullptr);
        c = std::make_unique<Form>(nullptr, skin.get(), L"Outer", nullptr);
        b.reset();
    });
    // Destroying the middle form must close the gap without disturbing the order of the others.
    EXPECT_EQ(Form::get_forms(), (std::vector<Form*>{a.get(), c.get()}));
    ui->run([&] {
        a.reset();
        c.reset();
    });
    EXPECT_TRUE(Form::get_forms().empty());
}

} // namespace
} // namespace forms_test
