// The skin's picture, font and cursor lookups over pictures in the skin's folder or archive.
#include <gtest/gtest.h>

#include "platform/kernel/registry.h"
#include "platform/testing/temp_device.h"
#include "toolkit/base/font/font_rep.h"
#include "toolkit/base/picture/picture_rep.h"
#include "toolkit/base/skin/properties.h"
#include "toolkit/base/tests/graphics_support.h"
#include "toolkit/base/tests/test_support.h"

namespace {

using handheld::testing::TempDevice;
using toolkit_test::bytes_text;
using toolkit_test::skin_from_text;

// The eight numbers after a picture's name are four points. Pointer holds the name of a cursor and
// Plain a string that names none, which gives the cursor lookup both outcomes.
constexpr const char* skin_text = R"(
skin "Looks"
size 240 320
form About
  point Size 240 268
  picture Back panel 1 2 3 4 5 6 7 8 stretch
  font Title "14 1 0 0 Tahoma"
  string Pointer HAND
  string Plain hello
  child ok Button
  control ok
    picture Face knob 0 0 0 0 4 4 4 4
kind Button
  font Font "12 0 0 0 Tahoma"
)";

// Each test gets its own device, so files written by one are not seen by another.
class SkinPictures : public testing::Test {
  protected:
    // The folder must end in a backslash, as the file name is simply appended. The skin gives the
    // names without an extension. The two pictures differ in size, so a test can tell which one
    // was loaded.
    void write_pictures(const std::wstring& folder) {
        device_.write_file(folder + L"panel.png",
                           graphics_test::png_bytes(8, 8, graphics_test::Pixels(64, 0xFF445566u)));
        device_.write_file(folder + L"knob.png",
                           graphics_test::png_bytes(4, 4, graphics_test::Pixels(16, 0xFF010203u)));
    }
    TempDevice device_;
};

TEST_F(SkinPictures, PicturesFontsAndCursorsComeFromTheSkin) {
    device_.write_file(L"\\k\\looks.skin", bytes_text(skin_from_text(skin_text)));
    // The pictures have to be in place before the skin is constructed, because a picture that
    // cannot be loaded already makes it invalid then.
    write_pictures(L"\\k\\");
    Properties skin(L"\\k\\looks.skin", {240, 320}, {240, 268});
    ASSERT_TRUE(skin.is_valid());
    Picture back = skin.get_form_picture(L"About", L"Back", Picture());
    ASSERT_FALSE(back.is_empty());
    // The four points come back in the order of the text: the first is a and the last is d.
    EXPECT_EQ(back.a(), (Point{1, 2}));
    EXPECT_EQ(back.d(), (Point{7, 8}));
    EXPECT_TRUE(back.stretch());
    EXPECT_EQ(back.get_rep()->size(), (Point{8, 8}));
    Picture face = skin.get_picture(L"About", L"ok", L"Face", Picture());
    EXPECT_EQ(face.get_rep()->size(), (Point{4, 4}));
    EXPECT_FALSE(face.stretch());
    // A missing entry in an existing form is not fatal; the caller's default is returned.
    Picture fallback = skin.get_form_picture(L"About", L"Missing", Picture());
    EXPECT_TRUE(fallback.is_empty());

    Font title = skin.get_form_font(L"About", L"Title", Font());
    std::wstring descriptor;
    ASSERT_TRUE(title.get_descriptor(descriptor));
    EXPECT_EQ(descriptor, L"14 1 0 0 Tahoma");
    EXPECT_NE(title.get_rep()->font(), nullptr);
    Font kind = skin.get_font(L"", L"Button", L"Font", Font());
    ASSERT_TRUE(kind.get_descriptor(descriptor));
    EXPECT_EQ(descriptor, L"12 0 0 0 Tahoma");
    EXPECT_FALSE(skin.get_form_font(L"About", L"None", Font()).has_rep());

    Cursor hand;
    const std::wstring hand_name = L"HAND";
    // Parsing takes the start and end of the text and returns null on failure. This cursor serves
    // as the reference, and the two are compared by handle.
    ASSERT_NE(hand.parse(hand_name.data(), hand_name.data() + hand_name.size()), nullptr);
    EXPECT_EQ(skin.get_form_cursor(L"About", L"Pointer", Cursor()).handle(), hand.handle());
    Cursor keep;
    // The string exists but is no cursor name, so the default passed in is returned.
    EXPECT_EQ(skin.get_form_cursor(L"About", L"Plain", keep).handle(), keep.handle());
}

