// Button properties with its pause dialog and label chooser, Select button with the face
// palette, and the hardware-buttons dialog, driven by taps and typed text on the real face
// library and the shell's key registrations.
#include <filesystem>

#include <gtest/gtest.h>

#include "platform/controls/controls.h"
#include "platform/hardware/infrared.h"
#include "platform/kernel/clock.h"
#include "platform/shell/color_chooser.h"
#include "platform/shell/hardware_keys.h"
#include "platform/user/message_box.h"
#include "remote/dialogs/button_properties_dlg.h"
#include "remote/dialogs/hardware_buttons_dlg.h"
#include "remote/dialogs/name_list.h"
#include "remote/dialogs/pause_dlg.h"
#include "remote/dialogs/select_button_dlg.h"
#include "remote/dialogs/select_label_dlg.h"
#include "remote/dialogs/tests/dialog_fixture.h"
#include "remote/model/replacing_file.h"
#include "remote/model/tests/cstring_printer.h"

namespace dialogs_test {
namespace {

namespace ir = handheld::infrared;
using handheld::screen::Orientation;

// Marks are positive and gaps negative, in microseconds. The frame starts and ends with a mark.
const std::vector<int32_t> kFrame{9000, -4500, 560, -1690, 560, -560, 560, -1690, 560};

// Gives each test a fresh button named "One" with a flat face. The derived fixtures below reuse
// its device setup.
class ButtonDialogTest : public DialogTest {
  protected:
    ButtonDialogTest() {
        // The dialogs read faces and label names from this library on the device, so it has to be
        // in place before any of them opens.
        std::filesystem::copy_file(ZIRK_FACE_LIBRARY,
                                   device.host_path(L"\\Program Files\\ZirkRemote\\RoZurOdo.dll"));
        // Drops what was emitted before, so that a test sees only its own output.
        ir::clear_output();
        LayoutRow row{RGB(40, 90, 200), 20, 30, 0, L"", L"FLAT_F1", L"LABEL1"};
        button = CButtonModel(row);
        button.SetCommandName(L"One");
    }

    // The dialog gets the caller's own button, not a copy, so the target must outlive the dialog.
    // A failed assertion here leaves only this helper, not the test that called it.
    void OpenProperties(CButtonModel* target) {
        Open([target] { return std::make_unique<CButtonPropertiesDlg>(target); });
        ASSERT_TRUE(Control(CButtonPropertiesDlg::kReadId));
    }

    // Plays one code into the receiver shortly after now, for the next read.
    void PlayCode() { ir::play(kFrame, 38000, handheld::clock::now_ns() + 50'000'000); }

    std::wstring ReadText() const { return TextOf(Control(CButtonPropertiesDlg::kReadId)); }

