// Fonts and text: metrics, extents, DrawText layout rules and the pixels of a sample.
#include <cstring>
#include <gtest/gtest.h>
#include <set>

#include "pixel_helpers.h"
#include "platform/gdi/text_layout.h"

using namespace gdi_test;

namespace {

constexpr COLORREF kInk = RGB(0, 0, 0);
constexpr COLORREF kPaper = RGB(255, 255, 255);

// A negative height asks for a character height and a positive one for a cell height. The caller
// owns the font; TextCanvas takes it over and deletes it.
HFONT make_font(int height, int weight = FW_NORMAL, const wchar_t* face = L"Tahoma",
                BYTE quality = DEFAULT_QUALITY) {
    return CreateFontW(height, 0, 0, 0, weight, 0, 0, 0, DEFAULT_CHARSET, 0, 0, quality, 0, face);
}

// A canvas with a font selected and black text on white.
struct TextCanvas : DibCanvas {
    // Owned by the canvas, so the same handle must not be given to two canvases or deleted by the
    // test.
    HFONT font;
    // The font that was selected before, kept so that the destructor can put it back.
    HGDIOBJ old;
    TextCanvas(int w, int h, HFONT f, int bpp = 32) : DibCanvas(w, h, bpp), font(f) {
        old = SelectObject(dc(), font);
        fill(kPaper);
        SetTextColor(dc(), kInk);
        SetBkMode(dc(), TRANSPARENT);
    }
    // The order matters: the font must leave the device context before it is deleted. This body
    // runs before the base destructor, so the canvas still exists here.
    ~TextCanvas() {
        SelectObject(dc(), old);
        DeleteObject(font);
    }
    SIZE extent(const std::wstring& s) {
        // Starting from zero gives a failed call a defined result, which the tests then see as an
        // empty extent.
        SIZE size{};
        GetTextExtentPoint32W(dc(), s.c_str(), static_cast<int>(s.size()), &size);
        return size;
    }
    TEXTMETRICW metrics() {
        TEXTMETRICW tm{};
        GetTextMetricsW(dc(), &tm);
        return tm;
    }
};

// Shared edges count as inside, so a box that exactly fills the outer one passes.
bool inside(const RECT& inner, const RECT& outer) {
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
}

TEST(Fonts, HeightsFollowTheCharacterAndCellRules) {
    // "14 1 0 0 Tahoma" at scale 1 is a character height of 18 pixels, bold.
    TextCanvas em(10, 10, make_font(-18, FW_BOLD));
    TEXTMETRICW tm = em.metrics();
    // Internal leading is the part of the cell above the character height; taking it off leaves
    // the 18 that was asked for.
    EXPECT_EQ(tm.tmHeight - tm.tmInternalLeading, 18);
    EXPECT_EQ(tm.tmAscent + tm.tmDescent, tm.tmHeight);
    EXPECT_EQ(tm.tmWeight, FW_BOLD);
    // A positive height is the whole cell.
    TextCanvas cell(10, 10, make_font(14));
    TEXTMETRICW tc = cell.metrics();
    // The cell may come out one pixel short of the request, but never taller.
    EXPECT_LE(tc.tmHeight, 14);
    EXPECT_GE(tc.tmHeight, 13);
    EXPECT_EQ(tc.tmPitchAndFamily & TMPF_FIXED_PITCH, TMPF_FIXED_PITCH); // variable pitch
    // A huge height from a descriptor is capped rather than exhausting memory.
    TextCanvas huge(10, 10, make_font(-2000000000));
    EXPECT_LE(huge.metrics().tmHeight, 1024);
}

TEST(Fonts, HandheldFacesFallBackToDejaVuFaces) {
    TextCanvas mono(10, 10, make_font(-12, FW_NORMAL, L"Courier New"));
    // In a fixed-pitch face the narrowest and the widest letter advance equally; the proportional
    // face below must tell them apart.
    EXPECT_EQ(mono.extent(L"i").cx, mono.extent(L"W").cx);
    TextCanvas sans(10, 10, make_font(-12, FW_NORMAL, L"Tahoma"));
    EXPECT_LT(sans.extent(L"i").cx, sans.extent(L"W").cx);
    wchar_t face[LF_FACESIZE];
    // The count of 7 is six letters and the terminating null. The name is the one requested,
    // whichever face really draws the text.
    EXPECT_EQ(GetTextFaceW(sans.dc(), LF_FACESIZE, face), 7);
    EXPECT_STREQ(face, L"Tahoma");
    TextCanvas bold(10, 10, make_font(-12, FW_BOLD, L"CCF"));
    EXPECT_GT(bold.extent(L"Volume up").cx, sans.extent(L"Volume up").cx);
    EXPECT_GT(sans.extent(L"\u2026").cx, 0); // the toolkit's ellipsis character
}

TEST(Extents, GrowWithTheStringAndAddUp) {
    TextCanvas c(10, 10, make_font(-13));
    const std::wstring text = L"Reset existed command?";
    int previous = 0;
    // Each prefix must be wider than the one before, so every character, blanks included, needs an
    // advance above zero. The height stays that of one line.
    for (size_t n = 1; n <= text.size(); ++n) {
        SIZE s = c.extent(text.substr(0, n));
        EXPECT_GT(s.cx, previous) << n;
        EXPECT_EQ(s.cy, c.metrics().tmHeight);
        previous = s.cx;
    }
    // Widths add up when the string is split after a blank, so text measured in pieces lines up
    // with text measured whole.
    EXPECT_EQ(c.extent(L"Reset ").cx + c.extent(L"existed").cx, c.extent(L"Reset existed").cx);
    EXPECT_EQ(c.extent(L"").cx, 0);
}

TEST(Extents, ExPointFitsWholeCharactersAndKeepsSurrogatePairsTogether) {
    TextCanvas c(10, 10, make_font(-13));
    // Four UTF-16 units but three characters: the middle two units form one surrogate pair. Counts
    // and dx entries go by units, hence dx[4].
    const wchar_t text[] = {L'a', 0xD834, 0xDD1E, L'b', 0};
    int dx[4];
    // No valid count is -1, so a call that fails to write fit shows up.
    int fit = -1;
    SIZE size;
    ASSERT_TRUE(GetTextExtentExPointW(c.dc(), text, 4, 1000, &fit, dx, &size));
    EXPECT_EQ(fit, 4);
    EXPECT_EQ(dx[1], dx[2]); // both units of the pair end at the same place
    EXPECT_GT(dx[1], dx[0]);
    EXPECT_EQ(dx[3], size.cx);
    // Room for 'a' and half the pair fits 'a' alone.
    ASSERT_TRUE(GetTextExtentExPointW(c.dc(), text, 4, dx[1] - 1, &fit, nullptr, nullptr));
    EXPECT_EQ(fit, 1);
    ASSERT_TRUE(GetTextExtentExPointW(c.dc(), text, 4, dx[1], &fit, nullptr, nullptr));
    EXPECT_EQ(fit, 3);
    EXPECT_FALSE(GetTextExtentPoint32W(c.dc(), nullptr, 3, &size));
}

TEST(DrawText, CalcRectAgreesWithTheDrawing) {
    struct Case {
        const wchar_t* text;
        UINT format;
        int width;
        // 0 means that the number of lines depends on the font's widths, and the test then asks
        // only for more than two.
        int lines;
    };
    const Case cases[] = {
        {L"Power", DT_SINGLELINE, 200, 1},
        {L"Channel up", DT_LEFT, 200, 1},
        {L"first line\nsecond\r\nthird", DT_LEFT, 200, 3},
        {L"Press the button on your hardware remote controller", DT_WORDBREAK, 90, 0},
        {L"Settings :", DT_CENTER | DT_WORDBREAK, 200, 1},
    };
    for (const Case& k : cases) {
        TextCanvas c(240, 200, make_font(-13));
        int line = c.metrics().tmHeight;
        // The rectangle starts with no height; DT_CALCRECT moves its bottom down to fit the text,
        // and the return value must equal that height.
        RECT calc{10, 10, 10 + k.width, 10};
        int h = DrawTextW(c.dc(), k.text, -1, &calc, k.format | DT_CALCRECT);
        EXPECT_EQ(h, calc.bottom - calc.top);
        EXPECT_EQ(h % line, 0);
        if (k.lines) {
            EXPECT_EQ(h / line, k.lines) << static_cast<const void*>(k.text);
        } else {
            EXPECT_GT(h / line, 2); // wrapped
        }
        EXPECT_LE(calc.right - calc.left, k.width);
        EXPECT_EQ(c.count(kPaper), 240 * 200); // measuring draws nothing
        // A copy is drawn into, so that calc stays as measured. DT_NOCLIP lets ink outside the
        // rectangle show up; clipping would hide a measurement that is too small.
        RECT draw = calc;
        EXPECT_EQ(DrawTextW(c.dc(), k.text, -1, &draw, k.format | DT_NOCLIP), h);
        RECT ink = c.ink_box(kPaper);
        // The anti-aliased edge of a last glyph may spill one pixel past its advance.
        RECT allowed = calc;
        allowed.right += 1;
        EXPECT_TRUE(inside(ink, allowed))
            << calc.left << "," << calc.top << "," << calc.right << "," << calc.bottom << " ink "
            << ink.left << "," << ink.top << "," << ink.right << "," << ink.bottom;
        // The check above passes for ink of any small size, so this one makes sure that a good
        // part of the text was drawn.
        EXPECT_GT(ink.right - ink.left, (calc.right - calc.left) / 2);
    }
}

TEST(DrawText, SingleLineExtentMatchesTheMeasuredString) {
    TextCanvas c(10, 10, make_font(-13, FW_BOLD));
    // The box is far too small on purpose: measuring a single line has to widen it. As left is 0,
    // right is the width itself.
    RECT r{0, 0, 1, 1};
    DrawTextW(c.dc(), L"Warning", -1, &r, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
    EXPECT_EQ(r.right, c.extent(L"Warning").cx);
    // An empty text measures as no width and one line, as the toolkit expects.
    RECT e{0, 0, 1, 1};
    EXPECT_EQ(DrawTextW(c.dc(), L"", -1, &e, DT_CALCRECT | DT_NOPREFIX | DT_VCENTER),
              c.metrics().tmHeight);
    EXPECT_EQ(e.right, 0);
}

TEST(DrawText, AlignmentPlacesTheLineInTheRectangle) {
    TextCanvas c(200, 60, make_font(-13));
    int line = c.metrics().tmHeight;
    int width = c.extent(L"Volume").cx;
    struct Case {
        UINT format;
        int left, top; // expected cell origin
    };
    // The box is 160 wide and 40 high. For a text 40 wide and 16 high, centring gives left 20 + 60
    // = 80 and top 10 + 12 = 22, and right and bottom alignment gives 140 and 34.
    const Case cases[] = {
        {DT_SINGLELINE, 20, 10},
        {DT_SINGLELINE | DT_CENTER | DT_VCENTER, 20 + (160 - width) / 2, 10 + (40 - line) / 2},
        {DT_SINGLELINE | DT_RIGHT | DT_BOTTOM, 180 - width, 50 - line},
        // The caption of a rotated button: centred without DT_SINGLELINE.
        {DT_CENTER | DT_VCENTER, 20 + (160 - width) / 2, 10 + (40 - line) / 2},
    };
    for (const Case& k : cases) {
        // Ink from the previous case would enlarge the box measured below.
        c.fill(kPaper);
        RECT r{20, 10, 180, 50};
        int ret = DrawTextW(c.dc(), L"Volume", -1, &r, k.format);
        RECT ink = c.ink_box(kPaper);
        RECT cell{k.left, k.top, k.left + width, k.top + line};
        EXPECT_TRUE(inside(ink, cell)) << k.format << ": ink " << ink.left << "," << ink.top
                                       << " cell " << cell.left << "," << cell.top;
        // Glyphs may keep a little space at the sides of their cell. At most two pixels on each
        // side fixes the horizontal position closely.
        EXPECT_LE(ink.left - cell.left, 2) << k.format;
        EXPECT_LE(cell.right - ink.right, 2) << k.format;
        if (k.format & (DT_VCENTER | DT_BOTTOM)) {
            EXPECT_EQ(ret, k.top - 10 + line);
        } else {
            EXPECT_EQ(ret, line);
        }
    }
}

TEST(DrawText, EllipsesMakeTheTextFitTheRectangle) {
    TextCanvas c(240, 40, make_font(-13));
    const wchar_t* long_name = L"Living room television receiver";
    for (UINT ellipsis : {DT_END_ELLIPSIS, DT_WORD_ELLIPSIS, DT_PATH_ELLIPSIS}) {
        c.fill(kPaper);
        RECT r{5, 5, 85, 30};
        // Clipping is off, because with it the ink could not pass 85 even if the text had not been
        // shortened.
        DrawTextW(c.dc(), long_name, -1, &r, DT_SINGLELINE | ellipsis | DT_NOCLIP);
        RECT ink = c.ink_box(kPaper);
        EXPECT_GE(ink.left, 5) << ellipsis;
        EXPECT_LE(ink.right, 85) << ellipsis;
        RECT calc{5, 5, 85, 30};
        DrawTextW(c.dc(), long_name, -1, &calc, DT_SINGLELINE | ellipsis | DT_CALCRECT);
        EXPECT_LE(calc.right, 85);
        EXPECT_GT(calc.right, 60); // not shortened more than needed
    }
    // A text exactly as wide as its box keeps all of it.
    int w = c.extent(L"Power").cx;
    // This is the boundary case: a width equal to the room available must count as fitting, or the
    // text would lose letters for nothing.
    RECT exact{0, 0, w, 20};
    DrawTextW(c.dc(), L"Power", -1, &exact, DT_SINGLELINE | DT_END_ELLIPSIS | DT_CALCRECT);
    EXPECT_EQ(exact.right, w);
}

// Layout rules with a font whose letters are 10 pixels wide and blanks 5.
handheld::gdi::LayoutFont fixed_font() {
    // Fixed widths make the expected lines independent of any installed font. The second value is
    // the average character width, used for tab stops and unlike either advance.
    return {[](char32_t c) { return c == U' ' ? 5 : 10; }, 4};
}

// Each code point becomes one wchar_t, which is enough for the characters in the layout tests.
std::wstring line_text(const handheld::gdi::LayoutLine& l) {
    std::wstring s;
    for (const auto& c : l.chars)
        s.push_back(static_cast<wchar_t>(c.cp));
    return s;
}

// Only the text of each line is kept; tests that need widths, advances or underlines call
// layout_text themselves.
std::vector<std::wstring> lay(const std::wstring& text, UINT format, int width) {
    std::vector<std::wstring> out;
    for (const auto& l :
         handheld::gdi::layout_text(text.c_str(), text.size(), format, width, fixed_font()))
        out.push_back(line_text(l));
    return out;
}

TEST(Layout, WordBreakWrapsAtBlanks) {
    using L = std::vector<std::wstring>;
    // "aaa bbb" measures 30 + 5 + 30 = 65 and fits in 75, but a further blank and word would make
    // 100. At 64, one pixel short, each word gets its own line.
    EXPECT_EQ(lay(L"aaa bbb ccc", DT_WORDBREAK, 75), (L{L"aaa bbb", L"ccc"}));
    EXPECT_EQ(lay(L"aaa bbb ccc", DT_WORDBREAK, 64), (L{L"aaa", L"bbb", L"ccc"}));
    // Blanks at a break belong to neither line, however many there are.
    EXPECT_EQ(lay(L"aaa   bbb", DT_WORDBREAK, 40), (L{L"aaa", L"bbb"}));
    // A word longer than the line stays whole unless laid out like an edit control.
    EXPECT_EQ(lay(L"aaaaaa b", DT_WORDBREAK, 35), (L{L"aaaaaa", L"b"}));
    // 35 pixels hold three letters of 10, so the word is cut after each third one.
    EXPECT_EQ(lay(L"aaaaaa b", DT_WORDBREAK | DT_EDITCONTROL, 35), (L{L"aaa", L"aaa", L"b"}));
    EXPECT_EQ(lay(L"a\nb c", DT_WORDBREAK, 100), (L{L"a", L"b c"}));
    // In single-line mode the line feed neither breaks the line nor leaves a character behind.
    EXPECT_EQ(lay(L"a\nb", DT_SINGLELINE, 100), (L{L"ab"}));
    for (int width : {20, 33, 57, 80, 111})
        for (const auto& line : handheld::gdi::layout_text(L"one two three four five six", 27,
                                                           DT_WORDBREAK, width, fixed_font()))
            if (line.chars.size() > 5) { // whole words wider than the box may overflow
                // The longest word, "three", has five letters, so a longer line holds a blank
                // where it could have been broken and has no excuse for overflowing.
                EXPECT_LE(line.width, width);
            }
}

TEST(Layout, PrefixesTabsAndEllipses) {
    auto lines = handheld::gdi::layout_text(L"&File && E&xit", 14, 0, 500, fixed_font());
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(line_text(lines[0]), L"File & Exit");
    std::vector<size_t> underlined;
    for (size_t i = 0; i < lines[0].chars.size(); ++i)
        if (lines[0].chars[i].underline)
            underlined.push_back(i);
    // "&&" leaves one plain ampersand, and a single "&" vanishes and marks the next letter. The
    // indices count the resulting text, where F is 0 and x is 8.
    EXPECT_EQ(underlined, (std::vector<size_t>{0, 8}));
    EXPECT_EQ(lay(L"&File", DT_NOPREFIX, 500), (std::vector<std::wstring>{L"&File"}));
    // Tab stops every eight average characters (4 pixels each).
    auto tabbed = handheld::gdi::layout_text(L"a\tb", 3, DT_EXPANDTABS, 500, fixed_font());
    // Stops lie 8 * 4 = 32 pixels apart. The first letter ends at 10, so the tab takes the
    // remaining 22 and the next letter starts at 32.
    EXPECT_EQ(tabbed[0].advances, (std::vector<int>{10, 22, 10}));
    // Three dots take 30 of the 55 pixels; the 25 left hold two letters of 10.
    EXPECT_EQ(lay(L"abcdefgh", DT_END_ELLIPSIS, 55), (std::vector<std::wstring>{L"ab..."}));
    // The last part with its backslash takes 70 pixels and the dots 30, which leaves 50 of 150 for
    // the first five characters.
    EXPECT_EQ(lay(L"\\Devices\\Living\\TV.qdv", DT_PATH_ELLIPSIS, 150),
              (std::vector<std::wstring>{L"\\Devi...\\TV.qdv"}));
}

TEST(DrawText, PrefixUnderlinesOneLetter) {
    // Both canvases draw the same letters at the same place, so any pixel that differs belongs to
    // the underline.
    TextCanvas with(60, 30, make_font(-13)), without(60, 30, make_font(-13));
    RECT r{2, 2, 60, 30};
    DrawTextW(with.dc(), L"&File", -1, &r, DT_SINGLELINE);
    DrawTextW(without.dc(), L"File", -1, &r, DT_SINGLELINE | DT_NOPREFIX);
    int f = with.extent(L"F").cx;
    int differing = 0;
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 60; ++x)
            if (with.at(x, y) != without.at(x, y)) {
                ++differing;
                // The underline stays within the advance of the F and at or below the baseline,
                // counted from the text origin at (2,2).
                EXPECT_LT(x, 2 + f);
                EXPECT_GT(y, 2 + with.metrics().tmAscent - 1);
            }
    // Without this the test would also pass if no underline were drawn at all.
    EXPECT_GT(differing, 0);
}

TEST(DrawText, ClipsToTheRectangleUnlessNoClip) {
    TextCanvas c(120, 30, make_font(-13));
    RECT r{10, 5, 30, 25};
    DrawTextW(c.dc(), L"Channel", -1, &r, DT_SINGLELINE);
    EXPECT_TRUE(inside(c.ink_box(kPaper), r));
    c.fill(kPaper);
    DrawTextW(c.dc(), L"Channel", -1, &r, DT_SINGLELINE | DT_NOCLIP);
    // This also shows that the text really is wider than the rectangle, so the clipped drawing
    // above had something to cut.
    EXPECT_GT(c.ink_box(kPaper).right, 30);
}

TEST(Text, BackgroundModesAndExtTextOutOptions) {
    TextCanvas c(80, 30, make_font(-13));
    const COLORREF bk = RGB(255, 255, 0);
    SetBkColor(c.dc(), bk);
    TextOutW(c.dc(), 5, 5, L"Mute", 4);
    // The canvas starts in TRANSPARENT mode, so setting a background colour alone must not change
    // the drawing.
    EXPECT_EQ(c.count(bk), 0);
    SetBkMode(c.dc(), OPAQUE);
    TextOutW(c.dc(), 5, 5, L"Mute", 4);
    SIZE s = c.extent(L"Mute");
    RECT box = c.ink_box(kPaper);
    // In opaque mode the whole text cell is painted, so the box matches the measured extent
    // exactly and not just the glyphs.
    EXPECT_EQ(box.left, 5);
    EXPECT_EQ(box.top, 5);
    EXPECT_EQ(box.right, 5 + s.cx);
    EXPECT_EQ(box.bottom, 5 + s.cy);
    // ETO_OPAQUE fills the rectangle; ETO_CLIPPED keeps the glyphs inside it.
    c.fill(kPaper);
    SetBkMode(c.dc(), TRANSPARENT);
    RECT r{0, 0, 12, 30};
    ExtTextOutW(c.dc(), 5, 5, ETO_OPAQUE | ETO_CLIPPED, &r, L"Mute", 4, nullptr);
    // This pixel is in the rectangle but left of the text, so only the rectangle fill can have
    // coloured it.
    EXPECT_EQ(c.at(0, 29), bk);
    EXPECT_TRUE(inside(c.ink_box(kPaper), r));
    // The solid fill of the class library: an opaque rectangle without text.
    RECT solid{40, 0, 50, 10};
    EXPECT_TRUE(ExtTextOutW(c.dc(), 0, 0, ETO_OPAQUE, &solid, nullptr, 0, nullptr));
    EXPECT_EQ(c.at(45, 5), bk);
    EXPECT_EQ(c.at(50, 5), kPaper);
    // Text aligned to its baseline and right end.
    c.fill(kPaper);
    SetTextAlign(c.dc(), TA_RIGHT | TA_BASELINE);
    // The point (70,20) is now the right end and the baseline. Ink may reach below row 20 by no
    // more than the descent, and must come down close to the baseline.
    TextOutW(c.dc(), 70, 20, L"Mute", 4);
    box = c.ink_box(kPaper);
    EXPECT_LE(box.right, 70);
    EXPECT_LE(box.bottom, 20 + c.metrics().tmDescent);
    EXPECT_GT(box.bottom, 18);
}

TEST(Text, AntiAliasedUnlessAskedOtherwiseAndSafeOnIndexedSurfaces) {
    for (BYTE quality : {DEFAULT_QUALITY, NONANTIALIASED_QUALITY}) {
        TextCanvas c(80, 30, make_font(-16, FW_NORMAL, L"Tahoma", quality));
        TextOutW(c.dc(), 2, 2, L"Round", 5);
        // Smoothed edges add blends between ink and paper, while plain glyphs leave exactly those
        // two colours.
        std::set<COLORREF> colours;
        for (int y = 0; y < 30; ++y)
            for (int x = 0; x < 80; ++x)
                colours.insert(c.at(x, y));
        if (quality == DEFAULT_QUALITY)
            EXPECT_GT(colours.size(), 4u);
        else
            EXPECT_EQ(colours.size(), 2u);
    }
    for (int bpp : {1, 8}) {
        TextCanvas c(80, 30, make_font(-16), bpp);
        SetTextColor(c.dc(), kInk);
        TextOutW(c.dc(), 2, 2, L"Round", 5);
        EXPECT_GT(c.count(kInk), 20) << bpp;
        // Ink and paper together make up the whole canvas, so no blended edge has been mapped to
        // some other palette colour.
        EXPECT_EQ(c.count(kInk) + c.count(kPaper), 80 * 30) << bpp;
    }
}

// Draws the sample: several faces, sizes and weights on a 24-bit surface like the program's.
void draw_sample(DibCanvas& c) {
    c.fill(kPaper);
    SetBkMode(c.dc(), TRANSPARENT);
    struct Line {
        int height, weight;
        const wchar_t* face;
        COLORREF color;
        const wchar_t* text;
    };
    const Line lines[] = {
        {-13, FW_BOLD, L"Tahoma", RGB(0, 0, 255), L"Settings : Sounds"},
        {-18, FW_BOLD, L"Tahoma", RGB(0, 0, 0), L"Reset existed command?"},
        {16, FW_NORMAL, L"CCF", RGB(160, 0, 0), L"Vol + \u00e9\u00df\u20ac \U0001D11E"},
        {-12, FW_NORMAL, L"Courier New", RGB(0, 100, 0), L"0123456789 ABC"},
    };
    int y = 2;
    for (const Line& l : lines) {
        HFONT f = make_font(l.height, l.weight, l.face);
        HGDIOBJ old = SelectObject(c.dc(), f);
        SetTextColor(c.dc(), l.color);
        RECT r{4, y, c.width() - 4, y + 40};
        // DrawTextW returns the height of the line, so each line starts two pixels below the one
        // before, whatever its font size.
        y += DrawTextW(c.dc(), l.text, -1, &r, DT_SINGLELINE | DT_END_ELLIPSIS) + 2;
        // The font is made anew for each line, so it has to be deselected and deleted before the
        // next.
        SelectObject(c.dc(), old);
        DeleteObject(f);
    }
}

TEST(Text, SampleIsTheSameOnEveryDrawingAndSurvivesAPngRoundTrip) {
    DibCanvas first(200, 90, 24), second(200, 90, 24);
    draw_sample(first);
    draw_sample(second);
    // A row of 200 pixels takes 600 bytes, a multiple of four, so rows have no padding and the
    // comparison covers just pixel data.
    ASSERT_EQ(std::memcmp(first.bits(), second.bits(), 200 * 3 * 90), 0);
    std::string path = output_path("gdi_text_sample.png");
    ASSERT_TRUE(write_png(path, first.dc(), 200, 90)) << path;
    int w = 0, h = 0;
    std::vector<COLORREF> pixels;
    ASSERT_TRUE(read_png(path, w, h, pixels));
    // The size is checked first, because the index below relies on w and h matching the canvas.
    ASSERT_EQ(w, 200);
    ASSERT_EQ(h, 90);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            ASSERT_EQ(pixels[static_cast<size_t>(y) * w + x], first.at(x, y)) << x << "," << y;
    EXPECT_GT(first.count(RGB(0, 0, 255)), 20); // the bold line is drawn in full ink
}

} // namespace
