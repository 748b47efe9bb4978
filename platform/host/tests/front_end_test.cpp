// The front-end loop shows the screen while the program draws on it and turns it from its own
// thread, and the presenter is closed from there too: under ThreadSanitizer nothing may race.
#include <gtest/gtest.h>

#include "platform/gdi/gdi.h"
#include "platform/host/front_end.h"
#include "platform/testing/temp_device.h"
#include "platform/user/user.h"
#include "platform/user/window_manager.h"

namespace {

TEST(HostFrontEnd, ScreenDrawnAndTurnedByTheProgramWhileShown) {
    handheld::testing::TempDevice device;
    handheld::host::HeadlessPresenter presenter;
    int code = handheld::host::run(
        presenter,
        [&presenter] {
            using handheld::screen::Orientation;
            for (int i = 0; i < 40; ++i) {
                handheld::screen::set_orientation(i % 2 ? Orientation::portrait
                                                        : Orientation::landscape);
                HDC dc = GetDC(nullptr);
                PatBlt(dc, 0, 0, 320, 320, i % 2 ? WHITENESS : BLACKNESS);
                ReleaseDC(nullptr, dc);
            }
            handheld::screen::set_orientation(Orientation::portrait);
            presenter.close();
            return 7;
        },
        std::chrono::milliseconds(1));
    EXPECT_EQ(code, 7);
    // The loop may stop before it shows the program's last turn: any frame it showed was whole.
    EXPECT_TRUE(presenter.width() == 240 || presenter.width() == 320) << presenter.width();
    EXPECT_EQ(presenter.width() == 240 ? 320 : 240, presenter.height());
}

} // namespace