    CButtonModel button;
};

// A list is a run of zero-ended names closed by an empty one. The lengths are given explicitly
// because the strings contain zeros, at which a plain literal would end. A name without its ending
// zero is dropped: of the five bytes of "F1", zero, "F2", only F1 is returned. A missing closing
// name does no harm.
TEST(NameLists, ReadWithinTheResource) {
    struct Case {
        const char* what;
        std::string bytes;
        std::vector<std::wstring> names;
    } cases[] = {
        {"ended list", std::string("F1\0F2\0\0", 7), {L"F1", L"F2"}},
        {"no ending name", std::string("F1\0F2\0", 6), {L"F1", L"F2"}},
        {"name cut by the end", std::string("F1\0F2", 5), {L"F1"}},
        {"empty", std::string("\0", 1), {}},
        {"code page 1252", std::string("Caf\xE9\0\0", 6), {L"Caf\u00E9"}},
    };
    for (const Case& c : cases) {
        auto names = ParseNameList(reinterpret_cast<const BYTE*>(c.bytes.data()), c.bytes.size());
        std::vector<std::wstring> got;
        for (auto& n : names)
            got.push_back(static_cast<LPCTSTR>(n.name));
        EXPECT_EQ(got, c.names) << c.what;
    }
    // The offset counts bytes from the start of the list: "F1" and its zero take three, so the
    // second name begins at 3.
    std::string two("F1\0F22\0\0", 8);
    auto names = ParseNameList(reinterpret_cast<const BYTE*>(two.data()), two.size());
    ASSERT_EQ(names.size(), 2u);
    EXPECT_EQ(names[1].offset, 3u);
}

// The expected key is 0xC0 plus the hex digit at the fourth place, in either case. A missing digit
// or one that is not hex, as in "40CG", counts as 0, and characters after the fourth are ignored.
TEST(ShellKeys, VirtualKeysFromSubkeyNames) {
    struct Case {
        const wchar_t* name;
        WORD key;
    } cases[] = {{L"40C1", 0xC1}, {L"40C6", 0xC6}, {L"40CA", 0xCA}, {L"40cf", 0xCF},
                 {L"40CG", 0xC0}, {L"40C", 0xC0},  {L"", 0xC0},     {L"40C1extra", 0xC1}};
    for (const Case& c : cases)
        EXPECT_EQ(VirtualKeyOfShellKey(c.name), c.key) << c.name;
}

TEST_F(ButtonDialogTest, TwoReadsWithoutMacrosEndInLearned) {
    CButtonModel empty = button;
    empty.ClearCodes();
    OpenProperties(&empty);
    EXPECT_EQ(ReadText(), L"Read cmd 1");
    ExpectScreen("button_properties");
    // The code must be scheduled before the tap, because the read begins with the tap and looks
    // for a signal then.
    PlayCode();
    Tap(Control(CButtonPropertiesDlg::kReadId));
    EXPECT_EQ(ReadText(), L"Read cmd 2");
    PlayCode();
    Tap(Control(CButtonPropertiesDlg::kReadId));
    EXPECT_EQ(ReadText(), L"Learned");
    // Two codes are the limit without macros, so both ways to learn another are closed.
    EXPECT_FALSE(IsWindowEnabled(Control(CButtonPropertiesDlg::kReadId)));
    EXPECT_FALSE(IsWindowEnabled(Control(CButtonPropertiesDlg::kLearnId)));
    Tap(Control(IDOK));
    EXPECT_EQ(Result(), IDOK);
    // Counted after OK, when the dialog has handed the learned codes to the button.
    EXPECT_EQ(empty.GetCodeCount(), 2);
}

TEST_F(ButtonDialogTest, WithMacrosAndNoSignalThePauseOfTheSliderIsStored) {
    button.ClearCodes();
    OpenProperties(&button);
    Tap(Control(CButtonPropertiesDlg::kMacrosId));
    Tap(Control(CButtonPropertiesDlg::kReadId)); // nothing plays: the pause dialog comes
    HWND slider = Control(CPauseDlg::kSliderId);
    ASSERT_TRUE(slider);
    ExpectScreen("pause");
    RECT r{};
    GetClientRect(slider, &r);
    // Taps at three quarters of the width. The exact position depends on the slider's geometry, so
    // the test only requires more than 50 here and compares later values with the one read back.
    Tap(slider, r.right * 3 / 4, r.bottom / 2);
    LRESULT chosen = SendMessageW(slider, TBM_GETPOS, 0, 0);
    EXPECT_GT(chosen, 50);
    Turn(Orientation::landscape);
    ExpectScreen("pause");
    EXPECT_EQ(SendMessageW(slider, TBM_GETPOS, 0, 0), chosen) << "turning keeps the choice";
    // The first OK closes the pause dialog on top, which counts as the first command. The second
    // OK closes the properties.
    Tap(Control(IDOK));
    EXPECT_EQ(ReadText(), L"Read cmd 2");
    Tap(Control(IDOK));
    EXPECT_EQ(Result(), IDOK);
    ASSERT_EQ(button.GetCodeCount(), 1);
    const CIrCode& pause = button.GetCodes().GetHead();
    EXPECT_TRUE(pause.IsPause());
    EXPECT_EQ(pause.GetParameter(), chosen);
}

// With macros on, a read without a signal opens the pause dialog first. The message comes only
// when that is cancelled too.
TEST_F(ButtonDialogTest, APauseCancelledTellsThatNoSignalCame) {
    button.ClearCodes();
    OpenProperties(&button);
    Tap(Control(CButtonPropertiesDlg::kMacrosId));
    Tap(Control(CButtonPropertiesDlg::kReadId));
    ASSERT_TRUE(Control(CPauseDlg::kSliderId));
    Tap(Control(IDCANCEL));
    auto boxes = handheld::message_boxes::shown();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, L"Can't get IR signal. Try again!");
}

// Changes the name, the reset state and the codes, so that the comparison at the end would catch
// any edit that reached the button before OK.
TEST_F(ButtonDialogTest, CancelLeavesTheButtonAsItWas) {
    CButtonModel before = button;
    OpenProperties(&button);
    TypeInto(Control(CButtonPropertiesDlg::kCommandNameId), L" changed");
    // The answer has to be queued before the tap, since the question is asked while the tap is
    // being handled.
    driver.answer_message_box(IDYES);
    Tap(Control(CButtonPropertiesDlg::kResetId));
    PlayCode();
    Tap(Control(CButtonPropertiesDlg::kReadId));
    Tap(Control(IDCANCEL));
    EXPECT_EQ(Result(), IDCANCEL);
    EXPECT_TRUE(button == before);
}

TEST_F(ButtonDialogTest, NameColourAndLabelGoToTheButtonAtOk) {
    OpenProperties(&button);
    HWND name = Control(CButtonPropertiesDlg::kCommandNameId);
    SetWindowTextW(name, L"");
    TypeInto(name, L"Volume & Bass: \u00E9");
    // Stands in for the user in the colour chooser, and is registered before the tap that opens
    // it.
    driver.respond(handheld::shell::kColorChooserKind,
                   [](const handheld::responders::Prompt&) { return RGB(200, 30, 30); });
    Tap(Control(CButtonPropertiesDlg::kColorId));
    Tap(Control(CButtonPropertiesDlg::kLabelId));
    HWND grid = Control(CSelectLabelDlg::kListId);
    ASSERT_TRUE(grid);
    // Index of the last label. The check below demands at least two, so that choosing the last
    // differs from choosing the first.
    int last = ListItemCount(grid) - 1;
    ASSERT_GT(last, 0);
    ExpectScreen("select_label");
    Turn(Orientation::landscape);
    ExpectScreen("select_label");
    Turn(Orientation::portrait);
    // A row out of view cannot be tapped, so the last one is scrolled in first.
    SendMessageW(grid, LVM_ENSUREVISIBLE, last, FALSE);
    TapListItem(grid, last, 16);
    Tap(Control(IDOK));
    Tap(Control(IDOK));
    EXPECT_EQ(Result(), IDOK);
    EXPECT_EQ(button.GetCommandName(), CString(L"Volume & Bass: \u00E9"));
    EXPECT_EQ(button.GetColor(), RGB(200, 30, 30));
    // Read from the library again, so the expected name does not depend on what the dialog showed.
    auto labels = ReadFaceLibraryList(L"LABELLIST");
    EXPECT_EQ(button.GetLabel(), labels.back().name) << "the last label can be chosen";
}

TEST_F(ButtonDialogTest, CodesAreTakenFromAnotherFileByCommandName) {
    CButtonLayout other(L"Other", 0, L"", FALSE);
    // Marks of whole carrier periods, which the transmitter emits to the microsecond.
    const std::vector<int32_t> sent{572, -1000, 312, -2000};
    IrCodeBuffer code{};
    // With a period of 26 microseconds the marks are 22 periods (572) and 12 periods (312), so the
    // emitted list can be compared for exact equality.
    code.period = 26;
    for (int32_t d : sent)
        code.durations[code.count++] = d;
    int named = 0;
    // Names the first two buttons. GetNext advances pos, and the test of pos ends the loop early
    // if the layout has fewer.
    for (POSITION pos = other.GetButtons().GetHeadPosition(); pos && named < 2; ++named) {
        CButtonModel& b = other.GetButtons().GetNext(pos);
        b.SetSingleCode(named == 0 ? L"Power" : L"Mute", CIrCode(code));
    }
    // The file has to exist before the browser is asked to open it by name.
    ASSERT_TRUE(StoreToFile(other, L"\\Program Files\\ZirkRemote\\Devices\\Other.qdv"));
    button.ClearCodes();
    OpenProperties(&button);
    Tap(Control(CButtonPropertiesDlg::kFromFileId));
    EXPECT_TRUE(IsWindowEnabled(Control(CButtonPropertiesDlg::kCodeNamesId)));
    Tap(Control(CButtonPropertiesDlg::kBrowseId));
    HWND browser = TopDialog();
    ASSERT_TRUE(browser);
    HWND nameField = GetDlgItem(browser, 50005);
    ASSERT_TRUE(nameField);
    TypeInto(nameField, L"Other.qdv");
    Tap(GetDlgItem(browser, IDOK));
    HWND codes = Control(CButtonPropertiesDlg::kCodeNamesId);
    EXPECT_EQ(TextOf(Control(CButtonPropertiesDlg::kFileNameId)),
              L"\\Program Files\\ZirkRemote\\Devices\\Other.qdv");
    ASSERT_GE(SendMessageW(codes, CB_GETCOUNT, 0, 0), 2);
    // The position is looked up by the whole text rather than assumed, so the order of the names
    // does not matter.
    LRESULT mute = SendMessageW(codes, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                reinterpret_cast<LPARAM>(L"Mute"));
    ASSERT_GE(mute, 0);
    ChooseInCombo(codes, static_cast<int>(mute));
    Tap(Control(IDOK));
    EXPECT_EQ(Result(), IDOK);
    ASSERT_EQ(button.GetCodeCount(), 1);
    // Clears the transmitter so that the comparison covers just the one Send below.
    ir::clear_output();
    button.Send();
    EXPECT_EQ(ir::emitted(), sent) << "a tap sends what the other file held";
}

class SelectButtonTest : public ButtonDialogTest {
  protected:
    // The chosen button is fetched in the callback, while the dialog object is still at hand. The
    // pointer behind result must stay valid until the dialog has closed.
    void OpenSelect(CPoint at, CButtonModel** result) {
        Open([at] { return std::make_unique<CSelectButtonDlg>(at); },
             [result](CBaseDialog& d) {
                 CButtonModel* chosen = static_cast<CSelectButtonDlg&>(d).GetResult();
                 *result = chosen;
             });
    }
};

TEST_F(SelectButtonTest, AFaceAtTheTypedCornerFlatOr3D) {
    CButtonModel* result = nullptr;
    OpenSelect(CPoint(37, 120), &result);
    HWND x = Control(CSelectButtonDlg::kXId);
    EXPECT_EQ(TextOf(x), L"37");
    EXPECT_EQ(TextOf(Control(CSelectButtonDlg::kYId)), L"120");
    ExpectScreen("select_button");
    Turn(Orientation::landscape);
    ExpectScreen("select_button");
    Turn(Orientation::portrait);
    Tap(Control(CSelectButtonDlg::kThreeDId));
    // Empties the field first, as typed text would otherwise join the 37 already there.
    SetWindowTextW(x, L"");
    TypeInto(x, L"300");
    Tap(Control(IDOK));
    EXPECT_EQ(Result(), IDOK);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->GetX(), 300);
    EXPECT_EQ(result->GetY(), 120);
    EXPECT_NE(result->GetFace().Left(5), CString(L"FLAT_")) << "3D faces";
}