TEST_F(SkinPictures, AtScaleTwoPointsAndFontsAreScaled) {
    device_.write_file(L"\\k\\looks.skin", bytes_text(skin_from_text(skin_text)));
    write_pictures(L"\\k\\");
    // Screen and work area are twice those of the first test, which gives a scale of 2.
    Properties skin(L"\\k\\looks.skin", {480, 640}, {480, 536});
    ASSERT_EQ(skin.scale(), 2);
    Picture back = skin.get_form_picture(L"About", L"Back", Picture());
    // The second point is (3, 4) in the skin text and is doubled to (6, 8).
    EXPECT_EQ(back.b(), (Point{6, 8}));
    EXPECT_EQ(back.get_rep()->scale(), 2);
    EXPECT_EQ(back.get_rep()->size(), (Point{8, 8})); // stretched, size as loaded
    Font title = skin.get_form_font(L"About", L"Title", Font());
    EXPECT_EQ(title.scale(), 2);
}

TEST_F(SkinPictures, PicturesInsideTheSkinArchive) {
    device_.write_file(L"\\a\\looks.skin", bytes_text(skin_from_text(skin_text)));
    // The archive holds BMP pictures beside the skin; nothing lies in the folder.
    auto made = toolkit_test::run(
        "cd " + toolkit_test::shell_quoted(device_.host_path(L"\\a").string()) +
        " && /usr/bin/python3 -c \"from PIL import Image; import zipfile, io\n"
        "def bmp(w, c):\n"
        "    o = io.BytesIO(); Image.new('RGB', (w, w), c).save(o, 'BMP'); return o.getvalue()\n"
        "z = zipfile.ZipFile('looks.zip', 'w')\n"
        "z.write('looks.skin')\n"
        "z.writestr('panel.bmp', bmp(8, (1, 2, 3)))\n"
        "z.writestr('knob.bmp', bmp(4, (4, 5, 6)))\n"
        "z.close()\" && rm looks.skin");
    // Stops here with the script's output if the archive could not be made, for instance when
    // Python or its imaging module is not installed.
    ASSERT_EQ(made.status, 0) << made.output;
    // The script deletes the loose skin file once it is packed, so both the skin and its pictures
    // can only come from the archive.
    Properties skin(L"\\a\\looks.zip", {240, 320}, {240, 268});
    ASSERT_TRUE(skin.is_valid());
    EXPECT_EQ(skin.get_form_picture(L"About", L"Back", Picture()).get_rep()->size(), (Point{8, 8}));
}

TEST_F(SkinPictures, APictureThatDoesNotLoadRefusesTheSkin) {
    device_.write_file(L"\\Program Files\\ZirkRemote\\keep", "");
    ASSERT_TRUE(handheld::registry::load_text("[HKEY_CURRENT_USER\\Software\\Zirk]\n"
                                              "\"Log\"=dword:00000001\n"));
    device_.write_file(L"\\k\\looks.skin", bytes_text(skin_from_text(skin_text)));
    // Only the panel is written. The missing knob, used by a single control, is enough to refuse
    // the whole skin.
    device_.write_file(L"\\k\\panel.png", graphics_test::png_bytes(2, 2, graphics_test::Pixels(4)));
    Properties skin(L"\\k\\looks.skin", {240, 320}, {240, 268});
    // Asking for validity is allowed on a refused skin and does not end the process, so this test
    // needs no child process and can read the log directly.
    EXPECT_FALSE(skin.is_valid());
    std::string log = device_.read_file(L"\\Program Files\\ZirkRemote\\ZirkRemote.exe.txt");
    std::string expected = "PropertiesImpl::PropertiesImpl picture failed to load {knob}\n";
    std::string wide;
    for (char c : expected) {
        // Widened to the two-byte characters of the log before searching.
        wide += c;
        wide += '\0';
    }
    EXPECT_NE(log.find(wide), std::string::npos);
}

} // namespace
