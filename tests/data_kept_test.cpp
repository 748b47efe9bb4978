// No user data is lost through the running program: a device the user replaced stays replaced, a
// damaged device file keeps its bytes, a save that fails is told, a switch onto a device whose
// file is gone lets the user choose, and the language file holds the texts it is made from.
#include <cstdlib>
#include <fstream>

#include "platform/kernel/files.h"
#include "platform/user/message_box.h"
#include "remote/model/button_layout.h"
#include "tests/user_data_fixture.h"

namespace program_test {
namespace {

// The texts of English.txt beside the program's sources, by key.
std::string EnglishText(const std::string& key) {
    const char* source = std::getenv("ZIRK_SOURCE_DIR");
    std::ifstream in(std::string(source ? source : ".") + "/resources/lang/English.txt");
    std::string line;
    while (std::getline(in, line)) {
        if (line.compare(0, key.size(), key) == 0 && line.size() > key.size() &&
            line[key.size()] == ' ')
            return line.substr(line.find_first_not_of(' ', key.size()));
    }
    return {};
}

std::wstring Wide(const std::string& ascii) {
    return std::wstring(ascii.begin(), ascii.end());
}

bool StartsWith(const std::wstring& text, const std::string& start) {
    return !start.empty() && text.rfind(Wide(start), 0) == 0;
}

class DataKept : public UserData {
  protected:
    // "Create device" from "Manage devices...": a receiver of that name, replacing the device
    // of that name. Returns "Select device", which stays open.
    HWND CreateReceiverReplacing(const wchar_t* name) {
        auto [selection, create] = OpenCreateDevice();
        if (!create)
            return nullptr;
        HWND type = GetDlgItem(create, 1000);
        SendMessageW(type, CB_SETCURSEL, 0, 0); // Receiver
        SendMessageW(create, WM_COMMAND, MAKEWPARAM(1000, CBN_SELCHANGE),
                     reinterpret_cast<LPARAM>(type));
        TapWindow(EnabledEdit(create));
        driver_.type_text(name);
        handheld::message_boxes::clear();
        driver_.answer_message_box(IDYES);
        TapButton(IDOK);
        auto messages = Messages();
        EXPECT_EQ(messages.size(), 1u);
        EXPECT_TRUE(!messages.empty() && StartsWith(messages[0], EnglishText("WAR_21")))
            << "asked whether to replace it";
        EXPECT_EQ(TopDialog(), selection) << "Create device ended";
        return selection;
    }

