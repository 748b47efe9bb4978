// The remote panel with the real face library and the default receiver layout, driven through
// the test driver: the screens, sending, learning, design mode and hot keys.
#include "panel_fixture.h"
#include "remote/views/face_library.h"
#include "remote/views/panel_dialogs.h"
#include <algorithm>
#include <chrono>

#include "platform/gdi/objects.h"
#include "platform/hardware/infrared.h"
#include "platform/kernel/clock.h"
#include "platform/shell/gesture.h"
#include "platform/user/menus/menus.h"
#include "platform/user/message_box.h"
#include "platform/user/resources/resources.h"

namespace views_test {
namespace {

namespace ir = handheld::infrared;
using handheld::screen::Orientation;

constexpr unsigned kAddress = 0xC03F;
constexpr uint64_t kPower = 0x00FF;
constexpr uint64_t kOne = 0xA05F;
constexpr uint64_t kTwo = 0x609F;

class RemotePanel : public PanelTest {
  protected:
    std::vector<NecFrame> Sent() { return DecodeNec(ir::emitted()); }
};

// The screens a person reviews: every button and label must be told apart.
TEST_F(RemotePanel, ScreensInBothOrientations) {
    Device().m_backgroundColor = RGB(40, 48, 64);
    ButtonOf(L"CH1")->AddCode(NecCode(kOne));
    ButtonOf(L"PW")->AddCode(NecCode(kPower));
    Start();
    for (Orientation orientation : {Orientation::portrait, Orientation::landscape}) {
        const std::string suffix =
            orientation == Orientation::portrait ? "_portrait" : "_landscape";
        driver_.rotate(orientation);
        OnProgram([&] { host_->SetNormalMode(); });
        ExpectScreen(("main_panel" + suffix).c_str());
        OnProgram([&] { host_->SetLearningMode(); });
        ExpectScreen(("learning_mode" + suffix).c_str());
        OnProgram([&] {
            host_->SetDesignMode();
            BOOL redraw = FALSE, handled = FALSE;
            CButtonView* view = ViewOf(L"MUTE");
            view->OnStylusDown(view->GetRect().CenterPoint(), redraw, handled);
            Panel()->Invalidate();
        });
        ExpectScreen(("design_mode" + suffix).c_str());
        OnProgram([&] {
            host_->SetNormalMode();
            host_->CreatePanelView(kFunctionPanel);
        });
        ExpectScreen(("function_panel" + suffix).c_str());
        OnProgram([&] { host_->CreatePanelView(kMainPanel); });
    }
}

TEST_F(RemotePanel, LabelsTurnedByTheButtonRotationAreCentredAgain) {
    Start();
    auto centreOf = [&](const wchar_t* key) {
        CButtonView* view = ViewOf(key);
        int dx = 0, dy = 0;
        FindLabelCentre(view->GetModel()->GetFace(), GetScreenOrientation() == kLandscape, dx, dy);
        return view->GetPosition() + CPoint(dx, dy);
    };
    for (DWORD rotation : {1u, 2u, 3u, 0u}) {
        app_->SetButtonRotation(rotation);
        OnProgram([&] { host_->ReloadBackground(); });
        // The labels are 32 by 28: turned a quarter, 28 by 32, centred all the same.
        const CPoint size = rotation % 2 ? CPoint(28, 32) : CPoint(32, 28);
        for (const wchar_t* key : {L"CH1", L"MUTE", L"F3"})
            EXPECT_EQ(ViewOf(key)->GetLabelPosition(),
                      centreOf(key) + CPoint(-size.x / 2, -size.y / 2))
                << rotation;
    }
}

TEST_F(RemotePanel, ATapSendsOnceAndAHeldStylusRepeatsUntilTheLift) {
    ButtonOf(L"CH1")->AddCode(NecCode(kOne));
    Start();
    const POINT on = PointOn(L"CH1");
    driver_.tap(on.x, on.y);
    Settle();
    EXPECT_EQ(Sent(), (std::vector<NecFrame>{{kAddress, kOne}}));

    ir::clear_output();
    driver_.hold_stylus(on.x, on.y, 300);
    Settle();
    const size_t held = Sent().size();
    // A frame and its gap take about 180 ms: held 300 ms, the press sends twice or three times.
    EXPECT_GE(held, 2u);
    EXPECT_LE(held, 3u);
    EXPECT_FALSE(ViewOf(L"CH1")->IsPressed());
    driver_.advance(1000);
    EXPECT_EQ(Sent().size(), held); // nothing after the lift
}

TEST_F(RemotePanel, TwoCodesAlternateFromWhereTheLastPressStopped) {
    CButtonModel* button = ButtonOf(L"CH2");
    button->AddCode(NecCode(kOne));
    button->AddCode(NecCode(kTwo));
    Start();
    const POINT on = PointOn(L"CH2");
    driver_.tap(on.x, on.y);
    Settle();
    EXPECT_EQ(Sent(),
              (std::vector<NecFrame>{{kAddress, kOne}, {kAddress, kTwo}, {kAddress, kOne}}));
    ir::clear_output();
    driver_.tap(on.x, on.y);
    Settle();
    EXPECT_EQ(Sent(),
              (std::vector<NecFrame>{{kAddress, kTwo}, {kAddress, kOne}, {kAddress, kTwo}}));
}

TEST_F(RemotePanel, TheFirstViewInOrderTakesATapInAnOverlap) {
    // CH2 moved under CH1's right part: CH1 comes first in the device's order and is drawn
    // below CH2.
    ButtonOf(L"CH1")->AddCode(NecCode(kOne));
    ButtonOf(L"CH2")->AddCode(NecCode(kTwo));
    ButtonOf(L"CH2")->SetPosition(30, 1);
    Start();
    driver_.tap(40, 20);
    Settle();
    EXPECT_EQ(Sent(), (std::vector<NecFrame>{{kAddress, kOne}}));
}

TEST_F(RemotePanel, AHardwareKeySendsOnlyWhileTheRemoteIsActive) {
    ButtonOf(L"PW")->AddCode(NecCode(kPower));
    ButtonOf(L"PW")->SetHardwareKey(VK_APP1);
    Start();
    driver_.press_hardware_key(VK_APP1);
    Settle();
    EXPECT_EQ(Sent(), (std::vector<NecFrame>{{kAddress, kPower}}));

    // The remote is no longer active (as the remote view tells the host): the keys go back to
    // the system.
    ir::clear_output();
    OnProgram([&] { host_->SendMessage(WM_ACTIVATE, WA_INACTIVE, 0); });
    driver_.press_hardware_key(VK_APP1);
    Settle();
    EXPECT_TRUE(Sent().empty());

    // Active again, then the panel is re-created (the function-panel toggle): its keys count.
    OnProgram([&] { host_->SendMessage(WM_ACTIVATE, WA_ACTIVE, 0); });
    OnProgram([&] { host_->CreatePanelView(kMainPanel); });
    driver_.press_hardware_key(VK_APP1);
    Settle();
    EXPECT_EQ(Sent().size(), 1u);

    // The button deleted in design mode: its key is let go.
    ir::clear_output();
    OnProgram([&] { host_->SetDesignMode(); });
    const POINT on = PointOn(L"PW");
    driver_.respond(handheld::shell::kGestureKind, [](const auto&) { return GN_CONTEXTMENU; });
    driver_.respond(L"popup_menu", handheld::menus::choose(L"Delete"));
    driver_.tap(on.x, on.y);
    Settle();
    EXPECT_EQ(ButtonOf(L"PW"), nullptr);
    driver_.press_hardware_key(VK_APP1);
    Settle();
    EXPECT_TRUE(Sent().empty());
}

TEST_F(RemotePanel, APanelThatGoesLetsGoOfItsHotKeys) {
    ButtonOf(L"PW")->AddCode(NecCode(kPower));
    ButtonOf(L"PW")->SetHardwareKey(VK_APP1);
    Start();
    OnProgram([&] { Panel()->DestroyWindow(); });
    driver_.press_hardware_key(VK_APP1);
    Settle();
    EXPECT_TRUE(Sent().empty());
}

TEST_F(RemotePanel, TwoQuickVoiceTapsEachPressTheirOwnButton) {
    // "one" sends one frame, "two" three: the frames sent tell which buttons were pressed.
    ButtonOf(L"CH1")->AddCode(NecCode(kOne));
    ButtonOf(L"CH1")->SetCommandName(L"one");
    for (int i = 0; i < 3; ++i)
        ButtonOf(L"CH2")->AddCode(NecCode(kTwo));
    ButtonOf(L"CH2")->SetCommandName(L"two");
    Start();
    // One frame's carrier cycles; reading the cycles, unlike the entries, does not end the
    // burst being sent.
    const POINT on = PointOn(L"CH1");
    driver_.tap(on.x, on.y);
    Settle();
    const size_t frameCycles = ir::carrier_cycles();
    ASSERT_GT(frameCycles, 0u);
    ir::clear_output();
    // The tap threads run in real time and hold each press for 500 ms of the clock, which is
    // moved on while they wait in it.
    auto runUntil = [&](auto condition) {
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!condition() && std::chrono::steady_clock::now() < limit) {
            driver_.run_until(condition, std::chrono::milliseconds(20));
            driver_.advance(20);
        }
        return condition();
    };
    // "two" is spoken once "one" has sent its frame, while its tap still holds the stylus
    // down: the taps overlap, and the order of their frames, which two threads started together
    // would leave to the scheduler, is the same in every run.
    OnProgram([&] { host_->PressByName(L"one"); });
    ASSERT_TRUE(runUntil([&] { return ir::carrier_cycles() >= frameCycles; }));
    OnProgram([&] {
        host_->PressByName(L"two");
        host_->PressByName(L"nobody"); // no such command: nothing
    });
    ASSERT_TRUE(runUntil([&] {
        return ir::carrier_cycles() >= 4 * frameCycles && !ViewOf(L"CH1")->IsPressed() &&
               !ViewOf(L"CH2")->IsPressed();
    }));
    driver_.advance(1000);
    EXPECT_EQ(ir::carrier_cycles(), 4 * frameCycles);
}

TEST_F(RemotePanel, AHotKeyInLearningModeLearns) {
    ButtonOf(L"MUTE")->SetHardwareKey(VK_APP2);
    Start();
    OnProgram([&] { host_->SetLearningMode(); });
    PlayNec(kTwo);
    driver_.press_hardware_key(VK_APP2);
    Settle();
    ASSERT_EQ(ButtonOf(L"MUTE")->GetCodeCount(), 1);
    EXPECT_EQ(DecodeNec(EntriesOf(ButtonOf(L"MUTE")->GetCodes().GetHead())).front(),
              (NecFrame{kAddress, kTwo}));
}

TEST_F(RemotePanel, LearningReplacesACodeOnlyWhenTheUserSaysYes) {
    CButtonModel* button = ButtonOf(L"CH3");
    button->AddCode(NecCode(kOne));
    Start();
    OnProgram([&] { host_->SetLearningMode(); });
    const POINT on = PointOn(L"CH3");

    // "No": the codes stay, nothing is learned.
    driver_.answer_message_box(IDNO);
    driver_.tap(on.x, on.y);
    Settle();
    auto boxes = handheld::message_boxes::shown();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, L"Reset existed command?");
    EXPECT_EQ(boxes[0].caption, L"Warning");
    ASSERT_EQ(button->GetCodeCount(), 1);
    EXPECT_EQ(DecodeNec(EntriesOf(button->GetCodes().GetHead())).front(),
              (NecFrame{kAddress, kOne}));

