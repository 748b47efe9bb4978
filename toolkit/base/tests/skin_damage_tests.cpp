// Damaged skins are refused as a whole; the first lookup in a refused skin is fatal.

#include <gtest/gtest.h>

#include <functional>

#include "platform/kernel/registry.h"
#include "platform/testing/temp_device.h"
#include "toolkit/base/skin/properties.h"
#include "toolkit/base/skin/skin_format.h"
#include "toolkit/base/tests/test_support.h"

namespace {

using namespace skin_format;
using handheld::testing::TempDevice;
using toolkit_test::bytes_text;
using toolkit_test::skin_from_text;

// Kept small but with something for each damage to hit: a single picture, so index 1 is already
// out of range, a font, a string, an auto-created child, and two controls, so that the control
// tree has a root with one child.
constexpr const char* sound = R"(
skin "Sound"
form About
  point Size 240 268
  string Title T
  picture Face face 0 0 1 1 2 2 3 3
  font Font "10 0 0 0 Tahoma"
  child ok Button
  control ok
    int Id 1
  control zz
    int Id 2
kind Button
  int X 1
)";

// Reads the low byte first. The top byte is widened to unsigned before the shift, since shifting
// it into the sign bit of an int would not be portable. All four bytes must lie inside the vector.
uint32_t get32(const std::vector<uint8_t>& b, uint32_t at) {
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (uint32_t{b[at + 3]} << 24);
}

void put32(std::vector<uint8_t>& b, uint32_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) {
        b[at + i] = static_cast<uint8_t>(v >> (8 * i));
    }
}

// Gives the byte offset of a word in a node, not its contents, so the result goes on to get32 or
// put32. Word 3 of a node at 100 is at 112.
uint32_t word_at(const std::vector<uint8_t>& b, uint32_t node, uint32_t word) {
    return node + 4 * word;
}

// The sound skin has a single form, so the root of the forms tree is the node of About itself.
uint32_t form_root(const std::vector<uint8_t>& b) {
    return get32(b, forms_root_offset);
}

uint32_t controls_root(const std::vector<uint8_t>& b) {
    return get32(b, word_at(b, form_root(b), node_controls_root));
}

// A node keeps two words for each entry kind, begin and then end, hence the factor 2. The end is
// the word after the one read here.
uint32_t range_begin(const std::vector<uint8_t>& b, uint32_t node, EntryKind kind) {
    return get32(b, word_at(b, node, node_first_range + 2 * static_cast<uint32_t>(kind)));
}

// The function changes the bytes in place, and the text names the damage when a check fails.
struct Damage {
    const char* what;
    std::function<void(std::vector<uint8_t>&)> apply;
};

// Builds the skin straight from memory and asks only whether it was accepted. No lookup is made,
// as that would end the process for a refused skin.
bool valid_after(const std::vector<uint8_t>& bytes) {
    PropertiesImpl skin(bytes, L"damaged", {240, 320}, {240, 268}, false);
    return skin.is_valid();
}

