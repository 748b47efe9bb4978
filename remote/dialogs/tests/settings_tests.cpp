// The settings sheet run as the program runs it, on a thread of its own, driven by taps: what
// each page stores on OK (and only then), the colour stored at once, and the voice samples
// recorded from speech synthesised by espeak-ng through the scripted microphone.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/controls/controls.h"
#include "platform/kernel/files.h"
#include "platform/media/audio_testing.h"
#include "platform/shell/color_chooser.h"
#include "platform/testing/driver.h"
#include "platform/testing/reference_image.h"
#include "platform/testing/temp_device.h"
#include "platform/user/window_manager.h"
#include "remote/app/quil_app.h"
#include "remote/dialogs/settings_sheet.h"
#include "remote/voice/tests/spoken_words.h"
#include "remote/voice/voice_command_set.h"

namespace {

using handheld::testing::Driver;
using handheld::testing::TempDevice;

// The buttons of a device whose command names the voice page offers.
class NamedButtons : public CButtonIteratorBase {
  public:
    explicit NamedButtons(std::vector<CString> names) : m_names(std::move(names)) {}
    // Going back to the start lets the same object serve every sheet a test opens. Like Next, it
    // answers whether it now rests on a button, so an empty list gives FALSE at once.
    BOOL First() override {
        m_at = 0;
        return IsValid();
    }
    // May step past the last name; from there on IsValid is FALSE and the command name is empty.
    BOOL Next() override {
        ++m_at;
        return IsValid();
    }
    BOOL IsValid() const override { return m_at < m_names.size(); }
    CString GetKeyName() const override { return CString(); }
    CString GetCommandName() const override { return IsValid() ? m_names[m_at] : CString(); }
    // The sheet needs only the names here, so no button is ever sent.
    BOOL Send() override { return FALSE; }

  private:
    std::vector<CString> m_names;
    size_t m_at = 0;
};

// Stands in for the view whose device the voice commands belong to. Recognised commands are
// dropped, as these tests only record and manage samples.
class TvView : public CVoiceCommandTarget {
  public:
    // The path has no extension; the voice test looks for the command samples in a folder of this
    // name.
    CString GetDevicePath() override { return L"\\Program Files\\ZirkRemote\\Devices\\TV"; }
    void ExecuteVoiceCommand(const CString&) override {}
};

// Holds what the sheet works on: the application object, the buttons it offers for voice commands
// and the voice target. Open runs the sheet on the driver's thread, the helpers act on the page
// now shown, and Close ends the sheet so that the stored values can be compared.
class SettingsTest : public ::testing::Test {
  protected:
    // The names include a "<Voice>" entry, a blank one and a duplicate. The voice page leaves out
    // the first two and offers "Mute" twice.
    SettingsTest() : buttons_({L"Power", L"<Voice>", L"", L"Mute", L"Mute", L"Channel down"}) {
        CreateDirectoryW(L"\\Program Files", nullptr);
        CreateDirectoryW(L"\\Program Files\\ZirkRemote", nullptr);
        CreateDirectoryW(L"\\Program Files\\ZirkRemote\\Devices", nullptr);
        CreateDirectoryW(L"\\My Documents", nullptr);
        // The audio state is shared by the whole process, so it is cleared before the test as well
        // as after it.
        handheld::audio::reset();
        app_.SetShowHints(FALSE);
        // The command set is a single shared object that outlives this fixture, which is why the
        // destructor takes tv_ away from it again.
        CVoiceCommandSet::GetInstance().Load(&tv_);
    }
    ~SettingsTest() override {
        // The thread is stopped first, because a sheet still running would go on using the buttons
        // and the command set.
        driver_.stop();
        CVoiceCommandSet::GetInstance().Load(nullptr);
        handheld::audio::reset();
    }

