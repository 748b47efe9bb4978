/*
 * Runs the remote's panel under the test driver, inside a small frame window with its own message
 * loop, and gives tests ways to reach it. The layout is made in the constructor, so tests can
 * change buttons before Start; views exist only while the loop runs. OnProgram sends a function
 * into that loop, and Stop ends it. The remaining helpers find buttons and views by key name,
 * compare the screen with a reference picture, and make, play and decode infrared frames.
 */
#include "panel_fixture.h"

#include <cstdlib>

#include "driver/tests/lirc_remote.h"
#include "platform/hardware/simulated_processors.h"
#include "platform/kernel/clock.h"
#include "platform/kernel/processor.h"
#include "platform/testing/reference_image.h"
#include "remote/views/screen_orientation.h"

namespace views_test {
namespace {

constexpr UINT kRunOnProgram = WM_APP + 1;

// The main frame's part: the screen's turns reach the panel.
class TestFrame : public CWnd {
  public:
    // Not owned; null except while Start's host window exists.
    CPanelHostWnd* host = nullptr;

  protected:
    afx_msg void OnSettingChange(UINT flags, LPCTSTR) {
        if (flags != 0x3002)
            return;
        // The views are laid out for the new orientation first, then the host gets its new
        // rectangle, and last the whole tree is erased and painted at once.
        NotifyOrientationChange();
        if (host) {
            const CRect panel = PanelRectFor(GetScreenOrientation());
            host->MoveWindow(&panel);
        }
        ::RedrawWindow(m_hWnd, nullptr, nullptr,
                       RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    }
    LRESULT OnRun(WPARAM, LPARAM lp) {
        (*reinterpret_cast<const std::function<void()>*>(lp))();
        // The caller's function object is only borrowed, which works because SendMessage does not
        // return before this handler does.
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(TestFrame, CWnd)
ON_WM_SETTINGCHANGE()
ON_MESSAGE(kRunOnProgram, OnRun)
END_MESSAGE_MAP()

} // namespace

PanelTest::PanelTest(bool library) : ViewsTest(library) {
    // Simulated devices and recorded output are shared by the whole process, so they are cleared
    // before each test.
    handheld::processor::reset();
    handheld::hardware::reset();
    handheld::infrared::clear_output();
    layout_ = std::make_unique<CButtonLayout>(L"TV", kReceiverDevice, L"", FALSE);
}

PanelTest::~PanelTest() {
    // The program must end before the hardware is reset and layout_ is destroyed, since its
    // windows use the layout.
    Stop();
    handheld::hardware::reset();
}

void PanelTest::Start() {
    driver_.start([this] {
        TestFrame frame;
        frame.CreateEx(0, nullptr, L"Remote", WS_POPUP | WS_VISIBLE, 0, 0, 320, 320, nullptr,
                       nullptr);
        frame_ = frame.m_hWnd;
        auto host = std::make_unique<CPanelHostWnd>(layout_.get());
        frame.host = host.get();
        host->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, PanelRectFor(GetScreenOrientation()),
                     &frame, 1);
        host_ = host.get();
        MSG msg;
        // Ends on WM_QUIT, which gives 0, and also on an error, which gives -1.
        while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
            // A message consumed here must not be dispatched as well.
            if (CWnd::WalkPreTranslateTree(frame.m_hWnd, &msg))
                continue;
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
        // The frame forgets the host before it is destroyed, so a late setting change cannot reach
        // it. The child window goes before its parent.
        frame.host = nullptr;
        host_ = nullptr;
        host.reset();
        frame.DestroyWindow();
        return 0;
    });
}

void PanelTest::Stop() {
    // Lets the destructor call Stop again after a test has already done so.
    if (driver_.program_running())
        driver_.stop();
}

void PanelTest::OnProgram(const std::function<void()>& call) {
    ::SendMessageW(frame_, kRunOnProgram, 0, reinterpret_cast<LPARAM>(&call));
    Settle();
}

// Gives null when there is no panel or no match; views without a model are passed over.
CButtonView* PanelTest::ViewOf(const wchar_t* keyName) const {
    CRemotePanelView* panel = Panel();
    for (int i = 0; panel && i < panel->GetViewCount(); ++i) {
        CButtonView* view = panel->GetView(i);
        if (view->GetModel() && view->GetModel()->GetKeyName() == keyName)
            return view;
    }
    return nullptr;
}

// Searches the layout, not the panel, so it also works before Start. The pointer refers to the
// list's own element, so changes reach the layout.
CButtonModel* PanelTest::ButtonOf(const wchar_t* keyName) const {
    for (POSITION pos = layout_->GetButtons().GetHeadPosition(); pos;) {
        CButtonModel& button = layout_->GetButtons().GetNext(pos);
        if (button.GetKeyName() == keyName)
            return &button;
    }
    return nullptr;
}

POINT PanelTest::PointOn(const wchar_t* keyName) const {
    CButtonView* view = ViewOf(keyName);
    // A failed expectation does not leave the function, so the null view needs its own return.
    EXPECT_NE(view, nullptr) << "no view";
    if (!view)
        return {0, 0};
    const CRect r = view->GetRect();
    return {r.left + r.Width() / 2, r.top + r.Height() / 2};
}

void PanelTest::ExpectScreen(const char* name) {
    const char* source = std::getenv("ZIRK_SOURCE_DIR");
    ASSERT_NE(source, nullptr);
    const auto reference = std::filesystem::path(source) / "remote/views/tests/reference" /
                           (std::string(name) + ".png");
    const auto output = std::filesystem::path(ZIRK_BINARY_DIR) / "screens";
    std::filesystem::create_directories(output);
    EXPECT_EQ(handheld::testing::compare_with_reference(driver_.screen(), reference, output), "")
        << name;
}

CIrCode PanelTest::NecCode(uint64_t command) {
    auto remote = tarvel_test::ReadLircRemote("/usr/share/lirc/remotes/leadtek/lircd.conf.RM-0010");
    IrCodeBuffer buffer{};
    buffer.period = 26;
    if (!remote)
        return CIrCode(buffer);
    std::vector<int32_t> frame = tarvel_test::Frame(*remote, command);
    const int32_t gap = tarvel_test::GapAfter(*remote, frame);
    // The closing gap is forced negative, the sign that marks a space; marks are positive.
    frame.push_back(gap < 0 ? gap : -gap);
    for (int32_t d : frame)
        buffer.durations[buffer.count++] = d;
    return CIrCode(buffer);
}

void PanelTest::PlayNec(uint64_t command, int delayMs) {
    auto remote = tarvel_test::ReadLircRemote("/usr/share/lirc/remotes/leadtek/lircd.conf.RM-0010");
    ASSERT_TRUE(remote) << "install lirc-compat-remotes";
    // The delay is widened before multiplying, because in a 32-bit int anything above 2147 ms
    // would overflow.
    handheld::infrared::play(tarvel_test::HeldButton(*remote, command, 2), 38000,
                             handheld::clock::now_ns() + int64_t(delayMs) * 1'000'000);
}

std::vector<int32_t> PanelTest::EntriesOf(const CIrCode& code) {
    std::vector<int32_t> entries;
    for (int i = 0; i < code.GetDurationCount(); ++i)
        entries.push_back(code.GetDuration(i));
    return entries;
}

// Looks for a 9000 mark and a 4500 space, each within a quarter, so 6750 to 11250 passes for the
// mark. A repeat's 2250 space fails and is skipped. Then 32 bits follow, highest first, a space
// above 1100 meaning 1. Bits 0x12345678 give the pair 0x1234 and 0x5678. A frame cut short is
// dropped, and the search goes on from where it broke off.
std::vector<NecFrame> DecodeNec(const std::vector<int32_t>& entries) {
    std::vector<NecFrame> frames;
    auto near = [](int32_t value, int32_t target) {
        return std::abs(std::abs(value) - target) <= target / 4;
    };
    size_t i = 0;
    while (i + 1 < entries.size()) {
        if (!(entries[i] > 0 && near(entries[i], 9000) && near(entries[i + 1], 4500))) {
            ++i;
            continue;
        }
        i += 2;
        uint32_t bits = 0;
        int count = 0;
        for (; count < 32 && i + 1 < entries.size(); ++count, i += 2) {
            if (!near(entries[i], 560))
                break;
            bits = (bits << 1) | (std::abs(entries[i + 1]) > 1100 ? 1u : 0u);
        }
        if (count == 32)
            frames.push_back({bits >> 16, bits & 0xFFFF});
    }
    return frames;
}

} // namespace views_test
