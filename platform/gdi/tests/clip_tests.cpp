// Clipping: clip regions, clip rectangles, origins, and that every kind of call honours them.
#include <functional>
#include <gtest/gtest.h>

#include "pixel_helpers.h"

using namespace gdi_test;

namespace {

constexpr COLORREF kInk = RGB(200, 0, 0);
constexpr COLORREF kPaper = RGB(255, 255, 255);

// The rectangle reaches far past the small canvases on all sides, so only the clip and the canvas
// edge decide what is painted.
void fill_all(HDC dc, COLORREF color) {
    HBRUSH b = CreateSolidBrush(color);
    RECT r{-100, -100, 100, 100};
    FillRect(dc, &r, b);
    DeleteObject(b);
}

TEST(Clip, IntersectExcludeAndSelectShapeTheDrawableArea) {
    DibCanvas c(6, 4, 32);
    c.fill(kPaper);
    EXPECT_EQ(IntersectClipRect(c.dc(), 1, 0, 5, 4), SIMPLEREGION);
    // Cutting the middle out leaves a ring, which is no longer one rectangle. Its bounding box
    // stays at 1 to 5, so the box alone can't show the hole; the picture below does.
    EXPECT_EQ(ExcludeClipRect(c.dc(), 2, 1, 4, 3), COMPLEXREGION);
    RECT box;
    EXPECT_EQ(GetClipBox(c.dc(), &box), COMPLEXREGION);
    EXPECT_EQ(box.left, 1);
    EXPECT_EQ(box.right, 5);
    fill_all(c.dc(), kInk);
    EXPECT_EQ(c.picture(kInk, kPaper),
              (std::vector<std::string>{".####.", ".#..#.", ".#..#.", ".####."}));
    // A selected region is copied: changing it afterwards changes nothing.
    SelectClipRgn(c.dc(), nullptr);
    c.fill(kPaper);
    HRGN rgn = CreateRectRgn(0, 0, 1, 1);
    EXPECT_EQ(SelectClipRgn(c.dc(), rgn), SIMPLEREGION);
    SetRectRgn(rgn, 0, 0, 6, 4);
    fill_all(c.dc(), kInk);
    // If the context had kept the handle itself, the enlarged region would let all 24 pixels
    // through.
    EXPECT_EQ(c.count(kInk), 1);
    HRGN copy = CreateRectRgn(0, 0, 0, 0);
    // GetClipRgn returns 1 when a clip region is set and 0 when there is none, so the same call
    // tells both states apart.
    EXPECT_EQ(GetClipRgn(c.dc(), copy), 1);
    EXPECT_EQ(SelectClipRgn(c.dc(), nullptr), SIMPLEREGION);
    EXPECT_EQ(GetClipRgn(c.dc(), copy), 0);
    fill_all(c.dc(), kInk);
    EXPECT_EQ(c.count(kInk), 24);
    // Clipping everything away leaves nothing drawable.
    EXPECT_EQ(IntersectClipRect(c.dc(), 10, 10, 20, 20), NULLREGION);
    // A clipped pixel is reported as CLR_INVALID, not as the colour asked for.
    EXPECT_EQ(SetPixel(c.dc(), 0, 0, kPaper), CLR_INVALID);
    EXPECT_FALSE(PtVisible(c.dc(), 0, 0));
    DeleteObject(rgn);
    DeleteObject(copy);
}

TEST(Clip, OriginsMoveDrawingButClipRegionsStayInDeviceUnits) {
    DibCanvas c(6, 6, 24);
    c.fill(kPaper);
    POINT old;
    SetViewportOrgEx(c.dc(), 2, 2, &old);
    EXPECT_EQ(old.x, 0);
    SetPixel(c.dc(), 0, 0, kInk);
    EXPECT_EQ(GetPixel(c.dc(), 0, 0), kInk); // GetPixel goes through the same origin
    // The origin is put back so that the next check names the pixel by its device position, (2,
    // 2).
    SetViewportOrgEx(c.dc(), 0, 0, nullptr);
    EXPECT_EQ(c.at(2, 2), kInk);
    SetWindowOrgEx(c.dc(), 1, 1, nullptr);
    // IntersectClipRect takes logical units and stores device units.
    IntersectClipRect(c.dc(), 1, 1, 3, 3);
    // GetClipBox answers in logical units, so the origin must be zero again for the box to show
    // the stored device values; otherwise it would read 1 to 3.
    SetWindowOrgEx(c.dc(), 0, 0, nullptr);
    RECT box;
    GetClipBox(c.dc(), &box);
    EXPECT_EQ(box.left, 0);
    EXPECT_EQ(box.right, 2);
}

// Each call draws across the whole canvas; only the clip rectangle may change.
TEST(Clip, EveryDrawingCallHonoursTheClip) {
    DibCanvas src(8, 8, 32);
    src.fill(kInk);
    std::vector<std::pair<const char*, std::function<void(HDC)>>> calls = {
        {"FillRect", [](HDC dc) { fill_all(dc, kInk); }},
        {"BitBlt", [&](HDC dc) { BitBlt(dc, 0, 0, 8, 8, src.dc(), 0, 0, SRCCOPY); }},
        {"PatBlt", [](HDC dc) { PatBlt(dc, 0, 0, 8, 8, BLACKNESS); }},
        {"LineTo",
         [](HDC dc) {
             for (int y = 0; y < 8; ++y) {
                 MoveToEx(dc, 0, y, nullptr);
                 LineTo(dc, 8, y);
             }
         }},
        {"Rectangle",
         [](HDC dc) {
             // The outline lies in rows and columns 0 and 7, outside the clip, and the default
             // white brush would match the paper. Only a black filling leaves something to see.
             SelectObject(dc, GetStockObject(BLACK_BRUSH));
             Rectangle(dc, 0, 0, 8, 8);
         }},
        {"Ellipse",
         [](HDC dc) {
             SelectObject(dc, GetStockObject(BLACK_BRUSH));
             // The circle has radius 8 around (4, 4), enough to cover even the corners of the
             // canvas.
             Ellipse(dc, -4, -4, 12, 12);
         }},
        {"InvertRect",
         [](HDC dc) {
             RECT r{0, 0, 8, 8};
             InvertRect(dc, &r);
         }},
        {"DrawText",
         [](HDC dc) {
             RECT r{-2, -6, 8, 8};
             // DT_NOCLIP stops DrawText from limiting itself to its rectangle, so the context's
             // clip is all that holds the text back.
             DrawTextW(dc, L"WWW", 3, &r, DT_NOCLIP);
         }},
    };
    for (auto& [name, call] : calls) {
        // A new canvas for each call keeps ink and selected brushes from carrying over.
        DibCanvas c(8, 8, 32);
        c.fill(kPaper);
        IntersectClipRect(c.dc(), 2, 2, 5, 5);
        call(c.dc());
        RECT box = c.ink_box(kPaper);
        EXPECT_GE(box.left, 2) << name;
        EXPECT_GE(box.top, 2) << name;
        EXPECT_LE(box.right, 5) << name;
        EXPECT_LE(box.bottom, 5) << name;
        // A call that drew nothing could pass the four checks above without proving anything, so
        // some ink is required.
        EXPECT_LT(box.left, box.right) << name << " drew nothing at all";
    }
}

} // namespace
