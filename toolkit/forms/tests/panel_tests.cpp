// Panels, pages, the page list and scroll bars: template sections, page switching by code and
// keys, the list's popup, the bar's clamping, part layout, held and dragged parts, and the
// scroll view's choice of bars.
#include <memory>

#include "platform/shell/launch_record.h"
#include "platform/testing/responders.h"
#include "platform/user/menus/menus.h"
#include "toolkit/forms/about/about_page.h"
#include "toolkit/forms/controls/frame.h"
#include "toolkit/forms/controls/pages.h"
#include "toolkit/forms/controls/picture_button.h"
#include "toolkit/forms/controls/scroll_view.h"
#include "toolkit/forms/form/form.h"
#include "toolkit/forms/tests/forms_harness.h"
#include "toolkit/forms/tests/probe.h"
#include "toolkit/forms/window/form_window.h"

namespace forms_test {
namespace {

// Checks panels, page sets, the page list, scroll bars and the scroll view by driving real
// controls on one form and reading back positions, visibility, events and pixels. PanelTest writes
// the pictures, loads the skin and opens the form; each test then makes the controls it needs by
// their section names, through make() and add_page(). Controls are created, changed and freed
// inside ui->run, while taps and keys go through the driver. Control positions count from the
// form's top, which lies 26 pixels down the screen, so taps and pixel reads add kTop and expected
// positions do not.
constexpr int kTop = 26;

// Many sections share the position 10 10, which works because a test makes only the controls it
// names. FormTemplate names another form section of the same skin whose controls are laid out
// inside the panel, so a template's positions are relative to it. The names after KindMin,
// KindMax, KindSpace and KindTrack refer to the kind sections at the top. The sections starting
// with wild hold extreme numbers for the last test.
constexpr const char* panels_skin = R"(
skin Test
size 240 320
kind Up
  picture Normal red 0 0 0 0 4 4 4 4 stretch
kind Down
  picture Normal red 0 0 0 0 4 4 4 4 stretch
kind Space
  picture Normal blue 0 0 0 0 4 4 4 4 stretch
kind Thumb
  picture Normal knob 0 0 5 5 5 5 10 10 stretch
kind VBar
  string KindMin Up
  string KindMax Down
  string KindSpace Space
  string KindTrack Thumb
  int Vertical 1
  int MinButtonSize 10
  int MaxButtonSize 10
kind HBar
  string KindMin Up
  string KindMax Down
  string KindSpace Space
  string KindTrack Thumb
  int MinButtonSize 10
  int MaxButtonSize 10
form Panels
  point Size 240 268
  int StartPosition 3
  control panel
    point Position 10 10
    point Size 100 100
    string FormTemplate Inside
  control bare
    point Position 120 10
    point Size 100 100
    picture Background green 0 0 0 0 4 4 4 4 stretch
  control pages
    point Position 10 10
    point Size 200 200
    string FormTemplate Book
  control aboutpages
    point Position 10 10
    point Size 200 200
    string FormTemplate AboutBook
  control plist
    point Position 10 10
    point Size 200 200
    string FormTemplate ListBook
  control vbar
    point Position 10 10
    point Size 20 150
    string KindMin Up
    string KindMax Down
    string KindSpace Space
    string KindTrack Thumb
    int Vertical 1
    int MinButtonSize 10
    int MaxButtonSize 10
    int Max 100
    int Page 10
  control hbar
    point Position 40 10
    point Size 150 20
    string KindMin Up
    string KindMax Down
    string KindSpace Space
    string KindTrack Thumb
    int MinButtonSize 10
    int MaxButtonSize 10
    int Max 100
    int Page 10
  control flat
    point Position 40 40
    point Size 0 20
    string KindMin Up
    string KindMax Down
    string KindSpace Space
    string KindTrack Thumb
  control wildbar
    point Position 10 10
    point Size 20 150
    string KindMin Up
    string KindMax Down
    string KindSpace Space
    string KindTrack Thumb
    int Vertical 1
    int MinButtonSize -50
    int MaxButtonSize 2000000000
    int Min -2147483648
    int Max 2147483647
    int Page -7
  control wildview
    point Position 10 10
    point Size 100 100
    string FormTemplate ViewInside
    string KindScroll VBar
    string KindHScroll HBar
    int ScrollWidth -2000000000
    point ScrollBorderMin 32767 -32768
    point BorderMin -32768 32767
  control view
    point Position 10 10
    point Size 100 100
    string KindScroll VBar
    string KindHScroll HBar
    string FormTemplate ViewInside
    int ScrollWidth 10
    point ScrollBorderMin 1 1
    point BorderMin 2 2
form Inside
  point Size 100 100
  picture Background grey 0 0 0 0 4 4 4 4 stretch
  control probe
    point Position 10 10
    point Size 20 20
form Book
  point Size 200 200
  control page1
    string Text One
    point Size 200 200
  control page2
    string Text Two
    point Size 200 200
  control page3
    string Text Three
    point Size 200 200
form ListBook
  point Size 200 200
  control btnList
    point Position 170 0
    point Size 30 20
  control page1
    string Text One
  control page2
    string Text Two
  control page3
    string Text Three
form ViewInside
  point Size 100 100
  control client
form AboutBook
  point Size 200 200
  control about
    string Text About
    string FormTemplate AboutInside
    point Size 200 200
form AboutInside
  point Size 200 200
  control frmProduct
    point Position 10 10
    point Size 180 30
  control frmLOGO
    point Position 10 50
    point Size 50 50
  control btnLOGO
    point Position 10 50
    point Size 50 50
  control btnZirk
    point Position 10 120
    point Size 100 30
)";

class PanelTest : public FormsTest {
  protected:
    void SetUp() override {
        // The pictures must exist before the skin is loaded, since its sections refer to them by
        // name.
        write_colour_pictures();
        write_solid(L"knob", 10, 10, 0xFFFFFFFF);
        load_skin(panels_skin);
        form = open_form(L"Panels", &listener);
    }
    void TearDown() override {
        ui->run([&] {
            // Probes may sit in the container of a panel that controls owns, so they go first. The
            // form goes last because the others were built on it.
            probes.clear();
            pages.clear();
            controls.clear();
            form.reset();
        });
    }
    // Builds a control from the skin section named by id and hands back a reference that stays
    // valid until controls is cleared. Growing the vector moves the owning pointers, not the
    // controls. T must derive from Control and take a container, an id and a scope.
    template <class T> T& make(const std::wstring& id) {
        T* made = nullptr;
        ui->run([&] {
            auto control = std::make_unique<T>(form.get(), id, SCOPE_SECTION);
            // Taken before the move below, which leaves the local pointer empty.
            made = control.get();
            controls.push_back(std::move(control));
        });
        return *made;
    }
    // Appends to pages in the order of the calls, and shown() reports in that same order.
    ControlPage& add_page(ControlPages& owner, const std::wstring& id) {
        ui->run([&] { pages.push_back(std::make_unique<ControlPage>(&owner, id, SCOPE_SECTION)); });
        return *pages.back();
    }
    // Which pages are visible, as "1" or "0" each.
    std::string shown() const {
        // The string has one character for each page still in the vector: "010" means the second
        // of three is visible, and erasing a page shortens it.
        std::string out;
        for (const auto& page : pages)
            out += page->own_visible() ? '1' : '0';
        return out;
    }
    COLORREF pixel(int x, int y) { return driver.screen().at(x, y + kTop); }