    std::string Bytes(const std::wstring& path) const {
        return device_.exists(path) ? device_.read_file(path) : std::string("<missing>");
    }
};

enum class Leaving { kOk, kCancel, kNext, kExit };

struct ReplacedEnding {
    const char* what;
    Leaving leaving;
};

// The shown device asks to be saved once learning mode was chosen; a new device written over its
// file must not be overwritten by it, however the user goes on.
TEST_F(DataKept, ReplacingTheShownModifiedDeviceLeavesTheNewDeviceInItsFile) {
    const ReplacedEnding endings[] = {
        {"OK", Leaving::kOk},
        {"Cancel", Leaving::kCancel},
        {"next", Leaving::kNext},
        {"exit", Leaving::kExit},
    };
    const std::string player = device_.read_file(DevicePath(L"Player"));
    for (const ReplacedEnding& ending : endings) {
        SCOPED_TRACE(ending.what);
        device_.write_file(DevicePath(L"Player"), player);
        WriteQuietConfiguration({L"Receiver", L"Player"}, L"Player");
        ASSERT_TRUE(Start());
        ChooseFromMenu(L"Learning mode");
        ASSERT_TRUE(Document()->IsSaveRequested());
        ASSERT_TRUE(CreateReceiverReplacing(L"Player"));
        const std::string created = Bytes(DevicePath(L"Player"));
        ASSERT_NE(created, player);
        ASSERT_GT(created.size(), 5u);
        EXPECT_EQ(created[5], static_cast<char>(kReceiverDevice)) << "the new device's type";

        TapButton(ending.leaving == Leaving::kCancel || ending.leaving == Leaving::kExit ? IDCANCEL
                                                                                         : IDOK);
        EXPECT_FALSE(TopDialog());
        EXPECT_EQ(Caption(), CString(L"Player"));
        EXPECT_EQ(Bytes(DevicePath(L"Player")), created);
        if (ending.leaving != Leaving::kExit) {
            auto* shown = dynamic_cast<CRemoteDeviceFile*>(Document()->GetDeviceFile());
            ASSERT_NE(shown, nullptr);
            EXPECT_EQ(shown->GetLayout().GetKind(), kReceiverDevice) << "the new device is shown";
        }
        if (ending.leaving == Leaving::kNext) {
            Tap(kNextButton);
            EXPECT_EQ(Caption(), CString(L"Receiver"));
            EXPECT_EQ(Bytes(DevicePath(L"Player")), created);
        }
        ASSERT_TRUE(Exit());
        EXPECT_EQ(driver_.exit_code(), 0);
        EXPECT_EQ(Bytes(DevicePath(L"Player")), created);
        EndRun();
    }
}

// A byte changed just after the header damages the first button's record: the program shows
// what it could read, says so once, and keeps the file's bytes beside it before the part it read
// is written over it.
TEST_F(DataKept, ADamagedDeviceFileKeepsItsBytesAndTheUserIsTold) {
    std::string damaged = device_.read_file(DevicePath(L"Player"));
    ASSERT_GT(damaged.size(), kLayoutHeaderSize);
    damaged[kLayoutHeaderSize] = static_cast<char>(damaged[kLayoutHeaderSize] ^ 0xFF);
    device_.write_file(DevicePath(L"Player"), damaged);
    const std::wstring kept = DevicePath(L"Player") + L".damaged";
    WriteQuietConfiguration({L"Receiver", L"Player"}, L"Player");
    handheld::message_boxes::clear();

    ASSERT_TRUE(Start());
    EXPECT_EQ(Caption(), CString(L"Player"));
    auto messages = Messages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_TRUE(StartsWith(messages[0], EnglishText("WAR_25")));
    EXPECT_NE(messages[0].find(L"\nPlayer"), std::wstring::npos) << "the message names the device";
    EXPECT_EQ(Bytes(kept), damaged);

    Tap(kNextButton);
    EXPECT_EQ(Caption(), CString(L"Receiver"));
    EXPECT_EQ(Bytes(kept), damaged);
    Tap(kNextButton);
    EXPECT_EQ(Caption(), CString(L"Player"));
    EXPECT_EQ(Messages().size(), 1u) << "told once";

    ChooseFromMenu(L"Manage devices...");
    ASSERT_TRUE(DeviceList());
    EXPECT_EQ(ListedNames(DeviceList()), (std::vector<std::wstring>{L"Player", L"Receiver"}))
        << "the kept bytes are no device";
    TapButton(IDCANCEL);

    ASSERT_TRUE(Exit());
    EXPECT_EQ(driver_.exit_code(), 0);
    EXPECT_EQ(Bytes(kept), damaged);
    EXPECT_EQ(Messages().size(), 1u);
}

// A damaged file whose earlier damaged copy is still beside it: neither is written over, and the
// save that cannot be made is told.
TEST_F(DataKept, ADamagedDeviceFileIsNotWrittenOverWhenItsBytesCannotBeKept) {
    std::string damaged = device_.read_file(DevicePath(L"Player"));
    damaged[kLayoutHeaderSize] = static_cast<char>(damaged[kLayoutHeaderSize] ^ 0xFF);
    device_.write_file(DevicePath(L"Player"), damaged);
    const std::wstring kept = DevicePath(L"Player") + L".damaged";
    device_.write_file(kept, "an earlier damaged file");
    WriteQuietConfiguration({L"Receiver", L"Player"}, L"Player");
    handheld::message_boxes::clear();

    ASSERT_TRUE(Start());
    EXPECT_EQ(Caption(), CString(L"Player"));
    Tap(kNextButton);
    EXPECT_EQ(Caption(), CString(L"Receiver"));
    auto messages = Messages();
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_TRUE(StartsWith(messages[0], EnglishText("WAR_25")));
    EXPECT_EQ(messages[1], Wide(EnglishText("WAR_22")));
    ASSERT_TRUE(Exit());
    EXPECT_EQ(Bytes(DevicePath(L"Player")), damaged);
    EXPECT_EQ(Bytes(kept), "an earlier damaged file");
}

struct UnwritableRoot {
    const char* what;
    void (*lock)(const std::wstring& path);
    void (*unlock)(const std::wstring& path);
};

// The user changed the device shown (learning mode asks for its save); neither it nor the
// configuration can be written. Each failed save is told once; the program runs on and ends as
// always, and every file keeps its bytes.
TEST_F(DataKept, SavesOnAnUnwritableRootAreToldAndLoseNothingElse) {
    const UnwritableRoot roots[] = {
        {"files marked read-only",
         [](const std::wstring& path) {
             EXPECT_TRUE(SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_READONLY));
         },
         [](const std::wstring& path) { SetFileAttributesW(path.c_str(), FILE_ATTRIBUTE_NORMAL); }},
        {"a folder where each new file would go",
         [](const std::wstring& path) {
             EXPECT_TRUE(CreateDirectoryW((path + L".new").c_str(), nullptr));
         },
         [](const std::wstring& path) { RemoveDirectoryW((path + L".new").c_str()); }},
    };
    const std::wstring files[] = {DevicePath(L"Receiver"), DevicePath(L"Player"),
                                  ConfigurationPath()};
    for (const UnwritableRoot& root : roots) {
        SCOPED_TRACE(root.what);
        WriteQuietConfiguration({L"Receiver", L"Player"}, L"Receiver");
        std::vector<std::string> before;
        for (const std::wstring& file : files) {
            before.push_back(Bytes(file));
            root.lock(file);
        }
        ASSERT_TRUE(Start());
        ChooseFromMenu(L"Learning mode");
        handheld::message_boxes::clear();
        Tap(kNextButton);
        EXPECT_EQ(Caption(), CString(L"Player")) << "the program runs on";
        EXPECT_EQ(Messages(), std::vector<std::wstring>{Wide(EnglishText("WAR_22"))});
        ASSERT_TRUE(Exit());
        EXPECT_EQ(driver_.exit_code(), 0);
        EXPECT_EQ(Messages(), (std::vector<std::wstring>{Wide(EnglishText("WAR_22")),
                                                         Wide(EnglishText("WAR_26"))}));
        for (size_t i = 0; i < std::size(files); ++i) {
            EXPECT_EQ(Bytes(files[i]), before[i]);
            root.unlock(files[i]);
        }
        EndRun();
    }
}

struct MissingSwitch {
    const char* what;
    POINT button;
    UINT ending;
    std::vector<CString> kept;
};

// The next or previous device's file is gone: the user is told which, chooses in "Select
// device", and the program runs on with the device it showed or the one chosen.
TEST_F(DataKept, SwitchingOntoADeviceWhoseFileIsGoneNamesItAndRunsSelectDevice) {
    const MissingSwitch switches[] = {
        {"next, then OK", kNextButton, IDOK, {L"Receiver"}},
        {"previous, then Cancel", kPreviousButton, IDCANCEL, {L"Receiver", L"Player"}},
    };
    ASSERT_TRUE(DeleteFileW(DevicePath(L"Player").c_str()));
    for (const MissingSwitch& road : switches) {
        SCOPED_TRACE(road.what);
        WriteQuietConfiguration({L"Receiver", L"Player"}, L"Receiver");
        ASSERT_TRUE(Start());
        handheld::message_boxes::clear();
        Tap(road.button);
        auto messages = Messages();
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0], Wide(EnglishText("WAR_24")) + L"\nPlayer");
        ASSERT_TRUE(DeviceList()) << "Select device runs";
        EXPECT_NE(Frame(), nullptr);
        EXPECT_EQ(ItemNamed(DeviceList(), L"Player"), -1);
        TapButton(road.ending);
        EXPECT_FALSE(TopDialog());
        ASSERT_TRUE(driver_.program_running());
        EXPECT_EQ(Caption(), CString(L"Receiver"));
        EXPECT_EQ(app_->GetCurrentDeviceName(), CString(L"Receiver"));
        ASSERT_TRUE(Exit());
        EXPECT_EQ(driver_.exit_code(), 0);
        auto configuration = ReadConfiguration();
        EXPECT_EQ(DeviceNames(*configuration), road.kept);
        EXPECT_EQ(configuration->GetCurrentName(), CString(L"Receiver"));
        EndRun();
    }
}