    // "Yes": the real remote's button is learned in place of the old code.
    driver_.answer_message_box(IDYES);
    PlayNec(kTwo);
    driver_.tap(on.x, on.y);
    Settle();
    ASSERT_EQ(button->GetCodeCount(), 1);
    EXPECT_EQ(DecodeNec(EntriesOf(button->GetCodes().GetHead())).front(),
              (NecFrame{kAddress, kTwo}));
    EXPECT_EQ(::GetWindow(Panel()->m_hWnd, GW_CHILD), nullptr)
        << "the hint goes when learning ends";

    // "Yes" and nothing comes: the button stays empty.
    driver_.advance(2000); // the played remote has long gone quiet
    driver_.answer_message_box(IDYES);
    driver_.tap(on.x, on.y);
    Settle();
    EXPECT_EQ(button->GetCodeCount(), 0);
    EXPECT_TRUE(button->GetCommandName().IsEmpty());
}

TEST_F(RemotePanel, DesignModeDragsArrowKeysAndDeletesTheHeldButton) {
    // Two identical buttons; only the second has a code.
    CButtonModel twin = *ButtonOf(L"CH1");
    twin.SetPosition(1, 140);
    twin.AddCode(NecCode(kOne));
    layout_->AddButton(twin, nullptr);
    Start();
    OnProgram([&] { host_->SetDesignMode(); });

    // A drag moves the button while the stylus stays on its face.
    CButtonModel* first = &layout_->GetButtons().GetHead();
    POINT from = PointOn(L"CH5");
    driver_.drag(from, {from.x - 10, from.y + 4}, 10);
    Settle();
    EXPECT_EQ(ButtonOf(L"CH5")->GetX(), 193 - 10);
    EXPECT_EQ(ButtonOf(L"CH5")->GetY(), 1 + 4);
    // Too fast: the first step leaves the face and the button stays.
    from = PointOn(L"CH5");
    driver_.drag(from, {from.x + 100, from.y + 100}, 1);
    Settle();
    EXPECT_EQ(ButtonOf(L"CH5")->GetX(), 193 - 10);

    // The arrow keys move the selected button by one pixel.
    driver_.press_key(VK_RIGHT);
    Settle();
    driver_.press_key(VK_DOWN);
    Settle();
    driver_.press_key(VK_DOWN);
    Settle();
    EXPECT_EQ(ButtonOf(L"CH5")->GetX(), 193 - 9);
    EXPECT_EQ(ButtonOf(L"CH5")->GetY(), 1 + 6);

    // Tap-and-hold on the first CH1, then "Delete": that one goes, its twin keeps its code.
    const POINT on = PointOn(L"CH1");
    driver_.respond(handheld::shell::kGestureKind, [](const auto&) { return GN_CONTEXTMENU; });
    driver_.respond(L"popup_menu", handheld::menus::choose(L"Delete"));
    driver_.tap(on.x, on.y);
    Settle();
    EXPECT_NE(&layout_->GetButtons().GetHead(), first);
    CButtonModel* left = ButtonOf(L"CH1");
    ASSERT_NE(left, nullptr);
    EXPECT_EQ(left->GetY(), 140);
    EXPECT_EQ(left->GetCodeCount(), 1);
    EXPECT_TRUE(layout_->IsModified());
    EXPECT_EQ(Panel()->GetViewCount(), 24 - 1);
    // The remaining view still has a live button.
    driver_.tap(PointOn(L"CH1").x, PointOn(L"CH1").y);
    Settle();
}

