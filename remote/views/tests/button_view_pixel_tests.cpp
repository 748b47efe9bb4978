// Button views on a small fixture face library: the tint, the hit test against the face's shape,
// the landscape mapping of positions and drags, and label placement.
#include "platform/gdi/objects.h"
#include "remote/views/button_view.h"
#include "views_fixture.h"

namespace {

using handheld::screen::Orientation;
using views_test::TurnScreen;
using ButtonViewPixels = views_test::ViewsTest;

constexpr COLORREF kButton = RGB(60, 120, 240);
constexpr COLORREF kDeviceBack = RGB(10, 20, 30);
constexpr COLORREF kCanvas = RGB(1, 2, 3);

// Builds a main button with no codes. Positions are stored as WORD, so a negative x or y would
// wrap to a large value.
CButtonModel Button(const wchar_t* face, int x = 0, int y = 0, const wchar_t* label = L"") {
    CButtonModel model(TRUE);
    model.SetFace(face);
    model.SetLabel(label);
    model.SetColor(kButton);
    model.SetKind(kMainButton);
    model.SetPosition(static_cast<WORD>(x), static_cast<WORD>(y));
    return model;
}

// Gives the expected blend for a coverage from 0, all under, to 255, all over. The two products
// are divided and truncated separately, so the sum can fall one short: mixing 200 with 200 at 128
// gives 99 + 100 = 199. Merging the divisions would change the expected values.
COLORREF Mix(COLORREF under, COLORREF over, int coverage) {
    auto one = [&](int u, int o) { return u * (255 - coverage) / 255 + coverage * o / 255; };
    return RGB(one(GetRValue(under), GetRValue(over)), one(GetGValue(under), GetGValue(over)),
               one(GetBValue(under), GetBValue(over)));
}

TEST_F(ButtonViewPixels, TheTintShadesTheButtonColourAndBlendsByCoverage) {
    Device().m_backgroundColor = kDeviceBack;
    CDibSurface picture; // a background picture of one colour
    picture.Create(nullptr, 8, 8);
    const COLORREF kPicture = RGB(200, 100, 50);
    Fill(picture, kPicture);
    // The fraction is dropped, not rounded, hence 115.
    const COLORREF grey = RGB(115, 115, 115); // 0.299 * 60 + 0.587 * 120 + 0.114 * 240 = 115.74

    // In the top row, shade 170 leaves the colour as it is, 0 gives black and 255 white; a pressed
    // button ignores the shade and halves each channel. Transparency replaces the button colour
    // with the picture's, but only when there is a picture. In learning mode a button without
    // codes blends over white instead of the device colour.
    struct Case {
        const char* what;
        RemoteMode mode;
        bool withPicture;
        bool transparent;
        bool pressed;
        COLORREF expected[6]; // top row shades 170, 0, 255; bottom coverage 0, 128, 255
    } cases[] = {
        {"normal",
         RemoteNormal,
         false,
         false,
         false,
         {kButton, 0, RGB(255, 255, 255), kCanvas, Mix(kDeviceBack, kButton, 128), kButton}},
        {"pressed halves",
         RemoteNormal,
         false,
         false,
         true,
         {RGB(30, 60, 120), RGB(30, 60, 120), RGB(30, 60, 120), kCanvas,
          Mix(kDeviceBack, RGB(30, 60, 120), 128), RGB(30, 60, 120)}},
        {"over a picture",
         RemoteNormal,
         true,
         false,
         false,
         {kButton, 0, RGB(255, 255, 255), kCanvas, Mix(kPicture, kButton, 128), kButton}},
        {"transparent over a picture",
         RemoteNormal,
         true,
         true,
         false,
         {kPicture, 0, RGB(255, 255, 255), kCanvas, Mix(kPicture, kPicture, 128), kPicture}},
        {"transparent without a picture",
         RemoteNormal,
         false,
         true,
         false,
         {kButton, 0, RGB(255, 255, 255), kCanvas, Mix(kDeviceBack, kButton, 128), kButton}},
        {"learning without codes is grey",
         RemoteLearning,
         false,
         false,
         false,
         {grey, 0, RGB(255, 255, 255), kCanvas, Mix(RGB(255, 255, 255), grey, 128), grey}},
    };
    for (const Case& c : cases) {
        // The device settings outlive a single case, so the flag is set each time, including back
        // to false.
        Device().m_transparentButtons = c.transparent;
        CButtonModel model = Button(L"TINT");
        CButtonView view(nullptr, &model, FALSE);
        view.ApplyLayout();
        if (c.mode == RemoteLearning)
            view.Learn();
        if (c.pressed) {
            BOOL redraw = FALSE, handled = FALSE;
            // The press is never released, so the view is still pressed when it draws. It lasts
            // only until the view is destroyed at the end of the iteration.
            ASSERT_TRUE(view.OnStylusDown(CPoint(0, 0), redraw, handled));
        }
        CDibSurface canvas;
        canvas.Create(nullptr, 8, 8);
        // The canvas colour survives only where coverage is 0. At partial coverage the face blends
        // with the picture or the device colour, not with what the canvas already holds.
        Fill(canvas, kCanvas);
        view.Draw(canvas.GetCDC(), c.withPicture ? &picture : nullptr);
        // The index runs row by row over the 3 by 2 face: index 4 is pixel (1, 1), the one with
        // coverage 128.
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(PixelOf(canvas, i % 3, i / 3), c.expected[i]) << c.what << " pixel " << i;
    }
}

TEST_F(ButtonViewPixels, ALearnedButtonKeepsItsColourInLearningMode) {
    CButtonModel model = Button(L"TINT");
    // Even a default-constructed code counts as learned. Without it, pixel (0, 0) would be grey in
    // learning mode.
    model.AddCode(CIrCode());
    CButtonView view(nullptr, &model, FALSE);
    view.ApplyLayout();
    view.Learn();
    CDibSurface canvas;
    canvas.Create(nullptr, 4, 4);
    view.Draw(canvas.GetCDC(), nullptr);
    EXPECT_EQ(PixelOf(canvas, 0, 0), kButton);
}

// The face starts at x = 6 and the picture ends after x = 6, so pixel (7, 1), the half-covered
// one, has no picture beneath it. A surface that was never created must act the same way as one
// that is too small.
TEST_F(ButtonViewPixels, BeyondThePictureTheDeviceColourLiesUnderTheButton) {
    Device().m_backgroundColor = kDeviceBack;
    CButtonModel model = Button(L"TINT", 6, 0);
    CButtonView view(nullptr, &model, FALSE);
    view.ApplyLayout();
    CDibSurface picture;
    picture.Create(nullptr, 7, 4); // covers only the face's first column
    Fill(picture, RGB(200, 0, 0));
    CDibSurface empty;
    for (const CDibSurface* under : {&picture, &empty}) {
        CDibSurface canvas;
        canvas.Create(nullptr, 10, 4);
        view.Draw(canvas.GetCDC(), under);
        EXPECT_EQ(PixelOf(canvas, 7, 1), Mix(kDeviceBack, kButton, 128));
    }
}

TEST_F(ButtonViewPixels, ATapOnTheUncoveredCornerOfARoundFaceMisses) {
    CButtonModel model = Button(L"ROUND", 20, 30);
    CButtonView view(nullptr, &model, FALSE);
    view.ApplyLayout();
    EXPECT_EQ(view.GetRect(), CRect(20, 30, 30, 40));
    // The right and bottom edges lie outside the rectangle, so (30, 35) and (25, 40) miss. (20,
    // 30) and (29, 39) are inside it but miss because the face does not cover its corners.
    struct Case {
        CPoint point;
        BOOL hit;
    } cases[] = {{{20, 30}, FALSE}, {{25, 35}, TRUE},  {{29, 39}, FALSE}, {{20, 35}, TRUE},
                 {{30, 35}, FALSE}, {{25, 40}, FALSE}, {{19, 35}, FALSE}};
    for (const Case& c : cases) {
        EXPECT_EQ(view.HitTest(c.point), c.hit) << c.point.x << "," << c.point.y;
        BOOL redraw = FALSE, handled = FALSE;
        EXPECT_EQ(view.OnStylusDown(c.point, redraw, handled), c.hit);
        EXPECT_EQ(handled, c.hit);
        // Ends the press so that the next point starts from an idle button.
        view.OnStylusUp(c.point, redraw, handled);
    }
}

TEST_F(ButtonViewPixels, LandscapeTurnsPositionsAndDrags) {
    CButtonModel model = Button(L"WIDE", 10, 20, L"LBL");
    CButtonView view(nullptr, &model, TRUE);
    view.ApplyLayout();
    EXPECT_EQ(view.GetPosition(), CPoint(10, 20));
    // The face centre is (20, 5) from its corner, and the label is drawn 2 pixels up and left of
    // that, which centres it.
    EXPECT_EQ(view.GetLabelPosition(), CPoint(10 + 20 - 2, 20 + 5 - 2));
    TurnScreen(Orientation::landscape);
    // Portrait y becomes landscape x, and landscape y is 240 - x - width: 240 - 10 - 40 = 190. The
    // label centre is mirrored by pixel index, so 20 becomes 40 - 1 - 20 = 19.
    EXPECT_EQ(view.GetPosition(), CPoint(20, 190));
    EXPECT_EQ(view.GetRect().Size(), CSize(10, 40)); // the face turned with the screen
    EXPECT_EQ(view.GetLabelPosition(), CPoint(20 + 5 - 2, 190 + 19 - 2));

    // The drags add up. Moving right by 5 in landscape raises the stored y from 20 to 25; moving
    // down by 5 lowers the stored x from 10 to 5; the last one moves both back by one, to (6, 24).
    struct Drag {
        CPoint by;
        int x, y; // the stored portrait place afterwards
    } drags[] = {{{5, 0}, 10, 25}, {{0, 5}, 5, 25}, {{-1, -1}, 6, 24}};
    for (const Drag& d : drags) {
        // The position is read again each time because the previous drag moved the button.
        CPoint from = view.GetPosition() + CPoint(2, 2);
        BOOL redraw = FALSE, handled = FALSE;
        ASSERT_TRUE(view.OnStylusDown(from, redraw, handled));
        EXPECT_TRUE(view.OnStylusMove(from + d.by, redraw, handled));
        view.OnStylusUp(from + d.by, redraw, handled);
        EXPECT_EQ(model.GetX(), d.x);
        EXPECT_EQ(model.GetY(), d.y);
    }
    TurnScreen(Orientation::portrait);
    EXPECT_EQ(view.GetPosition(), CPoint(6, 24));
    EXPECT_EQ(view.GetRect().Size(), CSize(40, 10));
}

TEST_F(ButtonViewPixels, ADragStopsWhenTheStylusLeavesTheFace) {
    CButtonModel model = Button(L"WIDE", 0, 0);
    CButtonView view(nullptr, &model, TRUE);
    view.ApplyLayout();
    BOOL redraw = FALSE, handled = FALSE;
    // The face covers x from 0 to 39. A move to 39 is still on it and shifts the button by one; 60
    // is beyond it even after that shift.
    ASSERT_TRUE(view.OnStylusDown(CPoint(38, 5), redraw, handled));
    EXPECT_TRUE(view.IsSelected());
    EXPECT_TRUE(view.OnStylusMove(CPoint(39, 5), redraw, handled)); // on the face: moves
    EXPECT_EQ(model.GetX(), 1);
    // Cleared because the earlier calls may have set the flags, and a stale TRUE would hide
    // whether this move was handled.
    redraw = handled = FALSE;
    EXPECT_FALSE(view.OnStylusMove(CPoint(60, 5), redraw, handled)); // too far: left behind
    EXPECT_FALSE(handled);
    EXPECT_EQ(model.GetX(), 1);
}

TEST_F(ButtonViewPixels, FlatFacesShortPointsAndMissingMasksAreHandled) {
    const size_t before = handheld::gdi::live_object_count();
    {
        // "FLAT_WIDE" takes its label centre from "WIDE".
        CButtonModel flat = Button(L"FLAT_WIDE", 0, 0, L"LBL");
        CButtonView flatView(nullptr, &flat, FALSE);
        flatView.ApplyLayout();
        // WIDE's centre (20, 5) less the 2-pixel label offset gives (18, 3).
        EXPECT_EQ(flatView.GetLabelPosition(), CPoint(18, 3));
        // "ROUND" has only two bytes of centre: none at all, the label sits on the corner.
        CButtonModel round = Button(L"ROUND", 50, 50, L"LBL");
        CButtonView roundView(nullptr, &round, FALSE);
        roundView.ApplyLayout();
        EXPECT_EQ(roundView.GetLabelPosition(), CPoint(48, 48));
        // A label without a mask and a face that does not exist draw without harm.
        CButtonModel nomask = Button(L"WIDE", 0, 0, L"NOMASK");
        CButtonModel missing = Button(L"NOSUCHFACE", 0, 0, L"NOSUCHLABEL");
        // The views are declared after their models, so they are destroyed first and never point
        // at a model that is gone.
        CButtonView nomaskView(nullptr, &nomask, FALSE);
        CButtonView missingView(nullptr, &missing, FALSE);
        nomaskView.ApplyLayout();
        missingView.ApplyLayout();
        CDibSurface canvas;
        canvas.Create(nullptr, 60, 60);
        nomaskView.Draw(canvas.GetCDC(), nullptr);
        missingView.Draw(canvas.GetCDC(), nullptr);
        // With no face the rectangle is empty, so even the button's own corner is not a hit.
        EXPECT_TRUE(missingView.GetRect().IsRectEmpty());
        EXPECT_FALSE(missingView.HitTest(CPoint(0, 0)));
        // Turns the screen while all these views are alive, so a re-layout must also cope with the
        // missing face and mask.
        TurnScreen(Orientation::landscape);
        TurnScreen(Orientation::portrait);
        // A view without a model must accept layout, drawing and a press.
        CButtonView noModel(nullptr, nullptr, FALSE);
        noModel.ApplyLayout();
        noModel.Draw(canvas.GetCDC(), nullptr);
        noModel.Press();
    }
    EXPECT_EQ(handheld::gdi::live_object_count(), before);
}

} // namespace
