// Executing CCF actions: the executor calls, bounded delays, alias loops, and infrared codes
// sent through the real driver on the simulated S3C24xx processor, read back from its
// infrared output.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

#include "ccf/ccf_action_runner.h"
#include "ccf/tests/ccf_fixture.h"
#include "ccf/tests/ccf_nec.h"
#include "platform/hardware/infrared.h"
#include "platform/hardware/simulated_processors.h"
#include "platform/kernel/timing.h"
#include "platform/testing/temp_device.h"

using namespace ccftest;
using ::testing::_;
using ::testing::Return;

namespace {

class MockExecutor : public CCFActionExecutor {
  public:
    MOCK_METHOD(int, ShowDeviceAlias, (uint32_t device), (override));
    MOCK_METHOD(int, JumpToPanel, (uint32_t device, uint32_t panel), (override));
    MOCK_METHOD(int, RunButtonAlias, (uint32_t device, uint32_t button), (override));
};

// Resolves button aliases the way the screen does: the first button of the device at that file
// offset, searched through its panels, frames and items.
class TreeExecutor : public CCFActionExecutor {
  public:
    explicit TreeExecutor(const CCFFile& tree) : tree_(tree) {}
    int aliases = 0;

    int ShowDeviceAlias(uint32_t) override { return 0; }
    int JumpToPanel(uint32_t, uint32_t) override { return 0; }
    // Running the found button with this same executor lets its aliases come back here, so a loop
    // goes on until the runner refuses a button.
    int RunButtonAlias(uint32_t device, uint32_t button) override {
        // Counted before the search, so a request that finds nothing or is refused still counts.
        ++aliases;
        for (auto it = tree_.NewListIterator(); it->IsValid(); it->Next()) {
            // Alias parameters are file offsets, so devices and buttons are matched by offset and
            // not by name.
            if (it->Current()->FileOffset() != device)
                continue;
            for (auto p = it->Current()->NewPanelIterator(); p->IsValid(); p->Next())
                for (auto i = p->Current()->NewItemIterator(); i->IsValid(); i->Next())
                    if (CCFButton* b = i->Current()->Button(); b && b->FileOffset() == button)
                        return RunCCFButtonActions(b, this) ? 1 : 0;
        }
        return 0;
    }

  private:
    // Not owned: the loaded tree must outlive the executor.
    const CCFFile& tree_;
};

class CcfActions : public ::testing::Test {
  protected:
    // The simulated hardware is shared by the tests, so output left by an earlier one would
    // otherwise be decoded as this one's.
    void SetUp() override {
        handheld::hardware::reset();
        handheld::infrared::clear_output();
    }
    void TearDown() override { handheld::hardware::reset(); }

    // A file whose device "d" has one panel of the given buttons.
    static Loaded WithButtons(std::vector<Button> buttons) {
        // Buttons keep their order as items, so index i of the vector is the i that `ButtonAt`
        // takes. The device's id lets actions refer to it before its offset is known.
        Device d;
        d.name = "d";
        d.id = "d";
        Panel panel;
        for (Button& b : buttons)
            panel.items.push_back(ButtonItem(0, 0, b));
        d.panels = {panel};
        File f;
        f.devices = {d};
        return Load(f);
    }
    // The pointer belongs to the loaded tree, so keep the `Loaded` value alive while using it.
    static CCFButton* ButtonAt(const Loaded& l, size_t i) {
        return l.tree->FirstDevice()->FirstPanel()->Items()[i]->Button();
    }
    static Button WithActions(std::vector<Action> actions, const std::string& id = "") {
        Button b;
        b.id = id;
        b.label = id;
        b.actions = ListOf(std::move(actions));
        return b;
    }

    handheld::testing::TempDevice device_;
};

} // namespace

TEST_F(CcfActions, ExecutorReceivesTheStoredParameters) {
    Loaded l = WithButtons({WithActions({AliasButtonAction(0x11u, 0x22u), JumpAction(0x33u, 0x44u),
                                         KindAction(9, 0x55u, 0u), DeviceAliasAction(0x66u)})});
    // The sequence object below ties the expectations to the stored order; the right calls in
    // another order fail.
    MockExecutor executor;
    ::testing::InSequence order;
    EXPECT_CALL(executor, RunButtonAlias(0x11u, 0x22u)).WillOnce(Return(1));
    EXPECT_CALL(executor, JumpToPanel(0x33u, 0x44u)).WillOnce(Return(1));
    // Kind 9 arrives through the same call as kind 3, with both stored parameters passed on.
    EXPECT_CALL(executor, JumpToPanel(0x55u, 0u)).WillOnce(Return(1));
    EXPECT_CALL(executor, ShowDeviceAlias(0x66u)).WillOnce(Return(1));
    EXPECT_TRUE(RunCCFButtonActions(ButtonAt(l, 0), &executor));
}