    // Declared before the form, which holds a pointer to it, so that it is destroyed after the
    // form.
    Listener listener;
    std::unique_ptr<Form> form;
    std::vector<std::unique_ptr<Probe>> probes;
    std::vector<std::unique_ptr<ControlPage>> pages;
    std::vector<std::unique_ptr<Control>> controls;
};

// A listener that counts scroll reports.
class ScrollCounter : public Listener {
  public:
    void on_scroll(Control*, int32_t) override { ++scrolls; }
    // Only goes up, so a test compares it with an earlier reading instead of expecting a fixed
    // total.
    int scrolls = 0;
};

TEST_F(PanelTest, APanelFillsFromItsTemplateAndTakesTapsOnlyWhereItShows) {
    ControlPanel& panel = make<ControlPanel>(L"panel");
    ui->run(
        [&] { probes.push_back(std::make_unique<Probe>(panel.get_panel_container(), L"probe")); });
    // The panel stands at 10,10 and the template puts the probe at 10,10 within it, which adds up
    // to 20,20.
    EXPECT_EQ(probes[0]->position(), (Point{20, 20})) << "laid out inside the panel";
    EXPECT_EQ(pixel(50, 50), RGB(128, 128, 128)) << "the template's background";
    driver.tap(25, 25 + kTop);
    ASSERT_EQ(probes[0]->events.size(), 2u);
    // The probe is told the point in the form's coordinates. Relative to its own corner it would
    // be 5,5.
    EXPECT_EQ(probes[0]->events[0], "pen_down 25,25 0");
    // A panel without a background is hit only on its inner controls.
    ControlPanel& bare = make<ControlPanel>(L"bare");
    EXPECT_TRUE(bare.hit_test({150, 50})) << "hit where its background is opaque";
    EXPECT_TRUE(panel.hit_test({50, 50}));
    ui->run([&] {
        // Neither this section nor its template has a background, and its one inner control is not
        // created, so there is nothing to hit.
        auto* empty = new ControlPanel(form.get(), L"view", SCOPE_SECTION);
        EXPECT_FALSE(empty->hit_test({50, 50}));
        // This panel was never put in controls, so it is freed here, before the form.
        delete empty;
    });
}

TEST_F(PanelTest, PagesShowTheFirstAddedAndSwitchByCodeAndKeys) {
    ControlPages& book = make<ControlPages>(L"pages");
    add_page(book, L"page1");
    add_page(book, L"page2");
    add_page(book, L"page3");
    // The first page shows itself when it joins an empty set; the ones added after it must not
    // take its place.
    EXPECT_EQ(shown(), "100") << "later pages stay hidden";
    EXPECT_EQ(pages[0]->get_caption(), L"One");
    struct Step {
        BYTE key;
        const char* after;
    };
    // Left on the first page and Right on the last are handled and change nothing.
    for (Step s : {Step{VK_LEFT, "100"}, Step{VK_RIGHT, "010"}, Step{VK_RIGHT, "001"},
                   Step{VK_RIGHT, "001"}, Step{VK_LEFT, "010"}}) {
        driver.press_key(s.key);
        EXPECT_EQ(shown(), s.after) << int(s.key);
    }
    bool handled = false;
    // Calls the page directly to see the return value, which a key press through the driver does
    // not show. True means that the page used the key.
    ui->run([&] { handled = pages[1]->on_key_down(KEY_LEFT); });
    EXPECT_TRUE(handled);
    EXPECT_EQ(shown(), "100");
    ui->run([&] { handled = pages[0]->on_key_down(KEY_UP); });
    // Up does not switch pages, so it is reported as unused.
    EXPECT_FALSE(handled);
    ui->run([&] { book.next_page(); });
    EXPECT_EQ(shown(), "010");
    ui->run([&] { book.previous_page(); });
    EXPECT_EQ(shown(), "100");
}

TEST_F(PanelTest, RemovingTheVisiblePageShowsTheLastAndPagesMayOutliveTheirSet) {
    ControlPages& book = make<ControlPages>(L"pages");
    add_page(book, L"page1");
    add_page(book, L"page2");
    add_page(book, L"page3");
    ui->run([&] { pages.erase(pages.begin()); });
    // The vector now holds the second and third pages, and the visible one is the last, not the
    // neighbour of the removed page.
    EXPECT_EQ(shown(), "01");
    // Without a visible page, previous shows the last one.
    ui->run([&] { pages[1]->set_visible(false); });
    ui->run([&] { book.previous_page(); });
    EXPECT_EQ(shown(), "01");
    // The last page is already showing, so this neither wraps round to the first nor hides
    // anything.
    ui->run([&] { book.next_page(); });
    EXPECT_EQ(shown(), "01") << "nothing after the last page";
    // The set goes first; its pages are destroyed afterwards without touching it.
    ui->run([&] { controls.clear(); });
    ui->run([&] { pages.clear(); });
}

TEST_F(PanelTest, AnAboutPageShowsTheAboutContentAndOpensTheMakersLink) {
    ControlPages& book = make<ControlPages>(L"aboutpages");
    std::unique_ptr<AboutPage> about;
    ui->run(
        [&] { about = std::make_unique<AboutPage>(&book, L"about", SCOPE_SECTION, L"Zirk 1.0"); });
    EXPECT_EQ(about->content().product().text(), L"Zirk 1.0");
    EXPECT_FALSE(about->content().logo().is_visible()) << "no logo pictures";
    // Empties the record so that the single launch counted below must come from this tap.
    handheld::shell::clear_launches();
    // The button's template position 10,120 plus the page set's 10,10 puts it at 20,130 with a
    // size of 100 by 30, so 40,145 falls inside.
    driver.tap(40, 145 + kTop);
    ASSERT_EQ(handheld::shell::launches().size(), 1u);
    EXPECT_EQ(handheld::shell::launches()[0].file, L"iexplore.exe");
    EXPECT_EQ(listener.clicks, std::vector<std::wstring>{L"btnZirk"}) << "the click goes on";
    // The page is a local that TearDown does not know, so it is released here, on the same path as
    // the other controls and before the form.
    ui->run([&] { about.reset(); });
}

TEST_F(PanelTest, ThePageListOffersItsPagesByCaptionAndShowsTheChosen) {
    ControlPagesList& book = make<ControlPagesList>(L"plist");
    add_page(book, L"page1");
    add_page(book, L"page2");
    add_page(book, L"page3");
    // The page sections of this template give no size, so the 200 by 200 comes from the list.
    EXPECT_EQ(pages[2]->size(), (Point{200, 200})) << "every page gets the whole area";
    std::vector<std::wstring> offered;
    handheld::responders::add(L"popup_menu", [&](const handheld::responders::Prompt& prompt) {
        offered = prompt.choices;
        // The answer is a position counted from 0, so 2 picks the third page.
        return std::optional<int>(2);
    });
    // The list button is at 170,0 in the template and so at 180,10 on the form, 30 by 20, which
    // puts 195,15 inside it.
    driver.tap(195, 15 + kTop);
    EXPECT_EQ(offered, (std::vector<std::wstring>{L"One", L"Two", L"Three"}));
    EXPECT_EQ(shown(), "001");
    driver.respond(L"popup_menu", handheld::menus::dismiss());
    driver.advance(2000);
    driver.tap(195, 15 + kTop);
    // Dismissing the popup must leave the page chosen before, not go back to the first.
    EXPECT_EQ(shown(), "001");
    EXPECT_TRUE(listener.clicks.empty()) << "the list button's click stays in the list";
}

TEST_F(PanelTest, TheBarClampsPageAndPositionAndReportsEachChangeOnce) {
    ScrollCounter counter;
    // The old form is destroyed in a step of its own. A plain assignment would build the new form
    // while the old one still existed.
    ui->run([&] { form.reset(); });
    ui->run([&] { form = std::make_unique<Form>(nullptr, skin.get(), L"Panels", &counter); });
    ControlScrollBar& bar = make<ControlScrollBar>(L"vbar");
    EXPECT_EQ(bar.get_page(), 10);
    struct Case {
        int32_t page;
        int32_t set;
        int32_t stored_page;
        int32_t position;
    };
    // The range is 0 to 100 and the largest position is the maximum less the page. A page of 150
    // is cut to 100, which leaves only position 0, so 50 becomes 0. With a page of 10 the limit is
    // 90, so 500 becomes 90 and -5 becomes 0.
    for (Case c : {Case{150, 50, 100, 0}, Case{10, -5, 10, 0}, Case{10, 500, 10, 90},
                   Case{10, 45, 10, 45}}) {
        ui->run([&] {
            // The page goes first, since the limit on the position depends on it.
            bar.set_page(c.page);
            bar.set_position(c.set, false);
        });
        EXPECT_EQ(bar.get_page(), c.stored_page) << c.page << " " << c.set;
        EXPECT_EQ(bar.position_value(), c.position) << c.page << " " << c.set;
    }
    // The loop above has already raised reports, so only the difference from here on is compared.
    int before = counter.scrolls;
    ui->run([&] { bar.set_position(45, false); });
    EXPECT_EQ(counter.scrolls, before) << "the same position raises nothing";
    ui->run([&] { bar.set_position(46, false); });
    EXPECT_EQ(counter.scrolls, before + 1);
    // A range ending before it starts becomes empty.
    ui->run([&] { bar.set_range(20, 10); });
    // The end is raised to the start, giving 20 to 20. The position drops from 46 to 20, and the
    // page becomes 0 because the range has no length.
    EXPECT_EQ(bar.max(), 20);
    EXPECT_EQ(bar.position_value(), 20);
    EXPECT_EQ(bar.get_page(), 0);
    ui->run([&] { bar.set_line(-3); });
    // A negative line size is stored as 0, so a line step cannot run backwards.
    EXPECT_EQ(bar.get_line(), 0);
    ui->run([&] { controls.clear(); });
}

TEST_F(PanelTest, PartsAreLaidOutAlongTheBarInBothDirections) {
    ControlScrollBar& v = make<ControlScrollBar>(L"vbar");
    ControlScrollBar& h = make<ControlScrollBar>(L"hbar");
    struct Rect {
        Point position, size;
    };
    auto rect = [](Control& c) { return Rect{c.position(), c.size()}; };
    // Exchanges x and y, so that numbers written for the vertical bar also serve the horizontal
    // one.
    auto swap = [](Point p) { return Point{p.y, p.x}; };
    struct Case {
        int32_t min, max, position;
        // Along the vertical bar at (10, 10), 20 by 150: y and height of each part.
        int32_t before_y, before_h, thumb_y, thumb_h, after_y, after_h;
    };
    // Between the two 10-pixel buttons lie 130 pixels, from 20 to 150, and the three inner heights
    // add up to that in each case. At position 45 the thumb starts at 20 + 45 * 120 / 100 = 74 and
    // ends at 96, leaving 54 on either side. With the empty range 5..5 there is nothing to scroll,
    // so the thumb fills the whole 130.
    for (Case c :
         {Case{0, 100, 0, 20, 0, 20, 22, 42, 108}, Case{0, 100, 90, 20, 108, 128, 22, 150, 0},
          Case{0, 100, 45, 20, 54, 74, 22, 96, 54}, Case{5, 5, 5, 20, 0, 20, 130, 150, 0}}) {
        ui->run([&] {
            for (ControlScrollBar* bar : {&v, &h}) {
                bar->set_range(c.min, c.max);
                bar->set_position(c.position, false);
            }
        });
        SCOPED_TRACE(testing::Message() << c.min << ".." << c.max << " at " << c.position);
        EXPECT_EQ(rect(v.line_back()).position, (Point{10, 10}));
        EXPECT_EQ(rect(v.line_back()).size, (Point{20, 10}));
        EXPECT_EQ(rect(v.line_forward()).position, (Point{10, 150}));
        EXPECT_EQ(rect(v.space_before()).position, (Point{10, c.before_y}));
        EXPECT_EQ(rect(v.space_before()).size, (Point{20, c.before_h}));
        EXPECT_EQ(rect(v.thumb()).position, (Point{10, c.thumb_y}));
        EXPECT_EQ(rect(v.thumb()).size, (Point{20, c.thumb_h}));
        EXPECT_EQ(rect(v.space_after()).position, (Point{10, c.after_y}));
        EXPECT_EQ(rect(v.space_after()).size, (Point{20, c.after_h}));
        // The horizontal bar at (40, 10), 150 by 20: the same, across, 30 further right.
        EXPECT_EQ(rect(h.thumb()).position, swap(Point{10, c.thumb_y + 30}));
        EXPECT_EQ(rect(h.thumb()).size, swap(Point{20, c.thumb_h}));
        EXPECT_EQ(rect(h.space_after()).position, swap(Point{10, c.after_y + 30}));
        // The far button ends with the bar: 40 + 150 - 10 = 180.
        EXPECT_EQ(rect(h.line_forward()).position, (Point{180, 10}));
    }
    // A bar with no length puts its parts in the corner.
    ControlScrollBar& flat = make<ControlScrollBar>(L"flat");
    // The corner is that of the form, 0,0, and not the bar's own position 40,40.
    EXPECT_EQ(flat.thumb().position(), (Point{0, 0}));
    EXPECT_EQ(flat.space_before().size(), (Point{0, 0}));
}

TEST_F(PanelTest, AHeldLineButtonStepsAtOnceThenAfterSixTenthsThenEveryTenth) {
    ControlScrollBar& bar = make<ControlScrollBar>(L"vbar");
    struct Case {
        DWORD held_ms;
        int32_t steps;
    };
    // The first step comes at once, the second at 600 ms and then one each 100 ms. Held for 1050
    // ms, the button steps at 0, 600, 700, 800, 900 and 1000, which makes 6.
    for (Case c : {Case{50, 1}, Case{550, 1}, Case{650, 2}, Case{750, 3}, Case{1050, 6}}) {
        ui->run([&] { bar.set_position(0, false); });
        driver.hold_stylus(15, 155 + kTop, c.held_ms);
        // Time runs on after the stylus is lifted, so a repeat that failed to stop would show as
        // extra steps.
        driver.advance(1000);
        EXPECT_EQ(bar.position_value(), c.steps) << c.held_ms << " ms";
    }
    // The space after the thumb pages forward; the thumb itself does nothing.
    ui->run([&] { bar.set_position(0, false); });
    // At position 0 the thumb ends at 42, so 100 lies in the space after it, and one tap moves by
    // the page of 10.
    driver.tap(15, 100 + kTop);
    EXPECT_EQ(bar.position_value(), 10);
    driver.advance(1000);
    EXPECT_TRUE(listener.clicks.empty()) << "parts raise no clicks";
}

TEST_F(PanelTest, TheThumbFollowsTheStylus) {
    ControlScrollBar& bar = make<ControlScrollBar>(L"vbar");
    // The thumb at 20..42; the free length 120 maps to 0..100.
    driver.stylus_down(15, 25 + kTop);
    driver.stylus_move(15, 85 + kTop); // top-left 80: (80 - 10 - 10) / 120 = 0.5
    EXPECT_EQ(bar.position_value(), 50);
    driver.stylus_move(15, 400 + kTop);
    EXPECT_EQ(bar.position_value(), 90) << "clamped to max - page";
    driver.stylus_move(15, 30 + kTop); // top-left 25: 5 / 120 of the range
    // 5 / 120 of 100 is 4.17, which becomes 4. The overshoot of the move before leaves no trace,
    // because the position follows from where the stylus is now.
    EXPECT_EQ(bar.position_value(), 4);
    driver.stylus_move(15, kTop);
    // The thumb's top would be at -5, above the track, so the position stops at the minimum.
    EXPECT_EQ(bar.position_value(), 0);
    driver.stylus_up(15, 0 + kTop);
}

// A scroll view whose one client shows content of a given size.
class TestView : public ControlScrollView {
  public:
    // The base is built first, so its panel container exists when the client is placed in it. On
    // destruction the client goes before the base and its container.
    TestView(Container* container, const std::wstring& id, SkinScope scope)
        : ControlScrollView(container, id, scope),
          client(get_panel_container(), L"client", SCOPE_SECTION) {}
    // Lays out the client for the given content within the view's present rectangle, and only then
    // the bars. A test calls it again for each new content size.
    void show(Point content) {
        layout_client(client, content, position(), size());
        layout_bars();
    }
    Probe client;
};

TEST_F(PanelTest, TheScrollViewShowsTheBarsTheContentNeeds) {
    TestView& view = make<TestView>(L"view");
    struct Case {
        Point content;
        bool vertical, horizontal;
        Point client_size;
    };
    // The view is 100 by 100; a bar takes 10 and a border of 1 each side, the client 2 each side.
    for (Case c : {Case{{50, 50}, false, false, {96, 96}}, Case{{50, 200}, true, false, {84, 96}},
                   Case{{200, 50}, false, true, {96, 84}}, Case{{95, 95}, false, false, {96, 96}},
                   Case{{95, 101}, true, true, {84, 84}}, Case{{101, 95}, true, true, {84, 84}}}) {
        ui->run([&] { view.show(c.content); });
        SCOPED_TRACE(testing::Message() << c.content.x << "x" << c.content.y);
        EXPECT_EQ(view.vertical_bar().own_visible(), c.vertical);
        EXPECT_EQ(view.horizontal_bar().own_visible(), c.horizontal);
        EXPECT_EQ(view.client.size(), c.client_size);
        // The view's corner 10,10 plus the client's border of 2, whichever bars show.
        EXPECT_EQ(view.client.position(), (Point{12, 12}));
    }
    // These checks use the last case, where both bars show. The vertical bar starts at 10 + 100 -
    // 10 - 1 = 99, and its length is 100 - 2 - 12 = 86, so that it ends before the horizontal one
    // begins.
    EXPECT_EQ(view.vertical_bar().position(), (Point{99, 11}));
    EXPECT_EQ(view.vertical_bar().size(), (Point{10, 86}));
    EXPECT_EQ(view.horizontal_bar().position(), (Point{11, 99}));
    EXPECT_EQ(view.horizontal_bar().size(), (Point{86, 10}));
}

TEST_F(PanelTest, HostileBarSizesAndRangesPaintAndTakeTapsWithoutHarm) {
    ControlScrollBar& bar = make<ControlScrollBar>(L"wildbar");
    // The skin asks for a page of -7, which is raised to 0.
    EXPECT_EQ(bar.get_page(), 0);
    // The taps and the drag below have no expectation of their own; they pass if the bar handles
    // them and the run goes on. The range spans the whole of int32_t, so its length does not fit
    // in that type.
    driver.tap(15, 20 + kTop);
    driver.advance(2000);
    driver.stylus_down(15, 100 + kTop);
    driver.stylus_move(15, 140 + kTop);
    driver.stylus_up(15, 140 + kTop);
    ui->run([&] {
        // With the largest line size, adding a step to a position above 0 would pass the end of
        // int32_t, so stepping must stop at the limits.
        bar.set_line(2147483647);
        bar.step(&bar.line_forward());
        bar.step(&bar.line_back());
        bar.set_page(2147483647);
    });
    // Worked out in 64 bits, so that the check's own subtraction cannot overflow.
    EXPECT_LE(int64_t{bar.position_value()}, int64_t{bar.max()} - bar.get_page());
    TestView& view = make<TestView>(L"wildview");
    ui->run([&] {
        // The largest content size and then a negative one, against borders and a bar width that
        // are extreme themselves.
        view.show({2147483647, 2147483647});
        view.show({-5, -5});
    });
    driver.tap(50, 50 + kTop);
}

} // namespace
} // namespace forms_test
