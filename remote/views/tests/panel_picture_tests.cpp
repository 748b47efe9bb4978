// The panel's background picture: stretched under the buttons on the main panel in normal mode
// only, the device's colour where it is missing, and bad pictures and places that harm nothing.
#include <string>

#include "panel_fixture.h"
#include "platform/gdi/objects.h"

namespace views_test {
namespace {

using handheld::screen::Orientation;

constexpr COLORREF kBack = RGB(40, 48, 64);
constexpr COLORREF kPictureColor = RGB(250, 10, 10);
constexpr const wchar_t* kPicturePath = L"\\My Documents\\back.bmp";

// A 24-bit BMP file of one colour.
std::string SolidBmp(int width, int height, COLORREF color) {
    auto u32 = [](std::string& s, uint32_t v) {
        for (int i = 0; i < 4; ++i)
            s += static_cast<char>((v >> (8 * i)) & 0xFF);
    };
    auto u16 = [](std::string& s, uint16_t v) {
        s += static_cast<char>(v & 0xFF);
        s += static_cast<char>(v >> 8);
    };
    const int row = (width * 3 + 3) / 4 * 4;
    std::string pixels;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            pixels += static_cast<char>(GetBValue(color));
            pixels += static_cast<char>(GetGValue(color));
            pixels += static_cast<char>(GetRValue(color));
        }
        pixels.append(row - width * 3, '\0');
    }
    std::string file = "BM";
    u32(file, 54 + pixels.size());
    u32(file, 0);
    u32(file, 54);
    u32(file, 40);
    u32(file, width);
    u32(file, height);
    u16(file, 1);
    u16(file, 24);
    u32(file, 0);
    u32(file, pixels.size());
    u32(file, 0);
    u32(file, 0);
    u32(file, 0);
    u32(file, 0);
    return file + pixels;
}

class PanelPicture : public PanelTest {
  protected:
    PanelPicture() {
        Device().m_backgroundColor = kBack;
        Device().m_pictureOn = TRUE;
        Device().m_picturePath = kPicturePath;
    }
    // A panel point that no button covers.
    POINT FreePoint() const {
        CRemotePanelView* panel = Panel();
        CRect client;
        panel->GetClientRect(&client);
        for (int y = 2; y < client.bottom - 2; ++y)
            for (int x = 2; x < client.right - 2; ++x) {
                bool covered = false;
                for (int i = 0; i < panel->GetViewCount() && !covered; ++i) {
                    CRect r = panel->GetView(i)->GetRect();
                    r.InflateRect(1, 1);
                    covered = r.PtInRect(CPoint(x, y)) != FALSE;
                }
                if (!covered)
                    return {x, y};
            }
        ADD_FAILURE() << "no free point";
        return {0, 0};
    }
    void WritePicture(int width, int height) {
        device_.write_file(kPicturePath, SolidBmp(width, height, kPictureColor));
    }
};

TEST_F(PanelPicture, ThePictureFillsTheMainPanelInNormalModeOnly) {
    WritePicture(60, 50); // smaller than the panel: stretched over all of it
    Start();
    for (Orientation orientation : {Orientation::portrait, Orientation::landscape}) {
        driver_.rotate(orientation);
        POINT free = FreePoint();
        EXPECT_EQ(driver_.screen().at(free.x, free.y), kPictureColor);
        OnProgram([&] { host_->SetLearningMode(); });
        EXPECT_EQ(driver_.screen().at(free.x, free.y), RGB(255, 255, 255));
        OnProgram([&] {
            host_->SetNormalMode();
            host_->CreatePanelView(kFunctionPanel);
        });
        free = FreePoint();
        EXPECT_EQ(driver_.screen().at(free.x, free.y), RGB(200, 200, 200)); // despite the picture
        OnProgram([&] { host_->CreatePanelView(kMainPanel); });
    }
}

TEST_F(PanelPicture, TransparentButtonsShowOnlyTheirShadingOverThePicture) {
    WritePicture(240, 270);
    Device().m_transparentButtons = TRUE;
    Start();
    // The middle of a channel button is shaded picture: red, no trace of the button's blue.
    const POINT on = PointOn(L"CH7");
    const COLORREF middle = driver_.screen().at(on.x, on.y + 12);
    EXPECT_GT(GetRValue(middle), 3 * GetBValue(middle) + 10);
}

TEST_F(PanelPicture, ATapRedrawsAButtonAsTheFullPaintDoes) {
    WritePicture(240, 270);
    Start();
    OnProgram([&] { host_->SetLearningMode(); });
    const POINT on = PointOn(L"CH4");
    driver_.advance(5000);
    driver_.tap(on.x, on.y); // nothing comes: the button stays empty and is drawn again
    const auto afterTap = driver_.screen();
    OnProgram([&] {
        Panel()->Invalidate();
        Panel()->UpdateWindow();
    });
    const auto repainted = driver_.screen();
    const CRect r = ViewOf(L"CH4")->GetRect();
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x)
            ASSERT_EQ(afterTap.at(x, y), repainted.at(x, y)) << x << "," << y;
}

TEST_F(PanelPicture, BadPicturesAndButtonsPastThePanelHarmNothing) {
    const size_t before = handheld::gdi::live_object_count();
    device_.write_file(kPicturePath, "BM not really a picture");
    Start();
    const POINT free = FreePoint();
    EXPECT_EQ(driver_.screen().at(free.x, free.y), kBack); // no picture: the device's colour
    WritePicture(30, 20);
    OnProgram([&] {
        host_->ReloadBackground();
        Panel()->Invalidate();
    });
    EXPECT_EQ(driver_.screen().at(free.x, free.y), kPictureColor);
    // A button dragged half out of the panel is drawn with the device's colour beyond it.
    OnProgram([&] { host_->SetDesignMode(); });
    const POINT from = PointOn(L"CH5");
    driver_.drag(from, {from.x + 40, from.y}, 40);
    OnProgram([&] { host_->SetNormalMode(); });
    driver_.rotate(Orientation::landscape);
    driver_.rotate(Orientation::portrait);
    driver_.screen();
    Stop();
    EXPECT_EQ(handheld::gdi::live_object_count(), before);
}

} // namespace
} // namespace views_test