TEST(SkinDamage, EveryKindOfDamageIsRefused) {
    const std::vector<uint8_t> base = skin_from_text(sound);
    // Without this check the refusals below could come from a fault in the sample itself.
    ASSERT_TRUE(valid_after(base));
    const Damage damages[] = {
        {"539 bytes", [](auto& b) { b.resize(539); }},
        {"wrong magic", [](auto& b) { b[0] ^= 1; }},
        {"name with a unit after its NUL", [](auto& b) { b[name_offset + 20] = 'x'; }},
        {"filter without a NUL",
         [](auto& b) {
             // Fills all 64 bytes, so that no terminator is left within the field.
             for (uint32_t i = 0; i < 64; ++i)
                 b[device_filter_offset + i] = 'P';
         }},
        {"forms root outside", [](auto& b) { put32(b, forms_root_offset, 0xFFFFFF00u); }},
        {"kinds root outside", [](auto& b) { put32(b, kinds_root_offset, b.size() - 8); }},
        {"picture count past the name table",
         [](auto& b) { put32(b, picture_count_offset, 0x7FFFFFFF); }},
        {"font count past the name table", [](auto& b) { put32(b, font_count_offset, 1000); }},
        {"name table outside", [](auto& b) { put32(b, name_table_offset, b.size() + 2); }},
        {"node name not terminated",
         [](auto& b) {
             // Points the name at the last two bytes and makes them a non-zero unit, so that
             // reading on to a NUL would leave the data.
             put32(b, word_at(b, form_root(b), node_name), b.size() - 2);
             b[b.size() - 2] = 'x';
         }},
        {"entry range end outside",
         [](auto& b) {
             uint32_t node = form_root(b);
             put32(b, word_at(b, node, node_first_range + 1), 0xFFFFFFF0u);
         }},
        {"entry range not a whole number of entries",
         [](auto& b) {
             uint32_t node = form_root(b);
             uint32_t at = word_at(b, node, node_first_range + 2 * 1 + 1);
             // Moves the end back by one byte. It still lies inside the data, so only a check of
             // the length against the entry size can catch it.
             put32(b, at, get32(b, at) - 1);
         }},
        {"entry range reversed",
         [](auto& b) {
             uint32_t node = form_root(b);
             // Puts the end 4 bytes before the begin. The 2 in the offset has to match the value
             // of EntryKind::string, or the two words would belong to different ranges.
             put32(b, word_at(b, node, node_first_range + 2 * 2 + 1),
                   range_begin(b, node, EntryKind::string) - 4);
         }},
        {"picture index at the count",
         [](auto& b) { b[range_begin(b, form_root(b), EntryKind::picture) + picture_index] = 1; }},
        {"font index negative",
         [](auto& b) {
             // All bits set is -1 when read as a signed number, so a check against the upper limit
             // alone would let it through.
             put32(b, range_begin(b, form_root(b), EntryKind::font) + font_index, 0xFFFFFFFFu);
         }},
        {"auto-child count huge",
         [](auto& b) { put32(b, word_at(b, form_root(b), node_auto_child_count), 0x40000000); }},
        {"control tree loops back to its root",
         [](auto& b) {
             uint32_t root = controls_root(b);
             // The root has one child, and which side it hangs on depends on the order of the
             // names, so the link that is not zero is followed. Pointing that child back at the
             // root makes a loop of two nodes; the next case makes one of a single node.
             uint32_t child = get32(b, word_at(b, root, node_left)) ? node_left : node_right;
             uint32_t next = get32(b, word_at(b, root, child));
             put32(b, word_at(b, next, node_left), root);
         }},
        {"node its own child",
         [](auto& b) {
             uint32_t root = controls_root(b);
             put32(b, word_at(b, root, node_right), root);
         }},
        {"forms tree reaches a node twice",
         [](auto& b) {
             uint32_t root = form_root(b);
             put32(b, word_at(b, root, node_left), root);
         }},
    };
    for (const Damage& damage : damages) {
        // Each damage gets a fresh copy, so that one refusal cannot hide behind an earlier one.
        std::vector<uint8_t> bytes = base;
        damage.apply(bytes);
        EXPECT_FALSE(valid_after(bytes)) << damage.what;
    }
}

TEST(SkinDamage, SharedControlTreesAreNoDamage) {
    std::vector<uint8_t> bytes = skin_from_text(R"(
skin s
form A
  control x
    int V 1
form A_B
  control y
    int V 2
)");
    // Both forms point at the first form's control tree.
    uint32_t root = get32(bytes, forms_root_offset);
    // With two forms the root has one child, on either side, and a zero link means there is none.
    uint32_t other = get32(bytes, root + 4 * node_left) ? get32(bytes, root + 4 * node_left)
                                                        : get32(bytes, root + 4 * node_right);
    // Copies the link, so both forms now lead to the same control nodes. Reaching a node again
    // from another form must therefore not be taken for a loop within one tree.
    put32(bytes, other + 4 * node_controls_root, get32(bytes, root + 4 * node_controls_root));
    EXPECT_TRUE(valid_after(bytes));
}

