// One press of a button shares one budget of actions, work and waiting, through every alias it
// runs, so that a damaged or hostile file cannot freeze the program.
#include <gtest/gtest.h>

#include "ccf/ccf_action_runner.h"
#include "ccf/tests/ccf_fixture.h"
#include "ccf/tests/ccf_nec.h"
#include "platform/hardware/infrared.h"
#include "platform/hardware/simulated_processors.h"
#include "platform/kernel/timing.h"
#include "platform/testing/temp_device.h"

using namespace ccftest;

namespace {

// Runs button aliases within device "d" of the file, as the screen does.
class AliasExecutor : public CCFActionExecutor {
  public:
    explicit AliasExecutor(const CCFFile& tree) : tree_(tree) {}
    int ShowDeviceAlias(uint32_t) override { return 0; }
    int JumpToPanel(uint32_t, uint32_t) override { return 0; }
    int RunButtonAlias(uint32_t, uint32_t button) override {
        for (const CCFPanelItem* item : tree_.FirstDevice()->FirstPanel()->Items())
            if (item->Button() && item->Button()->FileOffset() == button)
                return RunCCFButtonActions(item->Button(), this) ? 1 : 0;
        return 0;
    }

  private:
    const CCFFile& tree_;
};

class CcfPressBudget : public ::testing::Test {
  protected:
    void SetUp() override {
        handheld::hardware::reset();
        handheld::infrared::clear_output();
    }
    void TearDown() override { handheld::hardware::reset(); }

    // Device "d" with one panel holding one button per action list, named by their ids.
    static Loaded WithButtons(const std::vector<std::pair<std::string, std::vector<Action>>>& bs) {
        Device d;
        d.name = "d";
        d.id = "d";
        Panel panel;
        for (const auto& [id, actions] : bs) {
            Button b;
            b.id = id;
            b.actions = ListOf(actions);
            panel.items.push_back(ButtonItem(0, 0, b));
        }
        d.panels = {panel};
        File f;
        f.devices = {d};
        return Load(f);
    }
    // Presses button i; the milliseconds it took on the one clock.
    static DWORD Press(const Loaded& l, size_t i) {
        AliasExecutor executor(*l.tree);
        const DWORD before = GetTickCount();
        EXPECT_TRUE(RunCCFButtonActions(l.tree->FirstDevice()->FirstPanel()->Items()[i]->Button(),
                                        &executor));
        return GetTickCount() - before;
    }

    handheld::testing::TempDevice device_;
};

} // namespace

// A button whose 255 aliases each run 255 delays stops after kMaxActions actions (16 aliases of
// 1 + 255 actions each); long delays stop at kMaxWaitMs in all, where each alone is within its
// own bound; the next press starts with a full budget.
TEST_F(CcfPressBudget, ActionsAndDelaysOfOnePressShareOneBudget) {
    static_assert(CCFPressLimits::kMaxActions == 16 * 256);
    Loaded l =
        WithButtons({{"A", std::vector<Action>(255, AliasButtonAction(Ref{"d"}, Ref{"B"}))},
                     {"B", std::vector<Action>(255, DelayAction(1))},
                     {"C", std::vector<Action>(10, DelayAction(CCFDelayAction::kMaxDelayMs))}});
    EXPECT_EQ(Press(l, 0), 16u * 255u);
    EXPECT_EQ(Press(l, 2), CCFPressLimits::kMaxWaitMs);
    EXPECT_EQ(Press(l, 1), 255u);
}

// Sending a code keeps the thread as a delay does: a code that no longer fits the press's
// waiting is not sent, nor is anything after it; a code far longer than any real one (marks and
// spaces of 65,535 cycles of 255 us) is never sent.
TEST_F(CcfPressBudget, InfraredCodesShareTheWaiting) {
    IRCode endless{"endless", 0, 1057, {}, {}, ""}; // 3,921 Hz: 255 us
    endless.once.assign(100, Pair{65535, 65535});
    const Action wait = DelayAction(CCFDelayAction::kMaxDelayMs);
    Loaded l = WithButtons({{"fits", {wait, wait, IRAction(Nec(0x04, 0x08))}},
                            {"late", {wait, wait, wait, IRAction(Nec(0x04, 0x09))}},
                            {"endless", {IRAction(endless), IRAction(Nec(0x04, 0x0A))}}});
    struct Case {
        size_t button;
        std::vector<int> commands;
    } cases[] = {{0, {0x08}}, {1, {}}, {2, {}}};
    for (const Case& c : cases) {
        Press(l, c.button);
        std::vector<int> commands;
        for (const NecFrame& frame : DecodeNec(handheld::infrared::emitted()))
            commands.push_back(frame.command);
        EXPECT_EQ(commands, c.commands) << c.button;
        handheld::infrared::clear_output();
    }
}
