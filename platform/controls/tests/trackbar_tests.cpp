/*
 * Sends range, position and step messages, simulated drags and key presses to a slider and a
 * progress bar, then checks their answers, the notifications the host window recorded and, for the
 * progress bar, the drawn pixels. The host's event list collects over a whole test, so it is
 * cleared just before the action whose notifications are counted. Running the driver until idle
 * beforehand lets pending paints finish, so that their custom-draw notifications are not counted
 * with the later ones.
 */
#include "platform/controls/tests/control_fixture.h"
#include "platform/user/keys.h"

namespace handheld::controls::test {
namespace {

class Bars : public ControlTest {};

// The pause dialog's slider: 50 to 2000, its owner reads the position whenever it custom-draws.
TEST_F(Bars, TrackBarDraggedReportsEveryStepAndTheEnd) {
    HWND bar = make(TRACKBAR_CLASSW, L"", TBS_TOP, {8, 120, 228, 160}, 1000);
    SendMessageW(bar, TBM_SETRANGE, FALSE, MAKELPARAM(50, 2000));
    EXPECT_EQ(SendMessageW(bar, TBM_GETPOS, 0, 0), 50) << "the position stays within the range";
    driver.run_until_idle();
    RECT thumb{}, channel{};
    SendMessageW(bar, TBM_GETTHUMBRECT, 0, reinterpret_cast<LPARAM>(&thumb));
    SendMessageW(bar, TBM_GETCHANNELRECT, 0, reinterpret_cast<LPARAM>(&channel));
    host.events.clear();
    POINT from = at(bar, (thumb.left + thumb.right) / 2, (thumb.top + thumb.bottom) / 2);
    POINT middle = at(bar, (channel.left + channel.right) / 2, (thumb.top + thumb.bottom) / 2);
    driver.drag(from, middle, 4);
    LRESULT pos = SendMessageW(bar, TBM_GETPOS, 0, 0);
    // Half way along the channel is (50 + 2000) / 2 = 1025; the tolerance of 20 allows for whole
    // pixels each standing for several positions.
    EXPECT_NEAR(static_cast<double>(pos), 1025.0, 20.0);
    auto scrolls = host.of(WM_HSCROLL);
    // At least one tracking step plus the two closing codes; fewer would make the unsigned size()
    // - 2 below wrap around.
    ASSERT_GE(scrolls.size(), 3u);
    for (size_t i = 0; i + 2 < scrolls.size(); ++i)
        EXPECT_EQ(scrolls[i].code, TB_THUMBTRACK);
    EXPECT_EQ(scrolls[scrolls.size() - 2].code, TB_THUMBPOSITION);
    EXPECT_EQ(scrolls[scrolls.size() - 2].item, pos);
    EXPECT_EQ(scrolls.back().code, TB_ENDTRACK);
    // Dragged beyond the end it stops at the maximum.
    SendMessageW(bar, TBM_GETTHUMBRECT, 0, reinterpret_cast<LPARAM>(&thumb));
    // The target x of 239 lies past the bar's right edge at 228, so the pointer leaves the window
    // during the drag.
    driver.drag(at(bar, (thumb.left + thumb.right) / 2, 20), POINT{239, 140}, 4);
    EXPECT_EQ(SendMessageW(bar, TBM_GETPOS, 0, 0), 2000);
    // Keys move it by a line and a page.
    SendMessageW(bar, TBM_SETPAGESIZE, 0, 100);
    SetFocus(bar);
    // A page back from 2000 is 1900, then a line of 1 gives 1899.
    driver.press_key(VK_PRIOR);
    driver.press_key(VK_LEFT);
    EXPECT_EQ(SendMessageW(bar, TBM_GETPOS, 0, 0), 1899);
}

TEST_F(Bars, TrackBarCustomDrawsInStages) {
    HWND bar = make(TRACKBAR_CLASSW, L"", TBS_AUTOTICKS, {8, 120, 228, 160}, 1000);
    host.on_notify = [](NMHDR* n) -> std::optional<LRESULT> {
        if (n->code == NM_CUSTOMDRAW &&
            reinterpret_cast<NMCUSTOMDRAW*>(n)->dwDrawStage == CDDS_PREPAINT)
            return CDRF_NOTIFYITEMDRAW | CDRF_NOTIFYPOSTPAINT;
        return std::nullopt;
    };
    driver.run_until_idle();
    std::vector<UINT> stages;
    for (auto& e : host.of(WM_NOTIFY))
        if (e.code == NM_CUSTOMDRAW && e.from == bar)
            stages.push_back(e.item_state);
    // One item stage each for the tick marks, the channel and the thumb, between the stages for
    // the whole control.
    EXPECT_EQ(stages, (std::vector<UINT>{CDDS_PREPAINT, CDDS_ITEMPREPAINT, CDDS_ITEMPREPAINT,
                                         CDDS_ITEMPREPAINT, CDDS_POSTPAINT}));
    // Without the owner's interest only the first stage is asked.
    host.on_notify = nullptr;
    host.events.clear();
    SendMessageW(bar, TBM_SETPOS, TRUE, 30);
    driver.run_until_idle();
    EXPECT_EQ(host.count(WM_NOTIFY, NM_CUSTOMDRAW), 1);
    // The default range 0 to 100 with a tick at each position counts both ends, hence 101.
    EXPECT_EQ(SendMessageW(bar, TBM_GETNUMTICS, 0, 0), 101);
}

TEST_F(Bars, ProgressBarRangeStepsAndImmediateRedraw) {
    HWND bar = make(PROGRESS_CLASSW, L"", WS_BORDER | PBS_SMOOTH, {9, 55, 177, 75}, 1006);
    SendMessageW(bar, PBM_SETRANGE, 0, MAKELPARAM(0, 100));
    EXPECT_EQ(SendMessageW(bar, PBM_SETPOS, 150, 0), 0);
    EXPECT_EQ(SendMessageW(bar, PBM_GETPOS, 0, 0), 100) << "kept within the range";
    SendMessageW(bar, PBM_SETPOS, 50, 0);
    // Drawn at once, before the message loop runs again (recording blocks the loop).
    POINT left = at(bar, 10, 10), right = at(bar, 150, 10);
    screen::compose(true);
    auto surface = screen::surface();
    // At 50 of 100 about 84 of the 168 pixels are filled: x = 10 lies inside the filled part, x =
    // 150 outside.
    EXPECT_EQ(surface->color_at(left.x, left.y), GetSysColor(COLOR_HIGHLIGHT));
    EXPECT_EQ(surface->color_at(right.x, right.y), GetSysColor(COLOR_WINDOW));
    EXPECT_EQ(SendMessageW(bar, PBM_SETSTEP, 30, 0), 10);
    // Stepping answers with the position before the step: 50, then 80. The second step reaches
    // 110, which wraps to 10.
    EXPECT_EQ(SendMessageW(bar, PBM_STEPIT, 0, 0), 50);
    EXPECT_EQ(SendMessageW(bar, PBM_STEPIT, 0, 0), 80);
    EXPECT_EQ(SendMessageW(bar, PBM_GETPOS, 0, 0), 10) << "past the end it starts again";
    // Unlike a step, a delta is clamped: 10 - 20 stops at 0.
    EXPECT_EQ(SendMessageW(bar, PBM_DELTAPOS, static_cast<WPARAM>(-20), 0), 10);
    EXPECT_EQ(SendMessageW(bar, PBM_GETPOS, 0, 0), 0);
    PBRANGE range{};
    EXPECT_EQ(SendMessageW(bar, PBM_GETRANGE, TRUE, reinterpret_cast<LPARAM>(&range)), 0);
    EXPECT_EQ(range.iHigh, 100);
}

} // namespace
} // namespace handheld::controls::test
