// The tab control: tab widths from the captions, stretched widths, scroll buttons when the tabs
// do not fit, the strip's place, and the strip following the visible page.
#include <memory>

#include "toolkit/forms/controls/tabs.h"
#include "toolkit/forms/form/form.h"
#include "toolkit/forms/tests/forms_harness.h"
#include "toolkit/forms/tests/probe.h"
#include "toolkit/forms/window/form_window.h"

namespace forms_test {
namespace {

// Added to a form's y to get the screen's y for taps; positions read from the controls are without
// it.
constexpr int kTop = 26;

// The controls come in pairs that differ in one thing: narrow is tabs with a width of 120 instead
// of 200, and lower is bottom with its Orientation word in small letters. The pages take their
// captions from the TabPages form named by FormTemplate.
constexpr const char* tabs_skin = R"(
skin Test
size 240 320
kind Part
kind Bar
  string KindMin Part
  string KindMax Part
  string KindSpace Part
  string KindTrack Part
kind Strip
  string KindScroll Bar
  string KindHScroll Bar
  font ItemNormal "10 0 0 0 DejaVu Sans"
  font ItemSelection "10 1 0 0 DejaVu Sans"
kind Left
  picture Normal red 0 0 0 0 4 4 4 4 stretch
kind Right
  picture Normal blue 0 0 0 0 4 4 4 4 stretch
form Tabs
  point Size 240 268
  int StartPosition 3
  control tabs
    point Position 10 10
    point Size 200 150
    string FormTemplate TabPages
    string KindGrid Strip
    string KindMin Left
    string KindMax Right
    int HeaderHeight 20
    int ButtonWidth 16
    int TextBorder 5
  control narrow
    point Position 10 10
    point Size 120 150
    string FormTemplate TabPages
    string KindGrid Strip
    string KindMin Left
    string KindMax Right
    int HeaderHeight 20
    int ButtonWidth 16
    int TextBorder 5
  control bottom
    point Position 10 10
    point Size 200 150
    string FormTemplate TabPages
    string KindGrid Strip
    string KindMin Left
    string KindMax Right
    int HeaderHeight 20
    string Orientation BOTTOM
  control lower
    point Position 10 10
    point Size 200 150
    string FormTemplate TabPages
    string KindGrid Strip
    string KindMin Left
    string KindMax Right
    int HeaderHeight 20
    string Orientation bottom
form TabPages
  point Size 200 150
  control page1
    string Text "Two"
  control page2
    string Text "Menu"
  control page3
    string Text "Tab 10"
)";

class TabsTest : public FormsTest {
  protected:
    void SetUp() override {
        write_solid(L"red", 4, 4, 0xFFFF0000);
        write_solid(L"blue", 4, 4, 0xFF0000FF);
        load_skin(tabs_skin);
        form = open_form(L"Tabs", &listener);
    }
    // Goes from the inside out: pages were built on the tab control and the tab control on the
    // form, so each is destroyed before its container.
    void TearDown() override {
        ui->run([&] {
            pages.clear();
            tabs.reset();
            form.reset();
        });
    }
    // Builds the tab control anew with its three pages, whose order of creation is the order of
    // the tabs. Stretching is set before any page is added. The reference and the pages of an
    // earlier call are gone afterwards.
    ControlTabs& make(const wchar_t* id, bool stretch = false) {
        ui->run([&] {
            pages.clear();
            tabs.reset();
            tabs = std::make_unique<ControlTabs>(form.get(), id, SCOPE_SECTION);
            if (stretch)
                tabs->set_stretch();
            for (const wchar_t* page : {L"page1", L"page2", L"page3"})
                pages.push_back(std::make_unique<ControlPage>(tabs.get(), page, SCOPE_SECTION));
        });
        return *tabs;
    }
    // The captions' widest extents in the strip's fonts.
    std::vector<int32_t> caption_widths(ControlTabs& t) {
        std::vector<int32_t> out;
        for (const auto& page : pages) {
            // All four looks are measured, selected or not and hovered or not, because the skin
            // gives selected items another font and a tab must hold its caption in each of them.
            int32_t widest = 0;
            for (bool s : {false, true})
                for (bool h : {false, true})
                    widest = std::max(
                        widest, t.header().look(s, h).font.text_extent(page->get_caption()).x);
            out.push_back(widest);
        }
        return out;
    }
    // One digit for each page that still exists, in tab order, with 1 for a visible one: "010"
    // means the second of three.
    std::string shown() const {
        std::string out;
        for (const auto& page : pages)
            out += page->own_visible() ? '1' : '0';
        return out;
    }