// 65535 is the largest corner value that fits in 16 bits. 70000 brings one message and leaves the
// dialog open, and after Cancel there is no button.
TEST_F(SelectButtonTest, ACornerBeyond65535IsRefused) {
    CButtonModel* result = nullptr;
    OpenSelect(CPoint(10, 10), &result);
    HWND x = Control(CSelectButtonDlg::kXId);
    SetWindowTextW(x, L"");
    TypeInto(x, L"70000");
    Tap(Control(IDOK));
    ASSERT_EQ(handheld::message_boxes::shown().size(), 1u);
    EXPECT_TRUE(TopDialog()) << "the dialog stays";
    Tap(Control(IDCANCEL));
    EXPECT_EQ(Result(), IDCANCEL);
    EXPECT_EQ(result, nullptr);
}

// Adds the shell's key registrations and a layout whose first two buttons are named "Power" and
// "Mute", the commands that the tests bind.
class HardwareButtonsTest : public ButtonDialogTest {
  protected:
    HardwareButtonsTest() : layout(L"TV", 0, L"", FALSE) {
        handheld::shell::seed_hardware_keys();
        int named = 0;
        for (POSITION pos = layout.GetButtons().GetHeadPosition(); pos && named < 2; ++named)
            layout.GetButtons().GetNext(pos).SetCommandName(named == 0 ? L"Power" : L"Mute");
    }

