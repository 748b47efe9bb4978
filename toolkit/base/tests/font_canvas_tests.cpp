/*
 * Checks fonts, cursors and canvas clipping, mostly by the results they leave behind. Descriptors
 * are compared field by field with the LOGFONTW they produce, and font sharing by comparing rep
 * pointers. Drawing goes into small in-memory targets whose pixels are read back, so the tests
 * look at where ink falls rather than at exact glyph shapes. The cursor tests go from a name to an
 * id or handle and on to the platform's current cursor.
 */
#include <gtest/gtest.h>

#include "platform/testing/temp_device.h"
#include "platform/user/resources/resources.h"
#include "toolkit/base/canvas/canvas.h"
#include "toolkit/base/font/cursor.h"
#include "toolkit/base/font/font.h"
#include "toolkit/base/font/font_rep.h"
#include "toolkit/base/tests/graphics_support.h"

namespace {

using graphics_test::Target;
using handheld::testing::TempDevice;

TEST(FontDescriptor, ReadsHeightWeightStyleAndFace) {
    struct Case {
        const wchar_t* descriptor;
        int32_t scale;
        bool readable;
        LONG height;
        LONG weight;
        BYTE italic;
        BYTE underline;
        std::wstring face;
    };
    const std::wstring forty(40, L'F');
    // The heights are points * scale * 96 / 72 with the fraction cut off, made negative: 14 points
    // give 18.67, so -18. At scale 2 they give 37.33, so -37 and not -36: the scale is applied
    // before the cut. A second number of 1 gives weight 700, 0 gives 400. The four numbers are
    // required, the face is not.
    const Case cases[] = {
        {L"14 1 0 0 Tahoma", 1, true, -18, 700, 0, 0, L"Tahoma"},
        {L"14 1 0 0 Tahoma", 2, true, -37, 700, 0, 0, L"Tahoma"},
        {L"10 0 257 1 Courier New", 1, true, -13, 400, 1, 1, L"Courier New"},
        {L"12 0 0 0", 1, true, -16, 400, 0, 0, L""},
        {L"12 0 0", 1, false, 0, 0, 0, 0, L""},
        {L"", 1, false, 0, 0, 0, 0, L""},
    };
    for (const Case& c : cases) {
        LOGFONTW font{};
        int32_t points = 0;
        ASSERT_EQ(font_from_descriptor(c.descriptor, c.scale, font, points), c.readable)
            << c.descriptor;
        // For an unreadable descriptor just the result is checked, not what is left in font.
        if (!c.readable)
            continue;
        EXPECT_EQ(font.lfHeight, c.height) << c.descriptor;
        EXPECT_EQ(font.lfWeight, c.weight);
        EXPECT_EQ(font.lfItalic, c.italic);
        EXPECT_EQ(font.lfUnderline, c.underline);
        EXPECT_EQ(font.lfCharSet, DEFAULT_CHARSET);
        EXPECT_EQ(std::wstring(font.lfFaceName), c.face);
    }
    LOGFONTW font{};
    int32_t points = 0;
    ASSERT_TRUE(font_from_descriptor(L"9 0 0 0 " + forty, 1, font, points));
    // lfFaceName has room for 32 units including the terminator, so a longer face is cut to 31.
    EXPECT_EQ(std::wstring(font.lfFaceName), forty.substr(0, 31));
}

TEST(Fonts, ShareOneRepPerDescriptorAndScale) {
    TempDevice device;
    // The third font is made for scale 2. The scale is part of what identifies a rep, so the same
    // descriptor gives it one of its own.
    Font a, b, c(2);
    a.set_descriptor(L"14 1 0 0 Tahoma");
    b.set_descriptor(L"14 1 0 0 Tahoma");
    c.set_descriptor(L"14 1 0 0 Tahoma");
    EXPECT_EQ(a.get_rep(), b.get_rep());
    EXPECT_NE(a.get_rep(), c.get_rep());
    // Three fonts but two reps: a and b share one.
    EXPECT_EQ(FontRepSet::instance()->size(), 2u);
    ASSERT_NE(a.get_rep()->font(), nullptr);
    b.set_descriptor(L"20 0 0 0 Other"); // a font that has one keeps it
    std::wstring descriptor;
    ASSERT_TRUE(b.get_descriptor(descriptor));
    EXPECT_EQ(descriptor, L"14 1 0 0 Tahoma");
    Font none;
    EXPECT_FALSE(none.get_descriptor(descriptor));
    EXPECT_EQ(none.text_extent(L"abc"), (Point{0, 0}));
    Font broken;
    broken.set_descriptor(L"12 0 0");
    // An unreadable descriptor still yields a rep; it is the rep's font handle that is null.
    // Callers have to check both.
    ASSERT_NE(broken.get_rep(), nullptr);
    EXPECT_EQ(broken.get_rep()->font(), nullptr);
}

TEST(Fonts, MeasuringAndEllipsis) {
    TempDevice device;
    Font font;
    font.set_descriptor(L"10 0 0 0 DejaVu Sans");
    // Empty text has no width but the full line height, so a blank line takes as much room as a
    // written one.
    const Point empty = font.text_extent(L"");
    const Point text = font.text_extent(L"Remote");
    EXPECT_EQ(empty.x, 0);
    EXPECT_GT(empty.y, 0);
    EXPECT_EQ(empty.y, text.y);
    EXPECT_GT(text.x, 0);

    // Drawn into boxes exactly as wide as the text, and wider: only the first is shortened.
    const uint32_t paper = 0xFFFFFFFFu;
    // The plain target is the reference: the same text drawn without the ellipsis logic. A box as
    // wide as the text already counts as too narrow, so text is left whole only where there is
    // room to spare.
    Target exact(text.x, text.y, paper), wide(text.x + 20, text.y, paper),
        plain(text.x + 20, text.y, paper);
    font.draw_text_ellipsis(exact.canvas(), {0, 0, 0}, L"Remote", {0, 0}, text, 0, 0);
    font.draw_text_ellipsis(wide.canvas(), {0, 0, 0}, L"Remote", {0, 0}, {text.x + 20, text.y}, 0,
                            0);
    font.draw_text(plain.canvas(), {0, 0, 0}, L"Remote", {0, 0}, {text.x + 20, text.y}, 0, 0);
    int differs_wide = 0;
    for (int y = 0; y < text.y; ++y)
        for (int x = 0; x < text.x + 20; ++x)
            differs_wide += wide.rgb(x, y) != plain.rgb(x, y);
    EXPECT_EQ(differs_wide, 0);
    // Just the columns that both targets have are compared, since plain is 20 pixels wider.
    int differs_exact = 0;
    for (int y = 0; y < text.y; ++y)
        for (int x = 0; x < text.x; ++x)
            differs_exact += exact.rgb(x, y) != plain.rgb(x, y);
    EXPECT_GT(differs_exact, 0);
}

TEST(Fonts, AlignmentPlacesTheInk) {
    TempDevice device;
    Font font;
    font.set_descriptor(L"10 1 0 0 DejaVu Sans");
    const Point size{80, 30};
    // Finds the leftmost inked column by scanning column by column, or -1 when nothing was drawn.
    // A new target each time keeps ink of an earlier call out of the result.
    auto ink_left = [&](int horizontal) {
        Target t(size.x, size.y, 0xFFFFFFFFu);
        font.draw_text(t.canvas(), {0, 0, 0}, L"ab", {0, 0}, size, horizontal, 1);
        for (int x = 0; x < size.x; ++x)
            for (int y = 0; y < size.y; ++y)
                if (t.rgb(x, y) != 0xFFFFFFu)
                    return x;
        return -1;
    };
    const int left = ink_left(0), centre = ink_left(1), right = ink_left(2), odd = ink_left(7);
    EXPECT_LT(left, centre);
    EXPECT_LT(centre, right);
    EXPECT_EQ(odd, left); // values beyond 2 count as the near edge
}

TEST(Cursors, NamesAreExactAndCaseMatters) {
    TempDevice device;
    struct Case {
        const wchar_t* name;
        bool known;
    };
    for (Case c : {Case{L"ARROW", true}, Case{L"HAND", true}, Case{L"APPSTARTING", true},
                   Case{L"SIZENWSE", true}, Case{L"arrow", false}, Case{L"ARROW ", false},
                   Case{L"", false}}) {
        Cursor cursor;
        const std::wstring text = c.name;
        // parse answers null for an unknown name, and cursor_id answers 0; both must agree. The
        // match covers the whole range, so a trailing space makes a name unknown.
        const wchar_t* end = cursor.parse(text.data(), text.data() + text.size());
        EXPECT_EQ(end != nullptr, c.known) << text;
        EXPECT_EQ(cursor_id(text.data(), text.data() + text.size()) != 0, c.known);
    }
    const std::wstring help = L"HELP", size_we = L"SIZEWE";
    // These are the Win32 numbers of IDC_HELP and IDC_SIZEWE.
    EXPECT_EQ(cursor_id(help.data(), help.data() + help.size()), 32651);
    EXPECT_EQ(cursor_id(size_we.data(), size_we.data() + size_we.size()), 32644);
    Cursor none;
    none.apply(); // applies the arrow; must not fail without a handle
    const char narrow[] = "WAIT";
    // Narrow text is accepted as well. The end is given as 4 because the array also holds a
    // terminator, which is not part of the name.
    EXPECT_NE(none.parse(narrow, narrow + 4), nullptr);
}

TEST(Cursors, ApplyingMakesTheCursorCurrentOnThePlatform) {
    TempDevice device;
    Cursor wait;
    const std::wstring name = L"WAIT";
    ASSERT_NE(wait.parse(name.data(), name.data() + name.size()), nullptr);
    ASSERT_NE(wait.handle(), nullptr);
    wait.apply();
    EXPECT_EQ(GetCursor(), wait.handle());
}

TEST(CanvasClip, PushedRectanglesIntersectAndPopsRestore) {
    Target t(10, 10, 0xFFFFFFFFu);
    Canvas& canvas = t.canvas();
    // The arguments are position and size, the stored clip is edges with right and bottom
    // excluded. The first covers 2 to 8 both ways, the second 5 to 15 across and 0 to 4 down; they
    // meet in 5 to 8 and 2 to 4.
    canvas.push_clip({2, 2}, {6, 6});
    canvas.push_clip({5, 0}, {10, 4});
    EXPECT_EQ(canvas.clip().left, 5);
    EXPECT_EQ(canvas.clip().top, 2);
    EXPECT_EQ(canvas.clip().right, 8);
    EXPECT_EQ(canvas.clip().bottom, 4);
    canvas.fill_rect({0, 0}, {10, 10}, {255, 0, 0});
    // One pixel inside the corner, then one just left of the clip, then one on the excluded bottom
    // edge.
    EXPECT_EQ(t.rgb(5, 2), 0xFF0000u);
    EXPECT_EQ(t.rgb(4, 2), 0xFFFFFFu);
    EXPECT_EQ(t.rgb(5, 4), 0xFFFFFFu);
    // A rectangle that does not overlap leaves nothing drawable until it is popped.
    canvas.push_clip({0, 0}, {1, 1});
    canvas.fill_rect({0, 0}, {10, 10}, {0, 255, 0});
    canvas.set_pixel({6, 3}, {0, 255, 0});
    // Still red from the first fill: neither the green fill nor the green pixel got through the
    // empty clip.
    EXPECT_EQ(t.rgb(6, 3), 0xFF0000u);
    canvas.pop_clip();
    canvas.pop_clip();
    // Two pops bring back the 2 to 8 square. Row 7 is its last row and lay outside the narrower
    // clip, so the line shows that the pops took effect.
    canvas.line({2, 7}, {6, 7}, {0, 0, 255});
    EXPECT_EQ(t.rgb(2, 7), 0x0000FFu);
    EXPECT_EQ(t.rgb(5, 7), 0x0000FFu);
    EXPECT_EQ(t.rgb(6, 7), 0xFFFFFFu); // the end point is not drawn
    canvas.pop_clip();
    canvas.pop_clip(); // unmatched: the canvas's own rectangle stays
    EXPECT_EQ(canvas.clip_depth(), 1u);
    // The last pixel of the target, reachable only if the full rectangle is in force again.
    canvas.set_pixel({9, 9}, {1, 2, 3});
    EXPECT_EQ(t.rgb(9, 9), 0x010203u);
}

} // namespace