    void Open() {
        driver_.start([this] {
            // The sheet is made, run and destroyed on the program's thread. It gets a pointer to
            // buttons_, which lives as long as the fixture.
            CSettingsSheet sheet(&buttons_);
            result_ = static_cast<int>(sheet.DoModal());
            return 0;
        });
    }
    HWND Sheet() const {
        auto sheet = driver_.find_window(L"", std::wstring(L"Settings"));
        return sheet ? sheet->hwnd : nullptr;
    }
    // The shown page's control with that id.
    HWND Control(UINT id) const {
        // The pages reuse the same ids: 1000 is a check box on the first two pages and a combo box
        // on the voice page. Searching only the visible page makes an id mean the control the test
        // expects, so ShowPage has to come before any lookup on another page.
        for (const auto& page : handheld::user::child_windows(Sheet())) {
            if (!page.visible)
                continue;
            if (HWND control = GetDlgItem(page.hwnd, static_cast<int>(id)))
                return control;
        }
        return nullptr;
    }
    void Tap(HWND control) {
        RECT r{};
        GetWindowRect(control, &r);
        driver_.tap((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    }
    void TapControl(UINT id) {
        HWND control = Control(id);
        ASSERT_NE(control, nullptr) << "control " << id;
        Tap(control);
    }
    bool Checked(UINT id) const {
        return SendMessageW(Control(id), BM_GETCHECK, 0, 0) == BST_CHECKED;
    }
    bool Enabled(UINT id) const { return IsWindowEnabled(Control(id)); }
    // Replaces the whole text at once, without focus or key presses.
    void SetText(UINT id, const wchar_t* text) {
        SendMessageW(Control(id), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text));
    }
    // Taps the page's tab in the strip along the bottom of the sheet, above its command bar
    // (each tab at least 40 pixels wide).
    void ShowPage(int index) {
        for (const auto& child : handheld::user::child_windows(Sheet())) {
            if (child.class_name == L"ClassLibSheetTabs") {
                // Aims at the middle of tabs 40 pixels wide: index 0 taps 20 pixels from the left
                // edge, index 2 taps 20 + 80 = 100. The pages are 0 for main, 1 for view and 2 for
                // voice.
                driver_.tap(child.rect.left + 20 + 40 * index,
                            (child.rect.top + child.rect.bottom) / 2);
                return;
            }
        }
        ADD_FAILURE() << "the sheet has no tabs";
    }
    void Close(int command) {
        // The command is posted so that the test does not wait inside the sheet's handler. Once
        // the thread has ended, result_ and the stored settings can be read.
        PostMessageW(Sheet(), WM_COMMAND, static_cast<WPARAM>(command), 0);
        EXPECT_TRUE(driver_.wait_for_exit());
    }
    // Serves combo boxes and list boxes alike, as their messages for the count, the text length
    // and the text work the same way; the caller passes the matching three.
    std::vector<std::wstring> Items(UINT id, UINT count, UINT textLength, UINT text) const {
        std::vector<std::wstring> out;
        HWND control = Control(id);
        const auto n = static_cast<int>(SendMessageW(control, count, 0, 0));
        for (int i = 0; i < n; ++i) {
            std::wstring item(static_cast<size_t>(SendMessageW(control, textLength, i, 0)), L'\0');
            // The length message leaves out the terminator, which the text message does write:
            // "Mute" has length 4 and needs a buffer of 5.
            std::vector<wchar_t> buffer(item.size() + 1);
            SendMessageW(control, text, i, reinterpret_cast<LPARAM>(buffer.data()));
            out.emplace_back(buffer.data());
        }
        return out;
    }
    // Reads the voice page's combo of names still without a sample; that page must be showing.
    std::vector<std::wstring> Offered() const {
        return Items(1000, CB_GETCOUNT, CB_GETLBTEXTLEN, CB_GETLBTEXT);
    }
    // Reads the voice page's list of recorded samples, in the order they were made.
    std::vector<std::wstring> Listed() const {
        return Items(1002, LB_GETCOUNT, LB_GETTEXTLEN, LB_GETTEXT);
    }
    void ExpectScreen(const std::string& name) {
        EXPECT_EQ(handheld::testing::compare_with_reference(
                      driver_.screen(), std::filesystem::path(ZIRK_REFERENCE_DIR) / (name + ".png"),
                      std::filesystem::path(ZIRK_BINARY_DIR) / "screenshots"),
                  "");
    }
    // Gives the application's own entry and not a copy, so tests use it both to set the starting
    // values and to see what was stored.
    CDeviceEntry& Entry() { return app_.GetCurrentDeviceEntry(); }

    TempDevice device_;
    Driver driver_;
    CQuilApp app_;
    TvView tv_;
    NamedButtons buttons_;
    int result_ = 0;
};

TEST_F(SettingsTest, MainPageStoresSoundAndHintsOnOkOnly) {
    // The starting values go in before Open, because the page fills its controls from them when it
    // is made.
    Entry().m_soundPath = L"\\Windows\\click.wav";
    Entry().m_soundsOn = FALSE;
    app_.SetShowHints(TRUE);
    Open();
    EXPECT_FALSE(Checked(1000));
    EXPECT_FALSE(Enabled(1001)) << "the file controls follow \"Enable sounds\"";
    EXPECT_TRUE(Checked(1003));
    // The tap turns sounds on, and the file controls become usable at once, before anything is
    // stored.
    TapControl(1000);
    EXPECT_TRUE(Enabled(1001));
    EXPECT_TRUE(Enabled(1002));
    SetText(1001, L"\\My Documents\\beep.wav");
    TapControl(1003);
    EXPECT_EQ(Entry().m_soundPath, CString(L"\\Windows\\click.wav")) << "nothing before OK";
    Close(IDOK);
    EXPECT_EQ(result_, IDOK);
    EXPECT_EQ(Entry().m_soundPath, CString(L"\\My Documents\\beep.wav"));
    EXPECT_TRUE(Entry().m_soundsOn);
    EXPECT_FALSE(app_.GetShowHints());
}

TEST_F(SettingsTest, AnEmptySoundPathLeavesSoundsOff) {
    Entry().m_soundPath = L"\\Windows\\click.wav";
    Entry().m_soundsOn = TRUE;
    Open();
    // The "Enable sounds" box stays ticked; the empty path alone makes OK store sounds as off.
    SetText(1001, L"");
    Close(IDOK);
    EXPECT_FALSE(Entry().m_soundsOn);
    EXPECT_EQ(Entry().m_soundPath, CString());
}

TEST_F(SettingsTest, ViewPageColourIsKeptAfterCancelTheRestOnlyOnOk) {
    Entry().m_backgroundColor = RGB(10, 20, 30);
    app_.SetButtonRotation(0);
    Open();
    ShowPage(1);
    // The answer is registered before the tap that brings up the colour chooser. A colour travels
    // as one number with red lowest: RGB(200, 40, 40) is 200 + 40 * 256 + 40 * 65536 = 2631880,
    // which fits an int.
    driver_.respond(handheld::shell::kColorChooserKind, [](const handheld::responders::Prompt&) {
        return std::optional<int>(static_cast<int>(RGB(200, 40, 40)));
    });
    HWND colourWindow = nullptr;
    for (const auto& page : handheld::user::child_windows(Sheet())) {
        if (page.visible) {
            for (const auto& child : handheld::user::child_windows(page.hwnd)) {
                // The colour control is recognised by having child windows of its own, and the
                // first of these takes the tap. Should several controls have children, the last
                // one found would be used.
                if (!handheld::user::child_windows(child.hwnd).empty())
                    colourWindow = child.hwnd;
            }
        }
    }
    ASSERT_NE(colourWindow, nullptr);
    Tap(handheld::user::child_windows(colourWindow).front().hwnd);
    EXPECT_EQ(Entry().m_backgroundColor, RGB(200, 40, 40)) << "stored when chosen";
    // These two changes are there to be thrown away: after Cancel the picture must still be off
    // and the rotation still 0, while the colour stays.
    TapControl(1000);
    SendMessageW(Control(1004), CB_SETCURSEL, 1, 0);
    Close(IDCANCEL);
    EXPECT_EQ(Entry().m_backgroundColor, RGB(200, 40, 40));
    EXPECT_FALSE(Entry().m_pictureOn);
    EXPECT_EQ(app_.GetButtonRotation(), 0u);
}

TEST_F(SettingsTest, ViewPageStoresPictureTransparencyAndRotation) {
    Open();
    ShowPage(1);
    // Ticking the picture box makes the transparency box usable, so it has to be tapped before
    // 1001.
    TapControl(1000);
    EXPECT_TRUE(Enabled(1001));
    TapControl(1001);
    SetText(1002, L"\\My Documents\\wood.bmp");
    // No notification follows, and none is needed: the page reads the selection when OK stores it,
    // and the list index is the rotation stored.
    SendMessageW(Control(1004), CB_SETCURSEL, 1, 0);
    Close(IDOK);
    EXPECT_TRUE(Entry().m_pictureOn);
    EXPECT_TRUE(Entry().m_transparentButtons);
    EXPECT_EQ(Entry().m_picturePath, CString(L"\\My Documents\\wood.bmp"));
    EXPECT_EQ(app_.GetButtonRotation(), 1u);
}

TEST_F(SettingsTest, ARotationOutsideTheListStaysAndPagesNeverOpenedStoreNothing) {
    app_.SetButtonRotation(7);
    // A picture that is on without a path is a state the View page would correct on OK, so the
    // flag shows whether that page stored anything. It survives the first OK, when the page was
    // never made, and is cleared by the second.
    Entry().m_pictureOn = TRUE;
    Entry().m_picturePath = L"";
    Open();
    Close(IDOK); // only "Main" was made
    EXPECT_TRUE(Entry().m_pictureOn) << "the View page never opened";
    Open();
    ShowPage(1);
    // Rotation 7 has no entry in the list, so nothing is selected, and OK must then leave the old
    // value alone.
    EXPECT_EQ(SendMessageW(Control(1004), CB_GETCURSEL, 0, 0), CB_ERR);
    Close(IDOK);
    EXPECT_EQ(app_.GetButtonRotation(), 7u);
    EXPECT_FALSE(Entry().m_pictureOn) << "an empty picture path turns the picture off";
}

TEST_F(SettingsTest, VoicePageRecordsPlaysAndDeletes) {
    // Comes before SpokenWords, so that a machine without the speech tools skips the test.
    SKIP_WITHOUT_TOOLS();
    SpokenWords words;
    Open();
    ShowPage(2);
    // The names are sorted, with the wake word's entry in front.
    EXPECT_EQ(Offered(), (std::vector<std::wstring>{L"<Magic word>", L"Channel down", L"Mute",
                                                    L"Mute", L"Power"}));
    EXPECT_TRUE(Listed().empty());

    // Nobody speaks: nothing is kept and the name stays offered.
    handheld::audio::script_input(std::vector<int16_t>(3 * 22050, 0));
    // The answer has to be in place before the tap, since the message box comes up during the
    // recording.
    driver_.answer_message_box(IDOK);
    SendMessageW(Control(1000), CB_SETCURSEL, 4, 0); // Power
    TapControl(1001);
    ASSERT_FALSE(handheld::message_boxes::shown().empty());
    EXPECT_EQ(handheld::message_boxes::shown().back().text, L"No speech heard. Try again!");
    EXPECT_TRUE(Listed().empty());
    EXPECT_EQ(Offered().size(), 5u);

    // Each index counts in the list as the samples before it left it. Power is 4 of five names;
    // then the wake word is 0 of four; that leaves "Channel down", "Mute", "Mute", where the first
    // "Mute" is 1. Changing the order of the words means working out the indices again.
    for (const auto& [word, index, name] :
         {std::tuple<const char*, int, const wchar_t*>{"power", 4, L"Power"},
          {"television", 0, L"<Magic word>"},
          {"mute", 1, L"Mute"}}) {
        const std::optional<SpokenWord> spoken = words.Say(word, {});
        ASSERT_TRUE(spoken && handheld::audio::script_input(spoken->wavePath));
        // Cleared before each recording, so the count below covers this sample alone.
        handheld::audio::clear_played_sounds();
        SendMessageW(Control(1000), CB_SETCURSEL, index, 0);
        TapControl(1001);
        ASSERT_FALSE(Listed().empty()) << word;
        EXPECT_EQ(Listed().back(), name);
        EXPECT_EQ(handheld::audio::played_sounds().size(), 1u) << "the new sample plays";
        driver_.advance(1000); // the next sample gets another id
    }
    // A recording uses up one entry only, so the second "Mute" is still offered.
    EXPECT_EQ(Offered(), (std::vector<std::wstring>{L"Channel down", L"Mute"}));
    // The wake word's files lie in the program's folder and not in the device's, which is how they
    // outlast "Delete All" below.
    EXPECT_TRUE(device_.exists(L"\\Program Files\\ZirkRemote\\0.wav"));

    // "Play" plays the selected sample.
    handheld::audio::clear_played_sounds();
    SendMessageW(Control(1002), LB_SETCURSEL, 0, 0); // Power
    TapControl(1003);
    EXPECT_EQ(handheld::audio::played_sounds().size(), 1u) << "\"Play\" plays the sample";

    // "Delete" offers a name again; "Delete All" keeps the wake word, which "Delete" takes.
    SendMessageW(Control(1002), LB_SETCURSEL, 2, 0); // Mute
    // The list keeps the order of recording, so item 2 is the third sample; deleting it puts
    // "Mute" back beside its duplicate.
    TapControl(1004);
    EXPECT_EQ(Listed(), (std::vector<std::wstring>{L"Power", L"<Magic word>"}));
    EXPECT_EQ(Offered(), (std::vector<std::wstring>{L"Channel down", L"Mute", L"Mute"}));
    TapControl(1005);
    EXPECT_EQ(Listed(), std::vector<std::wstring>{L"<Magic word>"});
    EXPECT_TRUE(device_.exists(L"\\Program Files\\ZirkRemote\\0.tag"));
    std::vector<std::wstring> left;
    WIN32_FIND_DATAW found{};
    // The search fails when nothing matches, so this holds whether the folder is empty or gone.
    EXPECT_EQ(FindFirstFileW(L"\\Program Files\\ZirkRemote\\Devices\\TV\\*.*", &found),
              INVALID_HANDLE_VALUE)
        << "the device's samples are gone";
    SendMessageW(Control(1002), LB_SETCURSEL, 0, 0);
    TapControl(1004);
    EXPECT_TRUE(Listed().empty());
    EXPECT_EQ(Offered().front(), L"<Magic word>");
    // The deletions were carried out when tapped, so leaving by Cancel has nothing to take back.
    Close(IDCANCEL);
    EXPECT_FALSE(device_.exists(L"\\Program Files\\ZirkRemote\\0.tag"))
        << "Cancel does not undo a deletion";
}

// name serves both as the reference picture's name and as the test's name, so it must be unique
// and hold only letters, digits and underscores.
struct PageScreen {
    const char* name;
    int page;
    handheld::screen::Orientation orientation;
};

class SettingsScreenTest : public SettingsTest, public ::testing::WithParamInterface<PageScreen> {};

TEST_P(SettingsScreenTest, LooksAsItsReference) {
    // The entry without a device is process-wide: every value shown is set here.
    Entry().m_backgroundColor = RGB(40, 90, 160);
    Entry().m_pictureOn = FALSE;
    Entry().m_transparentButtons = FALSE;
    Entry().m_picturePath = L"";
    Entry().m_soundsOn = TRUE;
    Entry().m_soundPath = L"\\My Documents\\Quodrem sounds\\click.wav";
    app_.SetButtonRotation(2);
    // The screen is turned before the sheet opens, so the sheet is laid out for that orientation
    // from the start and not moved into it.
    driver_.rotate(GetParam().orientation);
    Open();
    ShowPage(GetParam().page);
    ExpectScreen(GetParam().name);
    Close(IDCANCEL);
    // Neither this fixture nor its base resets the orientation, so it is turned back for the tests
    // that follow.
    driver_.rotate(handheld::screen::Orientation::portrait);
}

// Three pages in two orientations make six cases. The last argument names each after its picture,
// so a failure reads as "settings_view_landscape" and not as a bare number.
INSTANTIATE_TEST_SUITE_P(
    Pages, SettingsScreenTest,
    ::testing::Values(
        PageScreen{"settings_main_portrait", 0, handheld::screen::Orientation::portrait},
        PageScreen{"settings_main_landscape", 0, handheld::screen::Orientation::landscape},
        PageScreen{"settings_view_portrait", 1, handheld::screen::Orientation::portrait},
        PageScreen{"settings_view_landscape", 1, handheld::screen::Orientation::landscape},
        PageScreen{"settings_voice_portrait", 2, handheld::screen::Orientation::portrait},
        PageScreen{"settings_voice_landscape", 2, handheld::screen::Orientation::landscape}),
    [](const ::testing::TestParamInfo<PageScreen>& info) { return std::string(info.param.name); });

} // namespace
