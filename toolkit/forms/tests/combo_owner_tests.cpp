// The combo form (a drop-down popup holding the capture) and the owner record read from the
// registry.
#include <atomic>
#include <memory>

#include "toolkit/base/registry/registry_helpers.h"
#include "toolkit/forms/form/form_combo.h"
#include "toolkit/forms/owner/owner.h"
#include "toolkit/forms/tests/forms_harness.h"
#include "toolkit/forms/tests/probe.h"
#include "toolkit/forms/window/form_window.h"

namespace forms_test {
namespace {

// The popup is a window of its own, but the point it is given is shifted in the same way: y 30
// lands at screen y 56.
constexpr int kTop = 26;

// The popup keeps the place it was made at (start position 6).
constexpr const char* combo_skin = R"(
skin Test
size 240 320
form Owner
  point Size 240 268
  int StartPosition 3
  control below
    point Position 150 150
    point Size 40 40
form ComboList
  point Size 100 60
  int StartPosition 6
  picture Background green 0 0 0 0 4 4 4 4 stretch
  control item
    point Position 10 10
    point Size 40 20
)";

// The popup is made at (20, 30) with size 100 by 60 over an active owner. Each form has one probe,
// so a test can tell which of the two a tap reached.
class ComboTest : public FormsTest {
  protected:
    void SetUp() override {
        write_solid(L"green", 4, 4, 0xFF00FF00);
        load_skin(combo_skin);
        ui->run([&] {
            owner = std::make_unique<Form>(nullptr, skin.get(), L"Owner", &listener);
            owner->set_active(true);
            below = std::make_unique<Probe>(owner.get(), L"below");
            SetForegroundWindow(owner->window()->window());
            combo = std::make_unique<FormCombo>(owner.get(), skin.get(), L"ComboList", &listener,
                                                Point{20, 30}, Point{100, 60});
            item = std::make_unique<Probe>(combo.get(), L"item");
        });
    }
    void TearDown() override {
        // The reverse of the order of construction: each probe goes before its form, and the popup
        // before the owner it was given.
        ui->run([&] {
            item.reset();
            combo.reset();
            below.reset();
            owner.reset();
        });
    }
    // Runs the popup's modal loop; `ended` turns true when it returns.
    void run_modal() {
        // do_modal keeps the UI thread in the popup's loop, so it is posted. Waiting for idle
        // afterwards lets the loop start before the caller sends input.
        ui->post([this] {
            combo->do_modal();
            ended = true;
        });
        driver.run_until_idle();
    }

