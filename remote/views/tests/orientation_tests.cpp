// The orientation registry: windows are laid out again once per real turn, and a window made or
// destroyed during a re-layout is laid out at most once and never after it is gone.
#include <algorithm>
#include <functional>
#include <future>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "remote/views/screen_orientation.h"
#include "window_base_fixture.h"

namespace {

using handheld::screen::Orientation;
using views_test::TurnScreen;
using views_test::WindowBaseTest;

std::vector<std::string>& Calls() {
    static std::vector<std::string> calls;
    return calls;
}

class RecordingLayout : public COrientationLayout {
  public:
    explicit RecordingLayout(std::string name) : m_name(std::move(name)) {}
    void LayoutPortrait() override { Record("layout portrait"); }
    void LayoutLandscape() override { Record("layout landscape"); }
    void CreatePortrait() override { Record("create portrait"); }
    void CreateLandscape() override { Record("create landscape"); }
    std::function<void()> onLayout;

  private:
    void Record(const std::string& what) {
        Calls().push_back(m_name + " " + what);
        if (onLayout && what.starts_with("layout"))
            onLayout();
    }
    std::string m_name;
};

using OrientationRegistryTest = WindowBaseTest;

TEST_F(OrientationRegistryTest, TheOrientationFollowsTheScreen) {
    EXPECT_EQ(GetScreenOrientation(), kPortrait);
    TurnScreen(Orientation::landscape);
    EXPECT_EQ(GetScreenOrientation(), kLandscape);
}

TEST_F(OrientationRegistryTest, EachWindowIsLaidOutOncePerRealTurn) {
    Calls().clear();
    RecordingLayout a("a"), b("b");
    a.ApplyLayout();
    b.ApplyLayout();
    RegisterOrientationClient(&a); // twice keeps one entry
    NotifyOrientationChange();     // nothing turned yet
    EXPECT_EQ(Calls(), (std::vector<std::string>{"a create portrait", "b create portrait"}));
    Calls().clear();

    TurnScreen(Orientation::landscape);
    std::sort(Calls().begin(), Calls().end());
    EXPECT_EQ(Calls(), (std::vector<std::string>{"a layout landscape", "b layout landscape"}));
    Calls().clear();
    NotifyOrientationChange(); // the same orientation again
    EXPECT_TRUE(Calls().empty());

    // Made after the turn: created for landscape, laid out only at the next turn.
    RecordingLayout late("late");
    late.ApplyLayout();
    EXPECT_EQ(Calls(), std::vector<std::string>{"late create landscape"});
    Calls().clear();
    UnregisterOrientationClient(&b);
    UnregisterOrientationClient(&b); // absent: nothing
    TurnScreen(Orientation::portrait);
    std::sort(Calls().begin(), Calls().end());
    EXPECT_EQ(Calls(), (std::vector<std::string>{"a layout portrait", "late layout portrait"}));
}

TEST_F(OrientationRegistryTest, AWindowMadeOrDestroyedDuringTheWalkIsLaidOutAtMostOnce) {
    Calls().clear();
    auto first = std::make_unique<RecordingLayout>("first");
    auto second = std::make_unique<RecordingLayout>("second");
    std::unique_ptr<RecordingLayout> made;
    first->ApplyLayout();
    second->ApplyLayout();
    // Whichever is laid out first destroys the other and makes a new window.
    auto replace = [&](std::unique_ptr<RecordingLayout>& other) {
        if (!other)
            return;
        other.reset();
        made = std::make_unique<RecordingLayout>("made");
        made->ApplyLayout();
    };
    first->onLayout = [&] { replace(second); };
    second->onLayout = [&] { replace(first); };
    Calls().clear();
    TurnScreen(Orientation::landscape);
    ASSERT_EQ(Calls().size(), 2u);
    EXPECT_TRUE(Calls()[0] == "first layout landscape" || Calls()[0] == "second layout landscape");
    EXPECT_EQ(Calls()[1], "made create landscape");
}

// The hint and the listening dialog live on threads of their own: a thread's notice lays out its
// own windows only, and each window is laid out by its own thread when that thread hears.
TEST_F(OrientationRegistryTest, EachThreadLaysOutItsOwnWindowsOnly) {
    Calls().clear();
    RecordingLayout mine("mine");
    mine.ApplyLayout();
    std::promise<void> made, turned;
    std::thread other([&] {
        RecordingLayout theirs("theirs");
        theirs.ApplyLayout();
        made.set_value();
        turned.get_future().wait();
        NotifyOrientationChange();
        NotifyOrientationChange(); // once per turn
    });
    made.get_future().wait();
    Calls().clear();

    TurnScreen(Orientation::landscape);
    EXPECT_EQ(Calls(), std::vector<std::string>{"mine layout landscape"});
    Calls().clear();
    turned.set_value();
    other.join();
    EXPECT_EQ(Calls(), std::vector<std::string>{"theirs layout landscape"});
}

} // namespace