TEST_F(CcfActions, WithoutAnExecutorJumpsAndAliasesDoNothing) {
    Loaded l = WithButtons(
        {WithActions({AliasButtonAction(1u, 2u), JumpAction(3u, 4u), KindAction(9, 5u, 6u),
                      DeviceAliasAction(7u), KindAction(5), KindAction(7), KindAction(8)})});
    // Each action is executed directly and not through the button's runner, so an early 0 cannot
    // keep the later ones from being checked.
    for (auto it = ButtonAt(l, 0)->ActionList()->NewActionIterator(); it->IsValid(); it->Next())
        EXPECT_EQ(it->Current()->Execute(nullptr), 0) << int{it->Current()->Kind()};
}

TEST_F(CcfActions, DelaysWaitAndAreBounded) {
    struct Case {
        uint32_t ms;
        DWORD waited;
    } cases[] = {{0, 0},
                 {250, 250},
                 {CCFDelayAction::kMaxDelayMs, CCFDelayAction::kMaxDelayMs},
                 {0xFFFFFFFFu, CCFDelayAction::kMaxDelayMs}};
    for (const Case& c : cases) {
        Loaded l = WithButtons({WithActions({DelayAction(c.ms)})});
        // Read after loading, so that only the delay is measured; the comparison is exact.
        const DWORD before = GetTickCount();
        EXPECT_EQ(ButtonAt(l, 0)->ActionList()->Actions()[0]->Execute(nullptr), 1);
        EXPECT_EQ(GetTickCount() - before, c.waited) << c.ms;
    }
}

TEST_F(CcfActions, AnUnknownKindEndsTheButtonsActions) {
    // Only the delay before kind 10 counts: 5 ms, where running the whole list would take 705.
    Loaded l = WithButtons({WithActions({DelayAction(5), KindAction(10), DelayAction(700)})});
    const DWORD before = GetTickCount();
    RunCCFButtonActions(ButtonAt(l, 0), nullptr);
    EXPECT_EQ(GetTickCount() - before, 5u);
}

TEST_F(CcfActions, ButtonAliasLoopsEnd) {
    // A runs itself; B and C run each other; D1..D20 each run the next.
    std::vector<Button> buttons = {
        WithActions({AliasButtonAction(Ref{"d"}, Ref{"A"}), DelayAction(1)}, "A"),
        WithActions({AliasButtonAction(Ref{"d"}, Ref{"C"}), DelayAction(1)}, "B"),
        WithActions({AliasButtonAction(Ref{"d"}, Ref{"B"}), DelayAction(1)}, "C"),
    };
    // D1 refers to D2 and so on up to D20, which refers to D21. Ids are needed here because each
    // button names one whose offset is not yet known.
    for (int i = 1; i <= 20; ++i)
        buttons.push_back(WithActions(
            {AliasButtonAction(Ref{"d"}, Ref{"D" + std::to_string(i + 1)}), DelayAction(1)},
            "D" + std::to_string(i)));
    // Ends the chain with a button that has no alias, so a stop before it comes from the depth
    // limit and not from a loop.
    buttons.push_back(WithActions({DelayAction(1)}, "D21"));
    Loaded l = WithButtons(buttons);
    // Pressing A asks for A once; that run is refused, and A's own delay gives 1 ms. B runs C,
    // whose request for B is refused, so there are two requests and two delays. Index 3 is D1: the
    // last request allowed for by the limit is refused, and each button already running still
    // waits its 1 ms.
    struct Case {
        size_t button;
        int aliases;
        DWORD waited;
    } cases[] = {{0, 1, 1}, {1, 2, 2}, {3, kMaxCCFAliasDepth, kMaxCCFAliasDepth}};
    for (const Case& c : cases) {
        // A new executor for each case starts the alias count at 0.
        TreeExecutor executor(*l.tree);
        const DWORD before = GetTickCount();
        EXPECT_TRUE(RunCCFButtonActions(ButtonAt(l, c.button), &executor));
        EXPECT_EQ(executor.aliases, c.aliases) << c.button;
        EXPECT_EQ(GetTickCount() - before, c.waited) << c.button;
    }
}

