// Without the face library the program runs on: empty buttons that are neither drawn nor hit.
// (A binary of its own: once loaded, the library stays for the life of the process.)
#include "panel_fixture.h"
#include "platform/gdi/objects.h"
#include "remote/views/face_library.h"

namespace views_test {
namespace {

class NoFaceLibrary : public PanelTest {
  protected:
    NoFaceLibrary() : PanelTest(false) {}
};

TEST_F(NoFaceLibrary, ThePanelShowsItsBackgroundAndNoButtonTakesATap) {
    const size_t before = handheld::gdi::live_object_count();
    Device().m_backgroundColor = RGB(40, 48, 64);
    ButtonOf(L"CH1")->AddCode(NecCode(0xA05F));
    Start();
    EXPECT_EQ(GetButtonFaceLibrary(), nullptr);
    auto shot = driver_.screen();
    for (int y = 0; y < 270; y += 7)
        for (int x = 0; x < 240; x += 7)
            ASSERT_EQ(shot.at(x, y), RGB(40, 48, 64)) << x << "," << y;
    EXPECT_TRUE(ViewOf(L"CH1")->GetRect().IsRectEmpty());
    driver_.tap(20, 20);
    EXPECT_TRUE(handheld::infrared::emitted().empty());
    driver_.rotate(handheld::screen::Orientation::landscape);
    driver_.rotate(handheld::screen::Orientation::portrait);
    Stop();
    EXPECT_EQ(handheld::gdi::live_object_count(), before);
}

} // namespace
} // namespace views_test