TEST(SkinDamageDeathTest, TheFirstLookupInARefusedSkinIsFatalAndLogged) {
    TempDevice device;
    // The log is read from this folder further down, so the folder and the Log value are set up
    // before the skin is opened.
    device.write_file(L"\\Program Files\\ZirkRemote\\keep", "");
    ASSERT_TRUE(handheld::registry::load_text("[HKEY_CURRENT_USER\\Software\\Zirk]\n"
                                              "\"Log\"=dword:00000001\n"));
    std::vector<uint8_t> bytes = skin_from_text(sound);
    bytes.resize(539);
    device.write_file(L"\\short.skin", bytes_text(bytes));
    // The block runs in a child process, which must end with code 3. Its memory is lost but its
    // files stay, so the log can be read here afterwards. The empty pattern accepts any error
    // output.
    EXPECT_EXIT(
        {
            Properties skin(L"\\short.skin", {240, 320}, {240, 268});
            skin.get_form_int(L"About", L"X", 0);
        },
        testing::ExitedWithCode(3), "");
    std::string log = device.read_file(L"\\Program Files\\ZirkRemote\\ZirkRemote.exe.txt");
    std::string expected_line = "Gluck: Skin file {\\short.skin} was invalid, but no "
                                "check_version performed @ report_no_skin\n";
    std::string wide_line;
    // The log is UTF-16 with the low byte first, so each ASCII character of the expected text is
    // followed by a zero byte.
    for (char c : expected_line) {
        wide_line += c;
        wide_line += '\0';
    }
    EXPECT_NE(log.find(wide_line), std::string::npos);
}

TEST(SkinDamageDeathTest, MissingFormsControlsAndKindsAreFatalWithTheirReports) {
    TempDevice device;
    device.write_file(L"\\Program Files\\ZirkRemote\\keep", "");
    ASSERT_TRUE(handheld::registry::load_text("[HKEY_CURRENT_USER\\Software\\Zirk]\n"
                                              "\"Log\"=dword:00000001\n"));
    device.write_file(L"\\s.skin", bytes_text(skin_from_text(sound)));
    // The skin names this picture, and it has to load: otherwise the skin would be refused and
    // each lookup would end in the report for an invalid skin.
    device.write_file(L"\\face.bmp", toolkit_test::one_pixel_bmp());
    // The work area is that of the form's own size unless a case sets another. At 200 by 200 the
    // form About exists but does not fit, so it is reported as missing and listed with its size.
    // The last case asks for child 1 where only child 0 exists.
    struct Case {
        std::function<void(Properties&)> lookup;
        std::string text;
        Point workarea = {240, 268};
    } const cases[] = {
        {[](Properties& p) { p.get_form_int(L"Nope", L"X", 0); },
         "Gluck: Skin file {\\s.skin} has no form {Nope} for workarea_size=240 268. list of all "
         "forms:\n-About\n @ report_no_form\n"},
        {[](Properties& p) { p.get_form_int(L"About", L"X", 0); },
         "Gluck: Skin file {\\s.skin} has no form {About} for workarea_size=200 200. list of all "
         "forms:\n+About Size=240 268 Devices= good_for_device\n @ report_no_form\n",
         {200, 200}},
        {[](Properties& p) { p.get_int(L"About", L"missing", L"X", 0); },
         "Gluck: Skin file {\\s.skin} form {About} has no control {missing} @ report_no_control\n"},
        {[](Properties& p) { p.get_int(L"", L"Slider", L"X", 0); },
         "Gluck: Skin file {\\s.skin} has no kind {Slider} @ report_no_form\n"},
        {[](Properties& p) { p.get_auto_child(L"About", 1); },
         "Gluck: Auto-created child index out of range @ Properties::get_auto_child\n"},
    };
    for (const Case& c : cases) {
        // Every case opens the skin anew in its own child process, since the lookup ends it.
        EXPECT_EXIT(
            {
                Properties skin(L"\\s.skin", {240, 320}, c.workarea);
                c.lookup(skin);
            },
            testing::ExitedWithCode(3), "");
        std::string log = device.read_file(L"\\Program Files\\ZirkRemote\\ZirkRemote.exe.txt");
        std::string wide;
        for (char ch : c.text) {
            wide += ch;
            wide += '\0';
        }
        EXPECT_NE(log.find(wide), std::string::npos) << c.text << "\n---\n" << log;
    }
}

} // namespace