TEST_F(CcfActions, InfraredCodesWithNothingToSendGiveZeroAndEmitNothing) {
    // In order: kind 1 without a code, a type other than 0, a carrier word of 0, no pairs at all,
    // and a carrier word of 2000.
    Loaded l = WithButtons({WithActions(
        {KindAction(1), IRAction({"pronto", 0x100, 109, {{1, 1}}, {}, ""}),
         IRAction({"no carrier", 0, 0, {{1, 1}}, {}, ""}), IRAction({"empty", 0, 109, {}, {}, ""}),
         IRAction({"too slow", 0, 2000, {{1, 1}}, {}, ""})})});
    for (auto it = ButtonAt(l, 0)->ActionList()->NewActionIterator(); it->IsValid(); it->Next())
        EXPECT_EQ(it->Current()->Execute(nullptr), 0);
    EXPECT_TRUE(handheld::infrared::emitted().empty());
}

TEST_F(CcfActions, NecCodeLeavesTheInfraredOutputDecodable) {
    Loaded l = WithButtons({WithActions({IRAction(Nec(0x04, 0x08))})});
    EXPECT_EQ(ButtonAt(l, 0)->ActionList()->Actions()[0]->Execute(nullptr), 1);
    const std::vector<int32_t> out = handheld::infrared::emitted();
    const std::vector<NecFrame> frames = DecodeNec(out);
    // Stops the test here if the count is wrong, since the next lines index the first frame.
    ASSERT_EQ(frames.size(), 1u) << handheld::infrared::emitted_text();
    EXPECT_EQ(frames[0].address, 0x04);
    EXPECT_EQ(frames[0].command, 0x08);
    // Every carrier cycle of the marks went out: leader 346, 32 bits and the stop mark of 22.
    EXPECT_EQ(handheld::infrared::carrier_cycles(), 346u + 33u * 22u);
}

TEST_F(CcfActions, WaitThenTwoCodesEachSentOnce) {
    MockExecutor executor;
    // The jump stands between the two codes, so finding both later shows that a successful jump
    // does not end the list.
    EXPECT_CALL(executor, JumpToPanel(_, _)).WillOnce(Return(1));
    Loaded l = WithButtons({WithActions({DelayAction(300), IRAction(Nec(0x10, 0x20)),
                                         JumpAction(1u, 0u), IRAction(Nec(0x10, 0x21))})});
    const DWORD before = GetTickCount();
    RunCCFButtonActions(ButtonAt(l, 0), &executor);
    // A lower bound of 434 ms: the delay plus 67 ms for each of the two codes.
    EXPECT_GE(GetTickCount() - before, 300u + 2 * 67u);
    const std::vector<NecFrame> frames = DecodeNec(handheld::infrared::emitted());
    ASSERT_EQ(frames.size(), 2u);
    EXPECT_EQ(frames[0].command, 0x20);
    EXPECT_EQ(frames[1].command, 0x21);
}

// Repaired: a learned code of more pairs than the record holds went out as nothing. Six NEC
// frames (204 pairs, the first one-off, five repeated) send the two whole frames that fit.
TEST_F(CcfActions, LongLearnedCodeSendsTheWholeFramesThatFit) {
    IRCode frame = Nec(0x04, 0x08);
    IRCode code{"long", 0, 109, frame.once, {}, ""};
    for (int i = 0; i < 5; ++i)
        code.repeat.insert(code.repeat.end(), frame.once.begin(), frame.once.end());
    // Confirms the 34 pairs per frame (6 × 34 = 204) on which the expected number of frames rests.
    ASSERT_EQ(code.once.size() + code.repeat.size(), 204u);
    Loaded l = WithButtons({WithActions({IRAction(code)})});
    EXPECT_EQ(ButtonAt(l, 0)->ActionList()->Actions()[0]->Execute(nullptr), 1);
    const std::vector<NecFrame> frames = DecodeNec(handheld::infrared::emitted());
    // Two frames are 68 of the 204 pairs; the code is cut at a frame boundary, so no partial third
    // frame follows.
    ASSERT_EQ(frames.size(), 2u) << handheld::infrared::emitted_text();
    for (const NecFrame& f : frames) {
        EXPECT_EQ(f.address, 0x04);
        EXPECT_EQ(f.command, 0x08);
    }
}
