// The program's end: whatever is open when the program is told to end (a hint, "Select device",
// the voice listener, a code being learned) and whichever way it is told (the quit the shell and
// the launcher's time limit send, Exit, the window closed), every thread the program started
// has ended by the time the program returns. A hint's thread is held before its layout until the
// end has begun, so that a hint left running cannot slip away unseen.
#include <algorithm>
#include <chrono>
#include <thread>

#include "platform/hardware/infrared.h"
#include "platform/host/front_end.h"
#include "platform/kernel/threads.h"
#include "platform/media/audio_testing.h"
#include "platform/user/menus/menus.h"
#include "remote/views/command_ids.h"
#include "remote/views/hint_hold.h"
#include "tests/program_fixture.h"

namespace program_test {
namespace {

using std::chrono::seconds;

// Where the receiver's "1" and the wake-word button are in portrait.
constexpr POINT kKeyOne{24, 45};
constexpr POINT kWakeWordButton{131, 307};
// How long a held hint waits once the end has begun.
constexpr uint32_t kHintHoldMs = 100;

enum class Scene { hint, selectDevice, voiceListener, learning };
enum class Road { quit, exitCommand, windowClosed };

struct Case {
    Scene scene;
    Road road;
    const char* name;
};

class CleanExit : public ProgramTest, public ::testing::WithParamInterface<Case> {
  protected:
    CleanExit() : before_(handheld::threads::running_created_threads()) {}
    ~CleanExit() override { SetHintHoldForTest(0); }

    // The program started with the scene open; the test's own thread has not waited for it to
    // settle where the scene keeps the program busy.
    void OpenScene(Scene scene) {
        switch (scene) {
        case Scene::hint:
            SetHintHoldForTest(kHintHoldMs);
            ASSERT_TRUE(Start());
            // The held hint keeps the program from settling: the tap is not waited for.
            driver_.respond(L"popup_menu", handheld::menus::choose(L"Learning mode"));
            driver_.tap(kMenuButton.x, kMenuButton.y);
            WaitForHeldHint();
            break;
        case Scene::selectDevice:
            // No device current: start-up asks for one, with its hint.
            device_.write_file(ConfigurationPath(), "");
            SetHintHoldForTest(kHintHoldMs);
            app_ = std::make_unique<CQuilApp>();
            driver_.start([] { return AfxWinMain(nullptr, nullptr, nullptr, SW_SHOW); });
            ASSERT_NE(TopDialog(), nullptr) << "Select device";
            WaitForHeldHint();
            break;
        case Scene::voiceListener:
            WriteQuietConfiguration({L"Receiver", L"Player"}, L"Receiver");
            ASSERT_TRUE(Start());
            handheld::audio::script_input(std::vector<int16_t>(10 * 22050, 300));
            Tap(kWakeWordButton);
            break;
        case Scene::learning:
            WriteQuietConfiguration({L"Receiver", L"Player"}, L"Receiver");
            ASSERT_TRUE(Start());
            ChooseFromMenu(L"Learning mode");
            // The receiver hears nothing: the program learns until the driver gives up.
            handheld::infrared::set_learn_input({}, 0);
            driver_.tap(kKeyOne.x, kKeyOne.y);
            break;
        }
    }

    void WaitForHeldHint() {
        const auto deadline = std::chrono::steady_clock::now() + seconds(20);
        while (HintsHeldForTest() < 1 && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        ASSERT_GE(HintsHeldForTest(), 1) << "the hint's thread reached its layout";
    }

    // Tells the program to end that way, at once, and waits for it to return.
    bool End(Road road) {
        switch (road) {
        case Road::quit:
            return driver_.stop(seconds(60));
        case Road::exitCommand:
            if (HWND selection = TopDialog(); selection && !Frame()) {
                // "Select device" at start-up: its cancel ends the program.
                PostMessageW(selection, WM_COMMAND, IDCANCEL, 0);
            } else {
                // What the menu's "Exit" asks of the frame; a hint may lie over the menu's button.
                Frame()->PostDeviceCommand(ID_MENU_EXIT);
            }
            return driver_.wait_for_exit(seconds(60));
        case Road::windowClosed:
            return handheld::host::close_program_windows(driver_.program_thread(),
                                                         [&](std::chrono::milliseconds limit) {
                                                             return driver_.wait_for_exit(limit);
                                                         }) ||
                   driver_.stop(seconds(60));
        }
        return false;
    }

    // The threads started since the test began that still run.
    std::vector<DWORD> StillRunning() const {
        std::vector<DWORD> running;
        for (DWORD id : handheld::threads::running_created_threads()) {
            if (std::find(before_.begin(), before_.end(), id) == before_.end())
                running.push_back(id);
        }
        return running;
    }

    std::vector<DWORD> before_;
};

TEST_P(CleanExit, EveryThreadHasEndedWhenTheProgramReturns) {
    const Case& c = GetParam();
    OpenScene(c.scene);
    if (HasFatalFailure())
        return;
    ASSERT_TRUE(End(c.road)) << "the program ended";
    EXPECT_EQ(StillRunning(), std::vector<DWORD>{}) << "threads of the program still running";
}

std::vector<Case> AllCases() {
    std::vector<Case> cases;
    const std::pair<Scene, const char*> scenes[] = {{Scene::hint, "Hint"},
                                                    {Scene::selectDevice, "SelectDevice"},
                                                    {Scene::voiceListener, "VoiceListener"},
                                                    {Scene::learning, "Learning"}};
    const std::pair<Road, const char*> roads[] = {
        {Road::quit, "Quit"}, {Road::exitCommand, "Exit"}, {Road::windowClosed, "WindowClosed"}};
    static std::vector<std::string> names;
    names.reserve(std::size(scenes) * std::size(roads));
    for (const auto& [scene, sceneName] : scenes) {
        for (const auto& [road, roadName] : roads) {
            names.push_back(std::string(sceneName) + "_" + roadName);
            cases.push_back({scene, road, names.back().c_str()});
        }
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Scenes, CleanExit, ::testing::ValuesIn(AllCases()),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
} // namespace program_test
