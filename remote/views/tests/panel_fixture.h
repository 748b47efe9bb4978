// The remote panel headless, as the program shows it: a full-screen top-level window (standing in
// for the main frame: it passes on the screen's turns) with the panel host as its child at the
// top-left corner, running its own message loop on the driver's program thread with the class
// library's pre-translation (hot keys). Panel points are screen points. The remote's activation
// reaches the host from the remote view, which the tests play themselves; the whole road from
// the real frame is tested end to end in tests/.
#pragma once

#include <memory>
#include <vector>

#include "platform/hardware/infrared.h"
#include "platform/testing/driver.h"
#include "remote/model/button_layout.h"
#include "remote/views/panel_host_wnd.h"
#include "views_fixture.h"

namespace views_test {

class PanelTest : public ViewsTest {
  protected:
    explicit PanelTest(bool library = true);
    ~PanelTest() override;

    // Starts the program with the layout (a default receiver unless changed before).
    void Start();
    void Stop();
    CRemotePanelView* Panel() const { return host_ ? host_->GetPanel() : nullptr; }
    CButtonView* ViewOf(const wchar_t* keyName) const;
    CButtonModel* ButtonOf(const wchar_t* keyName) const;
    // A screen point on the face of the button (its label centre).
    POINT PointOn(const wchar_t* keyName) const;
    // Waits until the program has handled everything (a send or a capture under the sanitizers
    // takes longer than the driver's own wait).
    void Settle() { driver_.run_until_idle(std::chrono::seconds(120)); }
    // Runs a call on the program thread and waits for it.
    void OnProgram(const std::function<void()>& call);
    // Compares the screen with reference/<name>.png beside this test.
    void ExpectScreen(const char* name);
    static CIrCode NecCode(uint64_t command);
    // Plays what a real remote sends while its button is held briefly into the receiver, from
    // `delayMs` on.
    static void PlayNec(uint64_t command, int delayMs = 100);
    static std::vector<int32_t> EntriesOf(const CIrCode& code);

    std::unique_ptr<CButtonLayout> layout_;
    handheld::testing::Driver driver_;
    CPanelHostWnd* host_ = nullptr;
    HWND frame_ = nullptr;
};

// The marks and spaces of one NEC frame, decoded without the driver: address and command as
// the 16-bit halves of the 32 bits after the leader. Nullopt when the entries are no NEC frame.
struct NecFrame {
    unsigned address;
    unsigned command;
    bool operator==(const NecFrame&) const = default;
};
std::vector<NecFrame> DecodeNec(const std::vector<int32_t>& entries);

} // namespace views_test