// The dialogs as the program hands them to the panel, answering as a user would.
class ScriptedDialogs : public CPanelDialogs {
  public:
    std::unique_ptr<CButtonModel> SelectButton(CPoint corner) override {
        proposed = corner;
        auto button = std::make_unique<CButtonModel>(TRUE);
        button->SetFace(L"MUTE");
        button->SetLabel(L"LABELSTOP");
        button->SetColor(RGB(0, 170, 0));
        button->SetKeyName(L"NEW");
        button->SetPosition(static_cast<WORD>(corner.x), static_cast<WORD>(corner.y));
        button->SetKind(kFunctionKeyButton); // the panel gives it its own kind
        return button;
    }
    void EditButton(CButtonModel* button) override {
        edited = button;
        button->SetLabel(L"LABELPLAY");
    }
    CPoint proposed{-1, -1};
    CButtonModel* edited = nullptr;
};

TEST_F(RemotePanel, TheDesignMenusAddAButtonAtTheHeldPointAndEditTheHeldOne) {
    ScriptedDialogs dialogs;
    SetPanelDialogs(&dialogs);
    Start();
    OnProgram([&] { host_->SetDesignMode(); });
    const int before = Panel()->GetViewCount();

    // Held on empty space: "Add button..." proposes that point.
    driver_.respond(handheld::shell::kGestureKind, [](const auto&) { return GN_CONTEXTMENU; });
    driver_.respond(L"popup_menu", handheld::menus::choose(L"Add button..."));
    driver_.tap(90, 240); // below CH-, between F3 and PW
    Settle();
    EXPECT_EQ(dialogs.proposed, CPoint(90, 240));
    ASSERT_NE(ButtonOf(L"NEW"), nullptr);
    EXPECT_EQ(ButtonOf(L"NEW")->GetKind(), kMainButton);
    EXPECT_EQ(Panel()->GetViewCount(), before + 1);
    EXPECT_TRUE(ViewOf(L"NEW")->HitTest(CPoint(112, 262)));

    // Held on it: "Properties" edits that very button and its label is loaded again.
    const CPoint labelBefore = ViewOf(L"NEW")->GetLabelPosition();
    driver_.respond(handheld::shell::kGestureKind, [](const auto&) { return GN_CONTEXTMENU; });
    driver_.respond(L"popup_menu", handheld::menus::choose(L"Properties"));
    driver_.tap(112, 262);
    Settle();
    EXPECT_EQ(dialogs.edited, ButtonOf(L"NEW"));
    EXPECT_EQ(ViewOf(L"NEW")->GetLabelPosition(), labelBefore); // same size, same centre
    SetPanelDialogs(nullptr);
}

// A turn lays the host out and the remote view moves the host, in either order: when the host is
// moved first, the panel grows under it afterwards, and the strip it gains is to be drawn too.
TEST_F(RemotePanel, APanelLaidOutForPortraitAfterItsHostMovedIsDrawnWhole) {
    driver_.rotate(Orientation::landscape);
    Start();
    RECT pending{};
    OnProgram([&] {
        const CRect portrait = PanelRectFor(kPortrait);
        host_->MoveWindow(&portrait, TRUE);
        host_->LayoutPortrait();
        ::GetUpdateRect(Panel()->m_hWnd, &pending, FALSE);
        const CRect landscape = PanelRectFor(kLandscape);
        host_->MoveWindow(&landscape, TRUE);
        host_->LayoutLandscape();
    });
    // The whole panel waits to be drawn.
    const CRect portrait = PanelRectFor(kPortrait);
    EXPECT_EQ(pending.right, portrait.Width());
    EXPECT_EQ(pending.bottom, portrait.Height());
}

} // namespace
} // namespace views_test