    Listener listener;
    std::unique_ptr<Form> form;
    std::unique_ptr<ControlTabs> tabs;
    std::vector<std::unique_ptr<ControlPage>> pages;
};

TEST_F(TabsTest, TabsAreAsWideAsTheirCaptionsOrStretchedToTheControl) {
    ControlTabs& plain = make(L"tabs");
    // An assertion, because the pixel numbers that follow hold only for captions of these widths.
    ASSERT_EQ(caption_widths(plain), (std::vector<int32_t>{30, 40, 50})) << "the test's font";
    // Each tab is its caption plus a TextBorder of 5 on both sides: 30 + 10 = 40.
    EXPECT_EQ(plain.header().tab_widths(), (std::vector<int32_t>{40, 50, 60}));
    EXPECT_EQ(plain.scroll_left().size().x, 0) << "no buttons when the tabs fit";
    EXPECT_EQ(plain.header().size(), (Point{200, 20}));
    ControlTabs& stretched = make(L"tabs", true);
    // The tabs need 150 of 200 pixels. The 50 left over are shared out as 17, 16 and 17, so the
    // last edge falls exactly on 200.
    EXPECT_EQ(stretched.header().tab_widths(), (std::vector<int32_t>{57, 66, 77}));
    EXPECT_EQ(stretched.header().column_edges(), (std::vector<int32_t>{0, 57, 123, 200}));
    // Narrower than the tabs: stretching narrows them by the same rule, never below 0.
    ControlTabs& squeezed = make(L"narrow", true);
    // Here 120 - 150 = -30, so each tab gives up 10 pixels.
    EXPECT_EQ(squeezed.header().tab_widths(), (std::vector<int32_t>{30, 40, 50}));
    // Forces the lower limit: the tab without a caption has only its borders, 10 pixels, while an
    // equal share of 12 - 120 = -108 would take 36 from it.
    ui->run([&] {
        pages[0]->set_caption(L"");
        squeezed.set_rect({10, 10}, {12, 150});
    });
    for (int32_t width : squeezed.header().tab_widths())
        EXPECT_GE(width, 0);
}

TEST_F(TabsTest, TabsWiderThanTheControlGetScrollButtonsThatMoveHalfTheStrip) {
    ControlTabs& t = make(L"narrow");
    // Two buttons of 16 leave the strip 120 - 32 = 88 pixels, so they start at 10 + 88 = 98 and 98
    // + 16 = 114.
    EXPECT_EQ(t.scroll_left().position(), (Point{98, 10}));
    EXPECT_EQ(t.scroll_left().size(), (Point{16, 20}));
    EXPECT_EQ(t.scroll_right().position(), (Point{114, 10}));
    EXPECT_EQ(t.header().size(), (Point{88, 20}));
    // A tap at 120 hits the right button and one at 105 the left. Each moves half of 88: 0 to 44,
    // then 88 held at 62, back to 18, then -26 held at 0.
    struct Step {
        int x;
        int32_t scroll;
    };
    // The strip scrolls over 150 pixels of tabs, 88 at a time: at most 62.
    for (Step s : {Step{120, 44}, Step{120, 62}, Step{105, 18}, Step{105, 0}}) {
        driver.tap(s.x, 20 + kTop);
        driver.advance(2000);
        EXPECT_EQ(t.header().scroll_x(), s.scroll) << s.x;
    }
    EXPECT_TRUE(listener.clicks.empty()) << "the scroll buttons' clicks stay in the control";
}

TEST_F(TabsTest, OnlyTheExactWordBottomPutsTheStripBelowThePages) {
    struct Case {
        const wchar_t* id;
        // At the bottom the strip starts at 10 + 150 - 20 = 140 and the pages keep the top.
        // Otherwise the strip is at 10 and the pages start below it at 30. The pages are 130 high
        // either way.
        int32_t strip_y;
        Point page_position;
    };
    for (Case c : {Case{L"bottom", 140, {10, 10}}, Case{L"lower", 10, {10, 30}},
                   Case{L"tabs", 10, {10, 30}}}) {
        ControlTabs& t = make(c.id);
        EXPECT_EQ(t.header().position().y, c.strip_y);
        EXPECT_EQ(pages[0]->position(), c.page_position);
        EXPECT_EQ(pages[0]->size(), (Point{200, 130}));
    }
}

TEST_F(TabsTest, TappingATabShowsAndFocusesItsPageAndTheStripFollowsThePages) {
    ControlTabs& t = make(L"tabs");
    EXPECT_EQ(t.header().selected_column(), 0);
    // The strip starts at x 10, so 75 is 65 within it, inside the second tab, which runs from 40
    // to 90.
    driver.tap(75, 20 + kTop);
    driver.advance(2000);
    EXPECT_EQ(shown(), "010");
    EXPECT_EQ(t.header().selected_column(), 1);
    EXPECT_TRUE(pages[1]->is_focused());
    ASSERT_EQ(listener.item_clicks.size(), 1u) << "the click is passed on";
    EXPECT_TRUE(listener.selection_changes.empty()) << "the strip raises no selection event";
    // Page keys move the tab too.
    driver.press_key(VK_RIGHT);
    EXPECT_EQ(shown(), "001");
    EXPECT_EQ(t.header().selected_column(), 2);
    // Removing the visible page shows the last one and selects its tab; removing a hidden one
    // keeps the strip in step.
    driver.press_key(VK_LEFT);
    // The left key has brought the second page back into view, so this destroys the visible page.
    // The widths below are those of the two captions left, "Two" and "Tab 10".
    ui->run([&] { pages.erase(pages.begin() + 1); });
    EXPECT_EQ(shown(), "01");
    EXPECT_EQ(t.header().selected_column(), 1);
    EXPECT_EQ(t.header().tab_widths(), (std::vector<int32_t>{40, 60}));
    // The page destroyed now is hidden and stands before the visible one, so the selected index
    // must drop from 1 to 0 although the same page stays in view.
    ui->run([&] { pages.erase(pages.begin()); });
    EXPECT_EQ(t.header().selected_column(), 0);
    EXPECT_EQ(t.header().column_edges(), (std::vector<int32_t>{0, 60}));
    // Lets work that is still queued run before TearDown destroys the controls.
    driver.run_until_idle();
}

} // namespace
} // namespace forms_test