// The language file the first start installs is English.txt, line for line, in the form the
// program reads; "Create device" then gives the whole reason for refusing a name.
TEST_F(DataKept, TheInstalledLanguageFileHoldsTheTextsOfEnglishTxt) {
    const char* source = std::getenv("ZIRK_SOURCE_DIR");
    ASSERT_NE(source, nullptr);
    std::ifstream in(std::string(source) + "/resources/lang/English.txt");
    ASSERT_TRUE(in);
    std::string expected("\xFF\xFE", 2);
    std::string line;
    while (std::getline(in, line)) {
        for (char c : line + "\r\n")
            expected += std::string{c, '\0'};
    }
    EXPECT_EQ(device_.read_file(std::wstring(kProgramFolder) + L"ZirkRemote.lng"), expected);

    ASSERT_TRUE(Start());
    auto [selection, create] = OpenCreateDevice();
    ASSERT_TRUE(create);
    HWND type = GetDlgItem(create, 1000);
    SendMessageW(type, CB_SETCURSEL, 0, 0);
    SendMessageW(create, WM_COMMAND, MAKEWPARAM(1000, CBN_SELCHANGE),
                 reinterpret_cast<LPARAM>(type));
    TapWindow(EnabledEdit(create));
    driver_.type_text(L"a.");
    handheld::message_boxes::clear();
    TapButton(IDOK);
    EXPECT_EQ(Messages(), std::vector<std::wstring>{Wide(EnglishText("WAR_20"))});
    TapButton(IDCANCEL);
    TapButton(IDCANCEL);
    ASSERT_TRUE(Exit());
}

} // namespace
} // namespace program_test
