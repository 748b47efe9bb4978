// Using a remote: a real remote's code learned from the receiver, sent again on a tap and read
// back by an independent decoder; buttons moved in design mode; both kept across device switches
// and restarts.
#include <cstdlib>
#include <filesystem>

#include "platform/hardware/infrared.h"
#include "platform/kernel/clock.h"
#include "remote/views/device_file.h"
#include "tests/nec_decoder.h"
#include "tests/nec_remote.h"
#include "tests/program_fixture.h"

namespace program_test {
namespace {

namespace ir = handheld::infrared;

// Where the receiver's "1" is in portrait, in the panel below the top bar.
constexpr POINT kKeyOne{24, 45};

class RemoteUse : public ProgramTest {
  protected:
    void SetUp() override {
        auto remote = ReadNecRemote();
        if (!remote)
            GTEST_SKIP() << kNecRemote << " is missing or unreadable: install lirc-compat-remotes";
        remote_ = *remote;
        for (const auto& [name, code] : remote_.codes) {
            if (name == "KEY_1")
                code_ = code;
        }
        ASSERT_NE(code_, 0u);
    }

    // Teaches the "1" the remote's KEY_1 as the user would: learning mode, a tap while the
    // receiver plays the code, back to normal mode.
    void LearnKeyOne() {
        app_->SetShowHints(FALSE);
        ir::set_learn_input(tarvel_test::HeldButton(remote_, code_, 2),
                            static_cast<uint32_t>(remote_.frequency));
        ChooseFromMenu(L"Learning mode");
        Tap(kKeyOne);
        ir::set_learn_input({}, 0);
        ChooseFromMenu(L"Normal mode");
    }

    // Sends what the "1" holds and decodes what the transmitter emitted.
    std::optional<uint32_t> SendKeyOne() {
        ir::clear_output();
        Tap(kKeyOne);
        return DecodeNec(ir::emitted());
    }

    uint32_t Expected() const { return static_cast<uint32_t>(remote_.preData << 16 | code_); }

    // The button under the "1" at start-up is the top-left one of the main panel; it is then
    // known by its face, label and command name.
    CButtonModel* KeyOne() {
        auto* file = dynamic_cast<CRemoteDeviceFile*>(Document()->GetDeviceFile());
        if (!file)
            return nullptr;
        CList<CButtonModel>& buttons = file->GetLayout().GetButtons();
        CButtonModel* found = nullptr;
        for (POSITION pos = buttons.GetHeadPosition(); pos;) {
            CButtonModel& button = buttons.GetNext(pos);
            if (button.GetKind() != 0)
                continue;
            if (!keyOneFace_.IsEmpty()) {
                if (button.GetFace() == keyOneFace_ && button.GetLabel() == keyOneLabel_ &&
                    button.GetCommandName() == keyOneCommand_)
                    return &button;
                continue;
            }
            if (!found ||
                button.GetY() * 1000 + button.GetX() < found->GetY() * 1000 + found->GetX())
                found = &button;
        }
        if (found) {
            keyOneFace_ = found->GetFace();
            keyOneLabel_ = found->GetLabel();
            keyOneCommand_ = found->GetCommandName();
        }
        return found;
    }

    CString keyOneFace_, keyOneLabel_, keyOneCommand_;
    tarvel_test::LircRemote remote_;
    uint64_t code_ = 0;
};

TEST_F(RemoteUse, ALearnedCodeIsSentOnATapAndKeptAcrossSwitchesAndRestarts) {
    ASSERT_TRUE(Start());
    LearnKeyOne();
    auto sent = SendKeyOne();
    ASSERT_TRUE(sent);
    EXPECT_EQ(*sent, Expected());
    EXPECT_EQ(*sent >> 16, 0xC03Fu);    // the address
    EXPECT_EQ(*sent & 0xFFFF, 0xA05Fu); // the command

    Tap(kNextButton);
    Tap(kPreviousButton);
    EXPECT_EQ(SendKeyOne(), Expected());

    ASSERT_TRUE(Exit());
    app_.reset();
    ASSERT_TRUE(Start());
    EXPECT_EQ(SendKeyOne(), Expected());
}

TEST_F(RemoteUse, AButtonMovedInDesignModeStaysWhereItWasDropped) {
    ASSERT_TRUE(Start());
    app_->SetShowHints(FALSE);
    CButtonModel* key = KeyOne();
    ASSERT_NE(key, nullptr);
    const WORD x = key->GetX(), y = key->GetY();
    ChooseFromMenu(L"Design mode");
    driver_.drag(kKeyOne, POINT{kKeyOne.x + 30, kKeyOne.y + 40});
    ASSERT_NE(KeyOne(), nullptr);
    const WORD movedX = KeyOne()->GetX(), movedY = KeyOne()->GetY();
    EXPECT_NE(movedX * 1000 + movedY, x * 1000 + y);

    Tap(kNextButton);
    Tap(kPreviousButton);
    ASSERT_NE(KeyOne(), nullptr);
    EXPECT_EQ(KeyOne()->GetX(), movedX);
    EXPECT_EQ(KeyOne()->GetY(), movedY);

    // The file holds the place: the button's record keeps x and y at offsets 10 and 12.
    std::string bytes = device_.read_file(DevicePath(L"Receiver"));
    bool found = false;
    for (size_t at = 48; at + 14 <= bytes.size();) {
        auto word = [&bytes](size_t offset) {
            return static_cast<WORD>(static_cast<BYTE>(bytes[offset]) |
                                     static_cast<BYTE>(bytes[offset + 1]) << 8);
        };
        WORD size = word(at);
        if (size == 0)
            break;
        if (word(at + 10) == movedX && word(at + 12) == movedY)
            found = true;
        at += size;
    }
    EXPECT_TRUE(found);

    ASSERT_TRUE(Exit());
    app_.reset();
    ASSERT_TRUE(Start());
    ASSERT_NE(KeyOne(), nullptr);
    EXPECT_EQ(KeyOne()->GetX(), movedX);
    EXPECT_EQ(KeyOne()->GetY(), movedY);
}

// The desktop program runs on the real clock, where the host may deschedule the sending thread at
// any time: each send must still end and decode as under test. ZIRK_REAL_CLOCK_SENDS sets how
// many taps in a row (a few by default, to keep the suite fast).
TEST_F(RemoteUse, OnTheRealClockEverySendEndsAndDecodes) {
    const char* wanted = std::getenv("ZIRK_REAL_CLOCK_SENDS");
    const int sends = wanted ? std::max(1, std::atoi(wanted)) : 3;
    handheld::clock::set_mode(handheld::clock::Mode::real);
    ASSERT_TRUE(Start());
    LearnKeyOne();
    for (int i = 0; i < sends; ++i)
        ASSERT_EQ(SendKeyOne(), Expected()) << "send " << i;
    ASSERT_TRUE(Exit());
    handheld::clock::set_mode(handheld::clock::Mode::virtual_time);
}

} // namespace
} // namespace program_test