    Listener listener;
    std::unique_ptr<Form> owner;
    std::unique_ptr<Probe> below;
    std::unique_ptr<FormCombo> combo;
    std::unique_ptr<Probe> item;
    std::atomic<bool> ended{false};
};

TEST_F(ComboTest, ThePopupIsATopLevelWindowOnScreenHoldingTheCapture) {
    HWND popup = combo->window()->window();
    EXPECT_EQ(GetParent(popup), nullptr);
    RECT r = window_rect(popup);
    EXPECT_EQ(r.left, 20);
    EXPECT_EQ(r.top, 30 + kTop);
    EXPECT_EQ(r.right - r.left, 100);
    // The point lies inside the popup but outside its item, which covers x 30 to 69 and y 40 to
    // 59, so the popup's background is what is read.
    EXPECT_EQ(driver.screen().at(80, 80 + kTop), RGB(0, 255, 0)) << "drawn over the owner";
    HWND captured = nullptr;
    // GetCapture answers for the calling thread only, so the question has to be asked on the UI
    // thread.
    ui->run([&] { captured = GetCapture(); });
    EXPECT_EQ(captured, popup);
}

TEST_F(ComboTest, ATapInsideReachesItsControlsATapOutsideClosesItAndEndsItsLoop) {
    run_modal();
    // Relative to the popup this is (15, 15), inside the item's rectangle that starts at (10, 10).
    driver.tap(35, 45 + kTop);
    EXPECT_EQ(item->events.size(), 2u) << "the tap reached the popup's control";
    EXPECT_FALSE(ended);
    // Lets time pass so that the next tap stands apart from this one.
    driver.advance(2000);
    // Outside the popup, yet on the owner's `below` control, which spans 150 to 189. Without that
    // overlap the empty event list would prove nothing.
    driver.tap(170, 170 + kTop);
    ASSERT_TRUE(driver.run_until([&] { return ended.load(); }));
    EXPECT_TRUE(below->events.empty()) << "the closing tap reaches nothing under it";
}

TEST_F(ComboTest, TheCaptureTakenElsewhereClosesItAndEndsItsLoop) {
    run_modal();
    ui->post([&] { SetCapture(owner->window()->window()); });
    ASSERT_TRUE(driver.run_until([&] { return ended.load(); }));
    // The owner's window still holds the capture that closed the popup, so it is given back here.
    ui->run([&] { ReleaseCapture(); });
}

TEST_F(ComboTest, ClosingThePopupReleasesTheCaptureAndEndsItsLoop) {
    EXPECT_TRUE(combo->can_close());
    run_modal();
    ui->post([&] { combo->close(); });
    ASSERT_TRUE(driver.run_until([&] { return ended.load(); }));
}

// Owner records: UTF-16 texts at their byte offsets.
std::vector<uint8_t> record(size_t bytes,
                            std::initializer_list<std::pair<size_t, std::wstring>> texts) {
    // Zero bytes make each field that is not filled read as empty, and end any text shorter than
    // its field.
    std::vector<uint8_t> out(bytes, 0);
    for (const auto& [offset, text] : texts) {
        // A unit is written only if both of its bytes fit. At offset 566 in 640 bytes, the 37th
        // unit takes bytes 638 and 639 and is the last one possible.
        for (size_t i = 0; i < text.size() && offset + 2 * i + 1 < out.size(); ++i) {
            // Low byte first, as UTF-16LE wants.
            out[offset + 2 * i] = static_cast<uint8_t>(text[i] & 0xFF);
            out[offset + 2 * i + 1] = static_cast<uint8_t>(text[i] >> 8);
        }
    }
    return out;
}

const wchar_t* const kOwnerKey = L"HKEY_CURRENT_USER\\ControlPanel\\Owner";

TEST_F(FormsTest, OwnerRecordsGiveTheirFieldsFromTheirOffsets) {
    const std::wstring long_name(36, L'N'); // fills its 72 bytes without a NUL
    const std::wstring long_mail(37, L'm'); // from 566 to the record's end
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        std::vector<std::wstring> fields;
    };
    // A record of 639 bytes is refused whole, although its name and company are intact; 640 is
    // enough. A name that fills bytes 0 to 71 has no NUL, so reading runs on into the company and
    // gives both texts joined. The e-mail ends at the record's end at the latest, and the odd
    // 641st byte adds nothing to it.
    const Case cases[] = {
        {"all five",
         record(640, {{0, L"Ann Owner"},
                      {72, L"Acme"},
                      {144, L"1 Main St"},
                      {516, L"555-1234"},
                      {566, L"ann@example.org"}}),
         {L"Ann Owner", L"Acme", L"1 Main St", L"555-1234", L"ann@example.org"}},
        {"639 bytes", record(639, {{0, L"Ann"}, {72, L"Acme"}}), {L"", L"", L"", L"", L""}},
        {"name without NUL",
         record(640, {{0, long_name}, {72, L"Acme"}}),
         {long_name + L"Acme", L"Acme", L"", L"", L""}},
        {"e-mail to the end", record(640, {{566, long_mail}}), {L"", L"", L"", L"", long_mail}},
        {"odd length", record(641, {{566, long_mail}}), {L"", L"", L"", L"", long_mail}},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(registry_set_binary(kOwnerKey, L"Owner", c.bytes));
        // The record is read when an Owner is constructed, so each case needs a new one after its
        // bytes are stored.
        std::unique_ptr<Owner> owner;
        ui->run([&] { owner = std::make_unique<Owner>(); });
        std::vector<std::wstring> fields{owner->name(), owner->company(), owner->address(),
                                         owner->telephone(), owner->email()};
        EXPECT_EQ(fields, c.fields) << c.name;
    }
}

TEST_F(FormsTest, AMissingOwnerRecordLeavesEveryFieldEmpty) {
    std::unique_ptr<Owner> owner;
    ui->run([&] { owner = std::make_unique<Owner>(); });
    EXPECT_TRUE(owner->name().empty());
    EXPECT_TRUE(owner->email().empty());
}

} // namespace
} // namespace forms_test