    // Reads the layout itself rather than the list, which shows that Set takes effect before OK.
    // Zero means that no key is bound.
    WORD KeyOf(const wchar_t* command) {
        return layout.FindByCommandName(command).GetHardwareKey();
    }

    // Selects the key's row, picks the command and taps Set. The order matters, because Set
    // applies to the selected row.
    void SetKey(HWND list, int item, const wchar_t* command) {
        TapListItem(list, item, 30);
        HWND commands = Control(CHardwareButtonsDlg::kCommandsId);
        LRESULT found = SendMessageW(commands, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                     reinterpret_cast<LPARAM>(command));
        ASSERT_GE(found, 0) << "listed";
        ChooseInCombo(commands, static_cast<int>(found));
        Tap(Control(CHardwareButtonsDlg::kSetId));
    }

    CButtonLayout layout;
};

TEST_F(HardwareButtonsTest, ListsTheShellsKeysAndBindsOneCommandPerKey) {
    Open([this] { return std::make_unique<CHardwareButtonsDlg>(&layout); });
    HWND list = Control(CHardwareButtonsDlg::kListId);
    ASSERT_EQ(ListItemCount(list), 6);
    EXPECT_EQ(ListItemText(list, 0), L"Button 1");
    EXPECT_EQ(ListItemText(list, 5), L"Button 6");
    SetKey(list, 0, L"Power");
    EXPECT_EQ(ListItemText(list, 0, 1), L"Power");
    EXPECT_EQ(KeyOf(L"Power"), 0xC1);
    // Binding the same command to the third row frees the first one: its key moves from 0xC1 to
    // 0xC3, two rows further.
    SetKey(list, 2, L"Power");
    EXPECT_EQ(ListItemText(list, 0, 1), L"") << "a command is bound to one key";
    EXPECT_EQ(ListItemText(list, 2, 1), L"Power");
    EXPECT_EQ(KeyOf(L"Power"), 0xC3);
    ExpectScreen("hardware_buttons");
    Turn(Orientation::landscape);
    ExpectScreen("hardware_buttons");
    // The "<Empty>" entry removes the binding, which puts the command's key back to 0.
    SetKey(list, 2, L"<Empty>");
    EXPECT_EQ(ListItemText(list, 2, 1), L"");
    EXPECT_EQ(KeyOf(L"Power"), 0);
    Tap(Control(CHardwareButtonsDlg::kUnmapId));
    PostMessageW(TopDialog(), WM_COMMAND, IDOK, 0); // the title bar's ok
    EXPECT_EQ(Result(), IDOK);
    EXPECT_FALSE(app.GetUnmapButtons());
}

} // namespace
} // namespace dialogs_test
