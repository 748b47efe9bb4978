/*
 * Checks the skin reader, Properties, against skins compiled from text while the test runs, so the
 * compiler and the reader are tested as a pair. The fixture turns a description into skin bytes,
 * writes them with a tiny bitmap for each named picture to a temporary device, and opens the
 * result by its device path. The tests then cover typed getters, dictionary translation, lookup
 * cost, scaling, the choice of form variants, skins inside zip archives and header queries. The
 * last test runs the separate skin tool in place of the in-process compiler.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/kernel/registry.h"
#include "platform/testing/temp_device.h"
#include "toolkit/base/skin/properties.h"
#include "toolkit/base/tests/test_support.h"

namespace {

using handheld::testing::TempDevice;
using toolkit_test::bytes_text;
using toolkit_test::run;
using toolkit_test::shell_quoted;
using toolkit_test::skin_from_text;

// The picture back is declared ahead of all forms, so it takes index 0 although Frame, which names
// another picture, comes before Fill. Negative numbers and 65535 are here to show how each kind is
// stored.
constexpr const char* every_kind = R"(
skin "Dialogs"
size 240 320
declare-picture back
form About
  point Size 240 268
  int Count -5
  point Offset -3 5
  string Title IDS_ABOUT
  string Plain "No such key"
  color Back 10 20 30
  picture Frame frame 1 2 3 4 65535 6 7 8 stretch
  picture Fill back 0 0 0 0 0 0 0 0
  font Heading "14 1 0 0 Tahoma"
  child ok Button
  child cancel Button
  control ok
    int Id 1
    string Text IDS_OK
  control cancel
    int Id 2
kind Button
  font Font "12 0 0 0 Tahoma"
  color Text 0 0 255
)";

class SkinFile : public testing::Test {
  protected:
    // Each call rewrites the same device path, so a second load in one test replaces the first
    // file. The default screen equals the 240 by 320 skin size, which gives scale 1, and the
    // default work area is exactly as large as the form About.
    std::unique_ptr<Properties> load(std::string_view text, Point screen = {240, 320},
                                     Point workarea = {240, 268}) {
        device_.write_file(L"\\skins\\test.skin", bytes_text(skin_from_text(text)));
        write_pictures(L"\\skins\\", text);
        return std::make_unique<Properties>(L"\\skins\\test.skin", screen, workarea);
    }
    // Every picture the skin names, as a one-pixel file in the folder.
    void write_pictures(const std::wstring& folder, std::string_view text) {
        for (const std::wstring& name : toolkit_test::skin_picture_names(text)) {
            device_.write_file(folder + name + L".bmp", toolkit_test::one_pixel_bmp());
        }
    }
    // A fixture member is built before the test body and destroyed after it, so the device
    // outlives every Properties object that a test holds.
    TempDevice device_;
};

TEST_F(SkinFile, EveryPropertyKindReadsBackWithDefaultsForMissingOnes) {
    auto skin = load(every_kind);
    ASSERT_TRUE(skin->is_valid());
    EXPECT_EQ(skin->skin_name(), L"Dialogs");
    EXPECT_EQ(skin->scale(), 1);
    EXPECT_EQ(skin->get_form_int(L"About", L"Count", 0), -5);
    EXPECT_EQ(skin->get_form_int(L"About", L"Missing", 42), 42);
    EXPECT_EQ(skin->get_form_point(L"About", L"Offset", {}), (Point{-3, 5}));
    EXPECT_EQ(skin->get_form_text(L"About", L"Title", L""), L"IDS_ABOUT");
    // Red lies in the lowest byte: 10 20 30 becomes 0x0A, 0x14 and 0x1E read from the low end up,
    // hence 0x001E140A.
    EXPECT_EQ(skin->get_form_color(L"About", L"Back", 0), 0x001E140Au);
    EXPECT_EQ(skin->get_int(L"About", L"ok", L"Id", 0), 1);
    EXPECT_EQ(skin->get_int(L"About", L"cancel", L"Id", 0), 2);
    EXPECT_EQ(skin->get_text(L"About", L"ok", L"Text", L"dflt"), L"IDS_OK");
    EXPECT_EQ(skin->get_text(L"About", L"ok", L"None", L"dflt"), L"dflt");
    // Properties of a kind are read with an empty form name.
    EXPECT_EQ(skin->get_color(L"", L"Button", L"Text", 0), 0x00FF0000u);
    EXPECT_EQ(skin->get_int(L"", L"", L"Anything", 9), 9);

    SkinPictureEntry frame;
    ASSERT_TRUE(skin->get_picture_entry(L"About", L"", L"Frame", frame));
    EXPECT_EQ(frame.index, 1u); // "back" was declared first
    EXPECT_TRUE(frame.stretch);
    // The eight numbers pair up as (1,2), (3,4), (65535,6) and (7,8). The third point must keep
    // 65535 and not come back as -1.
    EXPECT_EQ(frame.points[2], (Point{65535, 6}));
    SkinPictureEntry fill;
    ASSERT_TRUE(skin->get_picture_entry(L"About", L"", L"Fill", fill));
    EXPECT_EQ(fill.index, 0u);
    EXPECT_FALSE(fill.stretch);
    EXPECT_EQ(skin->impl().picture_names(), (std::vector<std::wstring>{L"back", L"frame"}));

    std::wstring font;
    ASSERT_TRUE(skin->get_font_descriptor(L"About", L"", L"Heading", font));
    EXPECT_EQ(font, L"14 1 0 0 Tahoma");
    ASSERT_TRUE(skin->get_font_descriptor(L"", L"Button", L"Font", font));
    EXPECT_EQ(font, L"12 0 0 0 Tahoma");

    // An assertion, not an expectation, because the next check takes the child at index 1 and
    // needs two of them.
    ASSERT_EQ(skin->get_auto_child_count(L"About"), 2u);
    EXPECT_EQ(skin->get_auto_child(L"About", 1),
              (std::pair<std::wstring, std::wstring>{L"cancel", L"Button"}));
}

TEST_F(SkinFile, StringsAreTranslatedThroughTheDictionary) {
    auto skin = load(every_kind);
    // A key ends at a space or an equals sign, and just that one character is dropped. The blank
    // after the equals sign therefore stays in the value, as the check for " About it" shows.
    device_.write_file(L"\\lang.txt", "IDS_OK OK\r\nIDS_ABOUT= About it\r\n");
    ASSERT_TRUE(skin->load_dictionary(L"\\lang.txt"));
    EXPECT_EQ(skin->dictionary_path(), L"\\lang.txt");
    EXPECT_EQ(skin->get_text(L"About", L"ok", L"Text", L""), L"OK");
    EXPECT_EQ(skin->get_form_text(L"About", L"Title", L""), L" About it");
    EXPECT_EQ(skin->get_form_text(L"About", L"Plain", L""), L"No such key");
    // The two calls differ on an unknown key: translate gives the fallback passed to it, while
    // translate_text gives the key itself.
    EXPECT_EQ(skin->translate(L"IDS_NONE", L"fallback"), L"fallback");
    EXPECT_EQ(skin->translate_text(L"IDS_NONE"), L"IDS_NONE");
    // A failed load must leave the earlier dictionary in force, so the text below is still
    // translated.
    EXPECT_FALSE(skin->load_dictionary(L"\\missing.txt"));
    EXPECT_EQ(skin->get_text(L"About", L"ok", L"Text", L""), L"OK");
}

TEST_F(SkinFile, LookupsAreCountedAndRepeatedOnesCostOneComparisonEach) {
    auto skin = load(every_kind);
    skin->get_int(L"About", L"ok", L"Id", 0);
    // The first lookup may cost more comparisons, so the cost of the repeated one is taken as a
    // difference. The property counter is checked as a total: two getter calls make 2, so loading
    // the skin must not add to it.
    uint32_t before = skin->impl().compare_counter;
    skin->get_int(L"About", L"ok", L"Id", 0);
    EXPECT_EQ(skin->impl().compare_counter - before, 1u); // the entry search alone
    EXPECT_EQ(skin->impl().property_counter, 2u);
}

// One header and screen with the scale expected from them. The sizes field holds whole header
// lines, possibly several, and an empty devices field means that the header gets no devices line.
struct ScaleCase {
    const char* sizes;
    const char* devices;
    Point screen;
    int32_t scale;
};

TEST_F(SkinFile, ScaleComesFromAnExactSizeOrTheBestFitFromBelow) {
    // The fit is the smaller whole quotient of screen by skin size, and never less than 1. A 250
    // by 250 screen over 100 by 100 gives 2.5, so 2; 470 over 240 is just under 2, so 1. A zero
    // screen or a header without a size also gives 1.
    const ScaleCase cases[] = {
        {"size 240 320", "", {480, 640}, 2},
        {"size 240 320\nsize 320 240", "", {640, 480}, 2},
        {"size 240 320", "", {300, 400}, 1},
        {"size 240 320", "", {720, 960}, 3},
        {"size 100 100", "", {250, 250}, 2},  // best fit from below
        {"size 240 320", "S", {480, 640}, 2}, // the exact test fails; the best fit still says 2
        {"size 240 320", "S", {470, 640}, 1},
        {"size 240 320", "", {0, 0}, 1},
        {"", "", {480, 640}, 1},
    };
    for (const ScaleCase& c : cases) {
        std::string text = std::string("skin s\n") + c.sizes + "\n" +
                           (*c.devices ? std::string("devices ") + c.devices + "\n" : "") +
                           "form F\n  int Seven 7\n  point P -3 5\n";
        auto skin = load(text, c.screen);
        ASSERT_TRUE(skin->is_valid());
        EXPECT_EQ(skin->scale(), c.scale) << c.sizes << " on " << c.screen.x << "x" << c.screen.y;
    }
}

TEST_F(SkinFile, ScaledGettersMultiplyStoredValuesButNotDefaults) {
    auto skin = load("skin s\nsize 80 80\nform F\n  int Seven 7\n  point P -3 5\n"
                     "  picture Pic p 65535 1 2 3 4 5 6 7\n",
                     {240, 240}, {240, 240});
    // 240 divided by 80 is 3, and the expected products below rest on it, so the test stops here
    // if the scale differs.
    ASSERT_EQ(skin->scale(), 3);
    EXPECT_EQ(skin->get_form_scaled_int(L"F", L"Seven", 0), 21);
    // The default comes back as 7, not 21: callers pass defaults already in screen units.
    EXPECT_EQ(skin->get_form_scaled_int(L"F", L"None", 7), 7);
    EXPECT_EQ(skin->get_form_int(L"F", L"Seven", 0), 7);
    EXPECT_EQ(skin->get_form_point(L"F", L"P", {}), (Point{-9, 15}));
    EXPECT_EQ(skin->get_form_point(L"F", L"None", {1, 1}), (Point{1, 1}));
    SkinPictureEntry picture;
    ASSERT_TRUE(skin->get_picture_entry(L"F", L"", L"Pic", picture));
    // The product is 196605, which no longer fits 16 bits, so the scaled points need wider fields
    // than the stored value does.
    EXPECT_EQ(picture.points[0], (Point{65535 * 3, 3}));
}

// Forms named About with a suffix are alternatives for the form About, and Which tells the test
// which one was picked. The skin has no size line, so the scale stays 1 and sizes compare directly
// with the screen.
constexpr const char* variants = R"(
skin v
form About
  point Size 240 268
  int Which 1
form About_L
  point Size 320 188
  int Which 2
form About_S
  point Size 100 100
  string Devices S
  int Which 3
form About_Wide
  point Size 300 300
  int Fullscreen 1
  int Which 4
)";

TEST_F(SkinFile, TheWidestFittingVariantWinsThenTheTallest) {
    // In the second case About_Wide fits as well, since it is measured against the 320 by 320
    // screen, but it loses on width, 300 against 320. In the third, 320 and 300 are both too wide
    // for 240, which leaves About. In the last, About needs 268 rows and the work area has 240.
    struct Case {
        Point screen;
        Point workarea;
        int which;
    } const cases[] = {
        {{320, 240}, {320, 188}, 2}, // only About_L fits
        {{320, 320}, {320, 268}, 2}, // both fit; About_L is wider
        {{240, 320}, {240, 268}, 1},
        {{300, 300}, {240, 240}, 4}, // fullscreen variants fit the screen, not the work area
    };
    for (const Case& c : cases) {
        auto skin = load(variants, c.screen, c.workarea);
        EXPECT_EQ(skin->get_form_int(L"About", L"Which", 0), c.which)
            << c.workarea.x << "x" << c.workarea.y;
    }
    // There is no plain Main form, so a variant must answer. Main_B is wider and would win on
    // size, yet Main_A is expected: the Devices letters rule a form out before sizes are compared.
    auto picky = load(R"(
skin v
form Main_A
  point Size 100 100
  string Devices SP
  int Which 5
form Main_B
  point Size 200 200
  string Devices S
  int Which 6
)");
    EXPECT_EQ(picky->get_form_int(L"Main", L"Which", 0), 5);
}

TEST_F(SkinFile, ASkinInsideAZipIsItsFirstSkinEntry) {
    // The text file goes into the archive first, so the reader has to pass over an entry to find
    // the skin. The upper-case extension shows that the match ignores case.
    device_.write_file(L"\\z\\readme.txt", "not a skin");
    device_.write_file(L"\\z\\dialogs.SKIN", bytes_text(skin_from_text(every_kind)));
    // A long run of one letter shrinks well, so zip really deflates this entry under -9. The skin
    // is then appended with -0, and the archive must still be refused because of the compressed
    // entry ahead of it.
    device_.write_file(L"\\z\\big.txt", std::string(4000, 'q'));
    write_pictures(L"\\z\\", every_kind);
    std::string folder = shell_quoted(device_.host_path(L"\\z").string());
    auto made = run("cd " + folder +
                    " && zip -q -0 stored.zip readme.txt dialogs.SKIN && "
                    "zip -q -9 deflated.zip big.txt && zip -q -0 deflated.zip dialogs.SKIN");
    ASSERT_EQ(made.status, 0) << made.output;
    Properties stored(L"\\z\\stored.zip", {240, 320}, {240, 268});
    EXPECT_TRUE(stored.is_valid());
    EXPECT_EQ(stored.get_form_int(L"About", L"Count", 0), -5);
    EXPECT_EQ(Properties::skin_file_name(L"\\z\\stored.zip"), L"Dialogs");
    Properties deflated(L"\\z\\deflated.zip", {240, 320}, {240, 268});
    EXPECT_FALSE(deflated.is_valid());
}

TEST_F(SkinFile, HeaderQueriesReadOnlyTheHeader) {
    // No forms or pictures are given, as the static queries need just the name, devices and size.
    device_.write_file(L"\\h.skin",
                       bytes_text(skin_from_text("skin Named\ndevices PS\nsize 240 320\n")));
    EXPECT_EQ(Properties::skin_file_name(L"\\h.skin"), L"Named");
    // The name must match and the screen must be an exact multiple: 480 by 640 is twice the size,
    // while 300 by 400 is 1.25 times and fails.
    EXPECT_TRUE(Properties::skin_file_good_for_device(L"\\h.skin", L"Named", {480, 640}));
    EXPECT_FALSE(Properties::skin_file_good_for_device(L"\\h.skin", L"Other", {480, 640}));
    EXPECT_FALSE(Properties::skin_file_good_for_device(L"\\h.skin", L"Named", {300, 400}));
    EXPECT_EQ(Properties::skin_file_name(L"\\none.skin"), L"");
}

// The end-to-end road: the skin tool itself writes the file.
TEST_F(SkinFile, TheSkinToolProgramWritesWhatTheReaderReads) {
    // The tool is built next to this test program.
    std::string tool =
        (std::filesystem::read_symlink("/proc/self/exe").parent_path() / "skin_tool").string();
    device_.write_file(L"\\src.txt", every_kind);
    device_.write_file(L"\\bad.txt", "form A\n  int X notanumber\n");
    // The pictures go to the root folder because the tool's output is opened from there, and load
    // places them beside the skin in the same way.
    write_pictures(L"\\", every_kind);
    auto made =
        run(shell_quoted(tool) + " " + shell_quoted(device_.host_path(L"\\src.txt").string()) +
            " " + shell_quoted(device_.host_path(L"\\tool.skin").string()));
    ASSERT_EQ(made.status, 0) << made.output;
    Properties skin(L"\\tool.skin", {240, 320}, {240, 268});
    EXPECT_EQ(skin.get_int(L"About", L"cancel", L"Id", 0), 2);
    auto refused = run(shell_quoted(tool) + " " +
                       shell_quoted(device_.host_path(L"\\bad.txt").string()) + " /dev/null");
    EXPECT_EQ(refused.status, 1);
    EXPECT_NE(refused.output.find("line 2"), std::string::npos) << refused.output;
}

} // namespace
