// The resource compiler: what it makes is read back by the platform's own readers, and faulty
// sources are refused with the file and line.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/user/dialogs/dialog_template.h"
#include "platform/user/menus/menus.h"
#include "tools/rescomp/compiler.h"
#include "tools/rescomp/lexer.h"

namespace {

namespace fs = std::filesystem;

// Each test gets a temporary folder of its own, writes its source there as test.zrc and runs the
// compiler in process. What comes out is read back from the returned resources, or the text of the
// thrown SourceError is compared. The folder name holds the test's name, so tests of this fixture
// do not write over each other's files, and the folder goes when the test ends.
class Rescomp : public ::testing::Test {
  protected:
    Rescomp() {
        folder =
            fs::temp_directory_path() /
            ("rescomp_test_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
             "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(folder);
    }
    ~Rescomp() override { fs::remove_all(folder); }

    rescomp::Compiled compile(const std::string& source) {
        fs::path file = folder / "test.zrc";
        // The stream is a temporary: it is flushed and closed at the end of this statement, before
        // the compiler opens the file.
        std::ofstream(file) << source;
        rescomp::Compiled out;
        rescomp::compile_source(file, out);
        return out;
    }
    // Only a SourceError is turned into text; any other exception leaves and fails the test. "no
    // error" holds none of the expected messages, so a source that is wrongly accepted fails the
    // search too.
    std::string error_of(const std::string& source) {
        try {
            compile(source);
        } catch (const rescomp::SourceError& e) {
            return e.what();
        }
        return "no error";
    }
    fs::path folder;
};

TEST_F(Rescomp, DialogTemplateReadsBackAsWritten) {
    auto out = compile(R"(
        dialog 129 {
            rect 0 0 139 150
            style WS_POPUP | DS_MODALFRAME
            caption "Choose"
            font 8 "System"
            control STATIC -1 "Please choose your language." 7 7 125 18 WS_VISIBLE
            control COMBOBOX 1000 "" 7 50 125 54 WS_VISIBLE | CBS_DROPDOWN | CBS_SORT | WS_VSCROLL | WS_TABSTOP
            control "SysListView32" 1002 "" 1 2 3 4 exstyle WS_EX_CLIENTEDGE
            control STATIC 1003 201 20 103 41 14 SS_ICON
        })");
    ASSERT_EQ(out.resources.size(), 1u);
    const auto& r = out.resources[0];
    EXPECT_EQ(r.type.id, 5);
    EXPECT_EQ(r.name.id, 129);
    EXPECT_EQ(r.data.size() % 2, 0u);
    auto t = handheld::dialogs::read_template(r.data.data(), r.data.size());
    ASSERT_TRUE(t.has_value());
    // The source never names DS_SETFONT (0x40); its font line makes the compiler set it.
    EXPECT_EQ(t->style, WS_POPUP | 0x80u | 0x40u); // DS_MODALFRAME | DS_SETFONT
    EXPECT_EQ(t->cx, 139);
    EXPECT_EQ(t->cy, 150);
    EXPECT_EQ(t->title, L"Choose");
    EXPECT_EQ(t->point_size, 8);
    EXPECT_EQ(t->face, L"System");
    ASSERT_EQ(t->items.size(), 4u);
    // The id -1 is kept in 16 bits and is not sign-extended when read back.
    EXPECT_EQ(t->items[0].id, 0xFFFFu);
    // Class names written without quotes become ordinals (STATIC 0x82, COMBOBOX 0x85); the quoted
    // SysListView32 below stays a name.
    EXPECT_EQ(t->items[0].window_class.ordinal, 0x82);
    EXPECT_EQ(t->items[0].title.name, L"Please choose your language.");
    // WS_CHILD stands in no control line: the compiler adds it.
    EXPECT_EQ(t->items[0].style, WS_CHILD | WS_VISIBLE);
    EXPECT_EQ(t->items[1].window_class.ordinal, 0x85);
    EXPECT_EQ(t->items[1].style, WS_CHILD | WS_VISIBLE | 0x2u | 0x100u | WS_VSCROLL | WS_TABSTOP);
    EXPECT_EQ(t->items[1].y, 50);
    EXPECT_EQ(t->items[2].window_class.name, L"SysListView32");
    EXPECT_EQ(t->items[2].ex_style, WS_EX_CLIENTEDGE);
    // A number in the place of the text becomes an ordinal, here the id of the icon that the
    // SS_ICON control shows.
    EXPECT_EQ(t->items[3].title.ordinal, 201);
    // Cut anywhere, the template is refused rather than read past its end.
    for (size_t n = 0; n < r.data.size(); n += 7)
        EXPECT_FALSE(handheld::dialogs::read_template(r.data.data(), n).has_value()) << n;
}

TEST_F(Rescomp, MenuReadsBackThroughLoadMenuIndirect) {
    auto out =
        compile(R"(menu 1 { popup "A" { item "One" 1 grayed  separator  popup "B" { item "Two" 2 } }
                                   item "Top" 3 checked })");
    ASSERT_EQ(out.resources.size(), 1u);
    HMENU menu = LoadMenuIndirectW(out.resources[0].data.data());
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(GetMenuItemCount(menu), 2);
    HMENU a = GetSubMenu(menu, 0);
    ASSERT_EQ(GetMenuItemCount(a), 3);
    // Without MF_BYPOSITION the 1 is a command id and finds "One"; on the next line the same 1 is
    // a position and finds the separator.
    EXPECT_EQ(GetMenuState(a, 1, MF_GRAYED) & MF_GRAYED, MF_GRAYED);
    EXPECT_EQ(GetMenuState(a, 1, MF_BYPOSITION) & MF_SEPARATOR, MF_SEPARATOR);
    EXPECT_EQ(GetMenuItemID(GetSubMenu(a, 2), 0), 2u);
    EXPECT_EQ(GetMenuState(menu, 3, MF_BYCOMMAND) & MF_CHECKED, MF_CHECKED);
    DestroyMenu(menu);
}

TEST_F(Rescomp, StringsGoIntoBlocksOfSixteen) {
    // A string's block is id / 16 + 1: 15 gives 1, 16 gives 2, and 40 gives 3.
    auto out = compile("strings { 15 \"a\" 16 \"b\" 40 \"\\u00FC\" }");
    ASSERT_EQ(out.resources.size(), 3u); // blocks 1, 2 and 3
    EXPECT_EQ(out.resources[0].name.id, 1);
    // Block 1 holds ids 0..15: fifteen empty strings, then "a".
    const auto& d = out.resources[0].data;
    // Each string is a 16-bit length and then its units. The fifteen empty ones take 2 bytes each,
    // so the length of "a" is at byte 30 and its text at byte 32.
    ASSERT_EQ(d.size(), 15 * 2 + 4u);
    EXPECT_EQ(d[30], 1);
    EXPECT_EQ(d[32], 'a');
    // Id 40 has place 40 % 16 = 8 in its block: eight empty strings (16 bytes) and its own length
    // (2) come before the character's low byte.
    EXPECT_EQ(out.resources[2].data[2 * 8 + 2], 0xFC);
}

TEST_F(Rescomp, FaultsNameTheirLine) {
    struct Case {
        const char* source;
        const char* error;
    } cases[] = {
        {"bitmap 1 \"none.bmp\"", "none.bmp: cannot be opened"},
        {"\n\nwidget 1", "test.zrc:3: unknown resource kind 'widget'"},
        {"strings { 1 \"a\" 1 \"b\" }", "test.zrc:1: string 1 is given twice"},
        {"data X 1 text \"a\"\ndata X 1 text \"b\"",
         "test.zrc:2: a resource of that kind and name exists already"},
        {"strings { 1 \"open }", "test.zrc:1: text without its closing quote"},
        {"strings { 1 \"\\q\" }", "test.zrc:1: unknown escape \\q"},
        {"menu 1 { popup \"A\" { item \"x\" 1 }", "test.zrc:1: menu without its closing '}'"},
        {"dialog 1 { control WIDGET 1 \"\" 0 0 1 1 }",
         "test.zrc:1: unknown control class 'WIDGET' (give other classes in double quotes)"},
        {"dialog 1 { style WS_NOSUCH }", "test.zrc:1: unknown name 'WS_NOSUCH'"},
        {"data X 1 bytes { 256 }", "test.zrc:1: byte out of range"},
        {"strings { 70000 \"a\" }", "test.zrc:1: string id out of range"},
    };
    for (const auto& c : cases) {
        std::string e = error_of(c.source);
        // The expected text may stand anywhere in the message, so whatever precedes the file name
        // does not matter. A failing case does not stop the ones after it.
        EXPECT_NE(e.find(c.error), std::string::npos) << c.source << " gave " << e;
    }
}

TEST_F(Rescomp, DamagedPicturesAreRefused) {
    // Right first letters, but the file ends after six bytes: the mark alone must not be enough.
    // The source names the picture without a folder, so it is found beside test.zrc.
    std::ofstream(folder / "short.bmp") << "BM1234";
    std::ofstream(folder / "bad.png") << "\x89PNG\r\n\x1a\n garbage";
    EXPECT_NE(error_of("bitmap 1 \"short.bmp\"").find("is no BMP file"), std::string::npos);
    // The file name is in small letters, so "PNG" can only match the reason given.
    EXPECT_NE(error_of("icon 1 \"bad.png\"").find("PNG"), std::string::npos);
}

} // namespace
