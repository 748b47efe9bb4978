// Sending and learning through the driver on the simulated S3C24xx: what a button press leaves
// on the infrared output, and what a code played into the receiver becomes.
#include <gtest/gtest.h>

#include "platform/kernel/clock.h"
#include "platform/kernel/timing.h"
#include "remote/model/button_iterator.h"
#include "remote/model/pause_prompt.h"
#include "remote/model/tests/file_bytes.h"
#include "remote/model/tests/model_fixture.h"

namespace model_test {
namespace {

namespace ir = handheld::infrared;

// Marks of a few carrier periods of 26 us, which the transmitter emits to the microsecond.
const std::vector<int32_t> kCodeA{572, -1000, 312, -2000};
const std::vector<int32_t> kCodeB{624, -3000};
// All three codes differ and end in a space, so joined output shows which code went out where and
// no two marks run together.
const std::vector<int32_t> kCodeC{520, -4000, 572, -5000};

// Callers must pass at most 200 durations, the capacity of the buffer. The repeat start stays 0,
// and a period of 0 gives a code that cannot be sent.
CIrCode Code(const std::vector<int32_t>& durations, uint8_t period = 26) {
    IrCodeBuffer buffer{};
    buffer.period = period;
    for (int32_t d : durations)
        buffer.durations[buffer.count++] = d;
    return CIrCode(buffer);
}

// A code without durations is a pause, and its 16-bit parameter is the length in milliseconds; the
// period stays 0.
CIrCode Pause(WORD milliseconds) {
    IrCodeBuffer buffer{};
    buffer.repeatStart = milliseconds;
    return CIrCode(buffer);
}

std::vector<int32_t> Join(std::initializer_list<std::vector<int32_t>> parts) {
    std::vector<int32_t> all;
    for (const auto& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

// Emitted output is kept outside the fixture, so the constructor empties it after ModelTest has
// reset the hardware. Tests that compare several presses one by one clear it again between them.
class Infrared : public ModelTest {
  protected:
    Infrared() { ir::clear_output(); }

    CButtonModel ButtonWith(std::initializer_list<CIrCode> codes) {
        CButtonModel button(TRUE);
        for (const CIrCode& code : codes)
            button.AddCode(code);
        return button;
    }
};

TEST_F(Infrared, StoredCodeLeavesExactlyItsMarksAndSpaces) {
    // Through the file, as a press on a loaded device would.
    FileBytes b;
    // The 3 + 4 + 6 + 35 bytes make the 48-byte header, and the buttons start right after it.
    b.text("ZCR").u8(1).u8(0).u8(0).u8(0).str(u"TV").zeros(35);
    // The size counts 24 bytes of fixed fields and empty strings plus a code record of 4 + 16
    // bytes, 44 in all. The two-byte code count is left out; a size of 24 would mean that no codes
    // follow.
    b.u16(24 + 4 + 16).u16(0).u32(0).u16(0).u16(0).u16(0).u16(0);
    b.str(u"").str(u"").str(u"").str(u"");
    b.u16(1).u16(4 + 16).u16(26 * 256);
    for (int32_t d : kCodeA)
        b.i32(d);
    WriteDevice(b.bytes());
    CButtonLayout layout(L"", -1, kDevicePath, FALSE);
    layout.GetButtons().GetHead().Send();
    EXPECT_EQ(ir::emitted(), kCodeA);
}

TEST_F(Infrared, ButtonSendsEachCodeOnceInOrderUnlessItHasTwo) {
    CButtonModel none = ButtonWith({});
    none.Send();
    EXPECT_TRUE(ir::emitted().empty());

    CButtonModel three = ButtonWith({Code(kCodeA), Code(kCodeB), Code(kCodeC)});
    three.Send();
    EXPECT_EQ(ir::emitted(), Join({kCodeA, kCodeB, kCodeC}));
    ir::clear_output();
    three.Send();
    EXPECT_EQ(ir::emitted(), Join({kCodeA, kCodeB, kCodeC}));
}

TEST_F(Infrared, TwoCodeButtonAlternatesAcrossPresses) {
    CButtonModel button = ButtonWith({Code(kCodeA), Code(kCodeB)});
    // A press sends three codes, not two, and the next press begins with the code that the last
    // one did not end with.
    const std::vector<int32_t> aba = Join({kCodeA, kCodeB, kCodeA});
    const std::vector<int32_t> bab = Join({kCodeB, kCodeA, kCodeB});
    for (const auto& expected : {aba, bab, aba, bab}) {
        ir::clear_output();
        button.Send();
        EXPECT_EQ(ir::emitted(), expected);
    }
    // A copy starts afresh with the first code.
    CButtonModel copy(button);
    // Four presses have brought the button back to A, and its fifth must not move the copy's turn,
    // so both send A, B, A.
    ir::clear_output();
    button.Send();
    copy.Send();
    EXPECT_EQ(ir::emitted(), Join({aba, aba}));
}

TEST_F(Infrared, PauseSleepsItsLengthAndSendsNothing) {
    CButtonModel button = ButtonWith({Pause(1500)});
    EXPECT_EQ(CodeAt(button, 0).GetParameter(), 0x05DC);
    EXPECT_EQ(CodeAt(button, 0).GetDataSize(), 0);
    DWORD start = GetTickCount();
    button.Send();
    // Equality can be exact because the clock is virtual: the sleep moves it by 1500 ms.
    EXPECT_EQ(GetTickCount() - start, 1500u);
    EXPECT_TRUE(ir::emitted().empty());
}

// The code goes through a file because the buffer that Code fills holds only 200 durations. The
// loaded code keeps all 250; the cut comes when it is sent.
TEST_F(Infrared, CodeOfMoreThan200DurationsSendsOnlyTheFirst200) {
    std::vector<int32_t> durations;
    for (int i = 0; i < 250; ++i)
        durations.push_back((i % 2) ? -(1000 + 100 * (i % 7)) : 572);
    FileBytes b;
    b.text("ZCR").u8(1).u8(0).u8(0).u8(0).str(u"TV").zeros(35);
    b.u16(24 + 4 + 4 * 250).u16(0).u32(0).u16(0).u16(0).u16(0).u16(0);
    b.str(u"").str(u"").str(u"").str(u"");
    b.u16(1).u16(4 + 4 * 250).u16(26 * 256);
    for (int32_t d : durations)
        b.i32(d);
    WriteDevice(b.bytes());
    CButtonLayout layout(L"", -1, kDevicePath, FALSE);
    layout.GetButtons().GetHead().Send();
    auto emitted = ir::emitted();
    EXPECT_EQ(emitted.size(), 200u);
    EXPECT_EQ(emitted, std::vector<int32_t>(durations.begin(), durations.begin() + 200));
}

// A stored code without a carrier period cannot time its marks: it is not sent, and the press
// returns instead of holding the thread for ever.
TEST_F(Infrared, CodeWithMarksButNoPeriodIsNotSent) {
    // The two codes alternate as A, B, A; both turns of A are skipped, which leaves B once.
    CButtonModel button = ButtonWith({Code(kCodeA, 0), Code(kCodeB)});
    button.Send();
    EXPECT_EQ(ir::emitted(), kCodeB);
}

// A frame, a gap, a shorter repeat frame and its gap, then the repeat frame again: the driver's
// analysis keeps the first frame once and repeats from the entry after the first gap.
const std::vector<int32_t> kFrame{9000, -4500, 560, -1690, 560, -560, 560, -1690, 560};
const std::vector<int32_t> kRepeatFrame{9000, -2250, 560};

TEST_F(Infrared, LearnedCodeIsStoredWithItsPeriodAndRepeatStart) {
    std::vector<int32_t> played = Join({kFrame, {-30000}, kRepeatFrame, {-30000}, kRepeatFrame});
    // The signal starts 100 ms ahead on the virtual clock, so that it arrives while Learn is
    // listening.
    ir::play(played, 38000, handheld::clock::now_ns() + 100'000'000);
    CButtonModel button(TRUE);
    ASSERT_TRUE(button.Learn());
    ASSERT_EQ(button.GetCodeCount(), 1);
    const CIrCode& code = CodeAt(button, 0);
    // Nine frame entries and the gap come first, so the repeat starts at 10 and the parameter is
    // 6666.
    const int repeatStart = static_cast<int>(kFrame.size()) + 1;
    EXPECT_EQ(code.GetCarrierPeriod(), 26); // 38 kHz: 26.3 us
    EXPECT_EQ(code.GetRepeatStart(), repeatStart);
    EXPECT_EQ(code.GetParameter(), 26 * 256 + repeatStart);
    // The first frame, its gap, the repeat frame and its gap.
    auto durations = Durations(code);
    ASSERT_EQ(durations.size(), kFrame.size() + kRepeatFrame.size() + 2);
    // Only the signs are compared, as measured lengths may differ a little from those played. The
    // 14 kept entries match the first 14 played.
    for (size_t i = 0; i < durations.size(); ++i)
        EXPECT_EQ(durations[i] > 0, played[i] > 0) << i;
    EXPECT_NEAR(durations[kFrame.size()], -30000, 300);

    // Stored and read back, it is the same code.
    CButtonLayout layout(L"TV", kCustomDevice, L"", FALSE);
    layout.AddButton(button, nullptr);
    StoreLayout(layout);
    CButtonLayout reread(L"", -1, kDevicePath, FALSE);
    // The custom layout already holds 12 function keys and the voice button, at 0 to 12, so the
    // added button is at 13.
    const CIrCode& stored = CodeAt(reread.GetButtons().GetAt(reread.GetButtons().FindIndex(13)), 0);
    EXPECT_EQ(stored.GetParameter(), code.GetParameter());
    EXPECT_EQ(Durations(stored), durations);
}

// Plays the user: gives a fixed answer and counts the questions. It sets the length even when it
// refuses, so the caller must go by the returned value.
class ScriptedPause : public CPausePrompt {
  public:
    ScriptedPause(BOOL answer, WORD length) : answer_(answer), length_(length) {}
    BOOL AskForPause(WORD& milliseconds) override {
        ++asked;
        milliseconds = length_;
        return answer_;
    }
    int asked = 0;

  private:
    BOOL answer_;
    WORD length_;
};

TEST_F(Infrared, NothingReceivedLeavesTheButtonOrStoresAConfirmedPause) {
    CButtonModel button(TRUE);
    button.AddCode(Code(kCodeA));
    EXPECT_FALSE(button.Learn());
    EXPECT_EQ(button.GetCodeCount(), 1);

    ScriptedPause refused(FALSE, 700);
    // FALSE forbids asking, so the prompt stays unused; TRUE below asks, and the refused 700 ms is
    // not stored.
    EXPECT_FALSE(button.LearnOrPause(FALSE, &refused));
    EXPECT_EQ(refused.asked, 0);
    EXPECT_FALSE(button.LearnOrPause(TRUE, &refused));
    EXPECT_EQ(refused.asked, 1);
    EXPECT_EQ(button.GetCodeCount(), 1);

    ScriptedPause confirmed(TRUE, 2000);
    EXPECT_TRUE(button.LearnOrPause(TRUE, &confirmed));
    ASSERT_EQ(button.GetCodeCount(), 2);
    EXPECT_TRUE(CodeAt(button, 1).IsPause());
    EXPECT_EQ(CodeAt(button, 1).GetParameter(), 2000);
}

// The prompt would agree to a pause, so the single code that is not a pause must be the received
// one.
TEST_F(Infrared, LearnOrPauseStoresAReceivedCodeWithoutAsking) {
    ir::play(kFrame, 38000, handheld::clock::now_ns() + 100'000'000);
    CButtonModel button(TRUE);
    ScriptedPause prompt(TRUE, 500);
    EXPECT_TRUE(button.LearnOrPause(TRUE, &prompt));
    EXPECT_EQ(prompt.asked, 0);
    ASSERT_EQ(button.GetCodeCount(), 1);
    EXPECT_FALSE(CodeAt(button, 0).IsPause());
}

TEST_F(Infrared, IteratorWalksTheButtonsAndSendsTheCurrentOne) {
    CButtonLayout layout(L"TV", kCustomDevice, L"", FALSE);
    layout.GetButtons().GetHead().AddCode(Code(kCodeB));
    CButtonIterator walk(&layout.GetButtons());
    // A new iterator stands before the first button, where queries give FALSE or an empty string
    // until First is called.
    EXPECT_FALSE(walk.IsValid());
    EXPECT_FALSE(walk.Send());
    EXPECT_EQ(walk.GetKeyName(), L"");
    ASSERT_TRUE(walk.First());
    EXPECT_EQ(walk.GetKeyName(), L"FUNC1");
    EXPECT_TRUE(walk.HasCodes());
    EXPECT_TRUE(walk.Send());
    EXPECT_EQ(ir::emitted(), kCodeB);
    int seen = 1;
    while (walk.Next())
        ++seen;
    EXPECT_EQ(seen, 13);
    EXPECT_FALSE(walk.IsValid());
    EXPECT_EQ(walk.GetCommandName(), L"");
    EXPECT_FALSE(walk.Next());

    // A null list behaves like an empty one.
    CButtonIterator nothing(nullptr);
    EXPECT_FALSE(nothing.First());
    EXPECT_FALSE(nothing.HasCodes());
}

} // namespace
} // namespace model_test
