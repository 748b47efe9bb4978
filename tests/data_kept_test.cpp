// No user data is lost through the running program: a device the user replaced stays replaced, a
// damaged device file keeps its bytes, a save that fails is told, a switch onto a device whose
// file is gone lets the user choose, a configuration or registry that cannot be read is never
// written over, and the language file holds the texts it is made from, a replaced one kept.
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "platform/host/standard_handheld.h"
#include "platform/kernel/files.h"
#include "platform/kernel/kept_copy_name.h"
#include "platform/kernel/registry.h"
#include "platform/kernel/unicode.h"
#include "platform/user/message_box.h"
#include "remote/dialogs/chooser_dialog.h"
#include "remote/model/button_layout.h"
#include "tests/file_modes_apply.h"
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

// English.txt's lines, each changed by `change`, in the form the program reads a language file.
std::string LanguageFile(const std::function<std::string(const std::string& line)>& change) {
    const char* source = std::getenv("ZIRK_SOURCE_DIR");
    std::ifstream in(std::string(source ? source : ".") + "/resources/lang/English.txt");
    std::string bytes("\xFF\xFE", 2);
    std::string line;
    while (std::getline(in, line)) {
        for (char c : change(line) + "\r\n")
            bytes += std::string{c, '\0'};
    }
    return bytes;
}

void WriteHostFile(const std::filesystem::path& path, const std::string& bytes) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

std::string ReadHostFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return "<missing>";
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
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

    // The device name in the command bar opens the chooser; a tap on the item chooses it.
    void ChooseByName(int item) {
        Tap(POINT{40, 307});
        HWND dialog = TopDialog();
        ASSERT_TRUE(dialog) << "the device chooser";
        HWND list = GetDlgItem(dialog, CChooserDialog::kListId);
        RECT r{};
        SendMessageW(list, LB_GETITEMRECT, item, reinterpret_cast<LPARAM>(&r));
        POINT p{r.left + 10, (r.top + r.bottom) / 2};
        ClientToScreen(list, &p);
        Tap(p);
        EXPECT_FALSE(TopDialog());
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

// Where the receiver's "1" is in portrait, in the panel below the top bar.
constexpr POINT kKeyOne{24, 45};

struct DamagedAgain {
    const char* what;
    // The damage done to the receiver's file.
    std::string (*damage)(const std::string& file);
    // What a copy left earlier holds, and the ending it has; none when `earlier` is null.
    const char* earlier;
    const wchar_t* earlierEnding;
    // The ending the new copy is kept under.
    const wchar_t* keptEnding;
};

std::string CutShort(const std::string& file) {
    return file.substr(0, file.size() - 3);
}

// A device file whose bytes a copy beside it cannot take: the copy goes under a new name, the
// user is told it, the code learned next is saved, and no byte kept before is lost.
TEST_F(DataKept, ADamagedDeviceIsKeptUnderANewNameAndTheCodeLearnedNextIsSaved) {
    SKIP_WITHOUT_NEC_REMOTE();
    const DamagedAgain cases[] = {
        {"damaged a second time", CutShort, "first damage", L".damaged", L".damaged-2"},
        {"a copy left by a deleted device of that name", CutShort, "ZCR a deleted device",
         L".damaged", L".damaged-2"},
        {"a 0-byte copy left by a write killed at its start", CutShort, "", L".damaged",
         L".damaged-2"},
        {"a half copy left by a write killed before its rename", CutShort, "ZCR", L".damaged.new",
         L".damaged"},
        {"bytes added after the last button", [](const std::string& file) { return file + "xyz"; },
         nullptr, nullptr, L".damaged"},
    };
    const std::wstring path = DevicePath(L"Receiver");
    for (const DamagedAgain& road : cases) {
        SCOPED_TRACE(road.what);
        const std::string damaged = road.damage(receiver_);
        device_.write_file(path, damaged);
        if (road.earlier)
            device_.write_file(path + road.earlierEnding, road.earlier);
        WriteQuietConfiguration({L"Receiver", L"Player"}, L"Receiver");
        handheld::message_boxes::clear();

        ASSERT_TRUE(Start());
        EXPECT_EQ(Caption(), CString(L"Receiver"));
        EXPECT_EQ(Messages(),
                  std::vector<std::wstring>{Wide(EnglishText("WAR_25")) + L"\nReceiver\n" +
                                            Wide(EnglishText("WAR_27")) + L"\nReceiver.qdv" +
                                            road.keptEnding});
        EXPECT_EQ(Bytes(path + road.keptEnding), damaged);
        Tap(kNextButton);
        Tap(kPreviousButton);
        app_->SetShowHints(FALSE);
        handheld::infrared::set_learn_input(
            tarvel_test::HeldButton(remote_, NecKeyCode(remote_, "KEY_1"), 2),
            static_cast<uint32_t>(remote_.frequency));
        ChooseFromMenu(L"Learning mode");
        Tap(kKeyOne);
        handheld::infrared::set_learn_input({}, 0);
        ChooseFromMenu(L"Normal mode");
        ASSERT_TRUE(Exit());
        EXPECT_EQ(driver_.exit_code(), 0);
        EXPECT_EQ(Messages().size(), 1u) << "told once; every save was made";
        if (road.earlier && std::wstring(road.earlierEnding) != L".damaged.new") {
            EXPECT_EQ(Bytes(path + road.earlierEnding), road.earlier);
        }
        EXPECT_EQ(Bytes(path + road.keptEnding), damaged);
        EndRun();

        handheld::message_boxes::clear();
        ASSERT_TRUE(Start());
        EXPECT_EQ(Caption(), CString(L"Receiver"));
        EXPECT_TRUE(Messages().empty()) << "the device was saved whole";
        handheld::infrared::clear_output();
        Tap(kKeyOne);
        EXPECT_EQ(DecodeNec(handheld::infrared::emitted()), Expected("KEY_1"));
        ASSERT_TRUE(Exit());
        EndRun();
        for (const wchar_t* ending : {L".damaged", L".damaged-2", L".damaged.new"})
            DeleteFileW((path + ending).c_str());
    }
}

// No copy of a damaged file can be made (each new file would go where a folder stands): the
// user is told that, the file is never written over, and each save refused is told.
TEST_F(DataKept, ADamagedDeviceFileIsNotWrittenOverWhenNoCopyCanBeMade) {
    std::string damaged = device_.read_file(DevicePath(L"Player"));
    damaged[kLayoutHeaderSize] = static_cast<char>(damaged[kLayoutHeaderSize] ^ 0xFF);
    device_.write_file(DevicePath(L"Player"), damaged);
    const std::wstring kept = DevicePath(L"Player") + L".damaged";
    ASSERT_TRUE(CreateDirectoryW((kept + L".new").c_str(), nullptr));
    WriteQuietConfiguration({L"Receiver", L"Player"}, L"Player");
    handheld::message_boxes::clear();

    ASSERT_TRUE(Start());
    EXPECT_EQ(Caption(), CString(L"Player"));
    ChooseFromMenu(L"Learning mode");
    Tap(kNextButton);
    EXPECT_EQ(Caption(), CString(L"Receiver"));
    EXPECT_EQ(Messages(),
              (std::vector<std::wstring>{
                  Wide(EnglishText("WAR_25")) + L"\nPlayer\n" + Wide(EnglishText("WAR_28")),
                  Wide(EnglishText("WAR_22")),
              }));
    ASSERT_TRUE(Exit());
    EXPECT_EQ(Bytes(DevicePath(L"Player")), damaged);
    EXPECT_FALSE(device_.exists(kept));
}

// The configuration written by the fixture, cut or with a length byte changed, as a file the
// program may meet.
struct DamagedConfiguration {
    std::string what;
    std::string bytes;
};

// Whether `part` is `whole` or a start of it.
bool IsStartOf(const std::vector<CString>& part, const std::vector<CString>& whole) {
    return part.size() <= whole.size() && std::equal(part.begin(), part.end(), whole.begin());
}

// A damaged configuration keeps its bytes beside it before it is written over; the user is told
// once, and the program starts with the devices that could be read.
TEST_F(DataKept, ADamagedConfigurationKeepsItsBytesAndTheProgramStartsWithWhatCouldBeRead) {
    WriteQuietConfiguration({L"Receiver", L"Player"}, L"Player");
    const std::string whole = Bytes(ConfigurationPath());
    const std::vector<CString> names{L"Receiver", L"Player"};
    std::vector<DamagedConfiguration> damages;
    for (size_t length = 0; length < whole.size(); length += 8)
        damages.push_back({"cut to " + std::to_string(length), whole.substr(0, length)});
    // The device count, then the current name's length, flipped.
    for (size_t at : {6, 8}) {
        std::string flipped = whole;
        flipped[at] = static_cast<char>(flipped[at] ^ 0xFF);
        damages.push_back({"byte " + std::to_string(at) + " flipped", flipped});
    }
    const std::wstring kept = ConfigurationPath() + L".damaged";
    size_t readBefore = 0;
    for (const DamagedConfiguration& damage : damages) {
        SCOPED_TRACE(damage.what);
        device_.write_file(ConfigurationPath(), damage.bytes);
        handheld::message_boxes::clear();
        ASSERT_TRUE(StartAndWait());
        EXPECT_EQ(Messages(), std::vector<std::wstring>{
                                  Wide(EnglishText("WAR_29")) + L"\nZirkRemote.cfg\n" +
                                  Wide(EnglishText("WAR_27")) + L"\nZirkRemote.cfg.damaged"});
        EXPECT_EQ(Bytes(kept), damage.bytes);
        std::vector<CString> read = DeviceNames(app_->GetDeviceSet());
        EXPECT_TRUE(IsStartOf(read, names)) << read.size() << " devices";
        if (damage.what.rfind("cut", 0) == 0) {
            EXPECT_GE(read.size(), readBefore) << "a longer file gives no fewer devices";
            readBefore = read.size();
        }
        if (read.empty()) {
            ASSERT_TRUE(DeviceList()) << "Select device runs, as on a first start";
            TapButton(IDCANCEL);
            EXPECT_TRUE(driver_.wait_for_exit());
        } else {
            EXPECT_TRUE(Frame());
            ASSERT_TRUE(Exit());
        }
        EXPECT_EQ(Messages().size(), 1u) << "told once";
        EXPECT_EQ(Bytes(kept), damage.bytes);
        EXPECT_FALSE(ReadConfiguration()->IsReadInPart()) << "written whole at the end";
        EndRun();
        ASSERT_TRUE(DeleteFileW(kept.c_str()));
    }
}

struct UnshowableFile {
    const char* what;
    const wchar_t* file;
    std::string bytes;
};

// Random bytes from a fixed seed, so that a failure can be met again.
std::string RandomBytes(size_t count, unsigned seed) {
    std::string bytes(count, '\0');
    for (char& byte : bytes) {
        seed = seed * 1103515245u + 12345u;
        byte = static_cast<char>(seed >> 16);
    }
    return bytes;
}

// "next", or the device chosen by name, onto a device whose file is there but cannot be shown:
// the user is told which, and the device shown stays shown and current, also at the next start.
TEST_F(DataKept, SwitchingOntoAFileThatCannotBeShownNamesItAndKeepsTheDeviceShown) {
    std::string unknownKind = receiver_;
    unknownKind[5] = 7;
    const UnshowableFile files[] = {
        {"random bytes", L"Broken.qdv", RandomBytes(2000, 1)},
        {"an unknown kind", L"Broken.qdv", unknownKind},
        {"no bytes", L"Broken.qdv", ""},
        {"a random CCF file", L"Broken.ccf", RandomBytes(4096, 2)},
    };
    for (const UnshowableFile& file : files) {
        for (bool byName : {false, true}) {
            SCOPED_TRACE(std::string(file.what) + (byName ? ", chosen by name" : ", next"));
            device_.write_file(kDevices + file.file, file.bytes);
            WriteQuietConfiguration({L"Receiver", L"Broken"}, L"Receiver");
            ASSERT_TRUE(Start());
            CQuilView* view = View();
            handheld::message_boxes::clear();
            if (byName)
                ChooseByName(1);
            else
                Tap(kNextButton);
            EXPECT_EQ(Messages(),
                      std::vector<std::wstring>{Wide(EnglishText("WAR_24")) + L"\nBroken"});
            EXPECT_EQ(View(), view);
            EXPECT_EQ(Caption(), CString(L"Receiver"));
            EXPECT_EQ(app_->GetCurrentDeviceName(), CString(L"Receiver"));
            ASSERT_TRUE(Exit());
            EXPECT_EQ(ReadConfiguration()->GetCurrentName(), CString(L"Receiver"));
            EXPECT_EQ(Bytes(kDevices + file.file), file.bytes);
            EndRun();
            handheld::message_boxes::clear();
            ASSERT_TRUE(Start());
            EXPECT_EQ(Caption(), CString(L"Receiver"));
            EXPECT_TRUE(Messages().empty());
            ASSERT_TRUE(Exit());
            EndRun();
            ASSERT_TRUE(DeleteFileW((kDevices + file.file).c_str()));
        }
    }
}

// An unreadable registry file is kept aside, beside one kept before, and the handheld starts at
// once with a fresh registry on which the program runs.
TEST_F(DataKept, AnUnreadableRegistryIsKeptAsideAndTheHandheldStartsAtOnce) {
    const std::filesystem::path state = device_.root() / ".handheld";
    handheld::registry::reset();
    WriteHostFile(state / "registry.txt", "not a registry\n");
    WriteHostFile(state / "registry.txt.unreadable", "kept before\n");
    handheld::host::StandardHandheld handheld;
    handheld.root = device_.root();
    handheld.host_audio = false;
    handheld.open_on_host = false;
    handheld.user_answers = false;
    std::string error;
    EXPECT_TRUE(handheld::host::start_standard_handheld(handheld, &error)) << error;
    EXPECT_EQ(ReadHostFile(state / "registry.txt.unreadable"), "kept before\n");
    EXPECT_EQ(ReadHostFile(state / "registry.txt.unreadable-2"), "not a registry\n");
    ASSERT_TRUE(Start());
    EXPECT_EQ(Caption(), CString(L"Receiver"));
    ASSERT_TRUE(Exit());
    EXPECT_EQ(driver_.exit_code(), 0);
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

// English.txt's lines with the texts of `keys` changed as `change` says.
std::string WithTexts(const std::vector<std::string>& keys, const std::string& added) {
    return LanguageFile([&](const std::string& line) {
        for (const std::string& key : keys) {
            if (line.rfind(key + " ", 0) == 0)
                return line + added;
        }
        return line;
    });
}

// The keys of English.txt's texts, in file order.
std::vector<std::string> EnglishKeys() {
    const char* source = std::getenv("ZIRK_SOURCE_DIR");
    std::ifstream in(std::string(source ? source : ".") + "/resources/lang/English.txt");
    std::vector<std::string> keys;
    std::string line;
    while (std::getline(in, line)) {
        size_t blank = line.find_first_of(" \t");
        if (line.empty() || line.rfind("//", 0) == 0 || blank == std::string::npos)
            continue;
        keys.push_back(line.substr(0, blank));
    }
    return keys;
}

struct InstalledLanguage {
    const char* what;
    std::string installed;
    // What a copy left by an earlier start holds (none when empty).
    std::string earlier;
    // The ending its bytes are kept under; none when the file is not the program's language.
    const wchar_t* keptEnding;
};

// A start that finds a language file of the program's own language differing from the one it
// carries (an older program's, one the user edited, a translation begun) keeps its bytes beside
// it, says so once naming the copy, and puts the program's own in its place; another language's
// file stays as it is.
TEST_F(DataKept, ALanguageFileOfTheProgramsLanguageIsKeptBesideItBeforeItIsReplaced) {
    const std::wstring path = std::wstring(kProgramFolder) + L"ZirkRemote.lng";
    const std::string carried = LanguageFile([](const std::string& line) { return line; });
    ASSERT_EQ(device_.read_file(path), carried);
    const std::vector<std::string> keys = EnglishKeys();
    ASSERT_GT(keys.size(), 30u);
    // Just under half of the texts translated: still more of them are the program's English.
    const std::vector<std::string> half(keys.begin(), keys.begin() + (keys.size() - 1) / 2);
    const std::string older = LanguageFile([](const std::string& line) {
        return line.rfind("WAR_25", 0) == 0 ? std::string("WAR_25  Only part of this device could "
                                                          "be read. Its file is kept as it was:")
                                            : line;
    });
    const std::string other = LanguageFile([](const std::string& line) {
        size_t text = line.find_first_of(" \t");
        return line.rfind("//", 0) == 0 || text == std::string::npos ? line : line + " (autre)";
    });
    const InstalledLanguage cases[] = {
        {"an older file of the program's language", older, "", L".replaced"},
        {"three texts edited by the user", WithTexts({"MNU_ITEM_1", "WAR_22", "35"}, " (mine)"), "",
         L".replaced"},
        {"a translation half done", WithTexts(half, " (traduit)"), "", L".replaced"},
        {"edited again, beside the copy kept before", WithTexts({"MNU_ITEM_7"}, " (mine)"),
         "kept before", L".replaced-2"},
        {"another language's file", other, "", nullptr},
    };
    for (const InstalledLanguage& road : cases) {
        SCOPED_TRACE(road.what);
        device_.write_file(path, road.installed);
        if (!road.earlier.empty())
            device_.write_file(path + L".replaced", road.earlier);
        handheld::message_boxes::clear();
        ASSERT_TRUE(Start());
        const std::string after = road.keptEnding ? carried : road.installed;
        EXPECT_EQ(Bytes(path), after);
        if (road.keptEnding) {
            EXPECT_EQ(Messages(), std::vector<std::wstring>{Wide(EnglishText("WAR_30")) +
                                                            L"\nZirkRemote.lng\n" +
                                                            Wide(EnglishText("WAR_27")) +
                                                            L"\nZirkRemote.lng" + road.keptEnding});
            EXPECT_EQ(Bytes(path + road.keptEnding), road.installed);
        } else {
            EXPECT_TRUE(Messages().empty());
            EXPECT_FALSE(device_.exists(path + L".replaced"));
        }
        if (!road.earlier.empty()) {
            EXPECT_EQ(Bytes(path + L".replaced"), road.earlier);
        }
        ASSERT_TRUE(Exit());
        EndRun();

        handheld::message_boxes::clear();
        ASSERT_TRUE(Start());
        EXPECT_TRUE(Messages().empty()) << "told once";
        EXPECT_EQ(Bytes(path), after);
        if (road.keptEnding) {
            EXPECT_EQ(Bytes(path + road.keptEnding), road.installed);
        }
        ASSERT_TRUE(Exit());
        EndRun();
        for (const wchar_t* ending : {L".replaced", L".replaced-2"})
            DeleteFileW((path + ending).c_str());
    }
}

struct UnopenableConfiguration {
    const char* what;
    // Leaves something at the configuration's place that the program cannot open.
    void (*put)(const std::filesystem::path& host, const std::string& configuration);
    // The key of the message's last line.
    const char* because;
};

// What stands at the configuration's place and cannot be opened is told once and never written
// over: the user chooses the devices as on a first start, and the end says nothing more.
TEST_F(DataKept, AConfigurationThatCannotBeOpenedIsToldAndNeverWrittenOver) {
    namespace fs = std::filesystem;
    const fs::path host = device_.host_path(ConfigurationPath());
    const std::string configuration = Bytes(ConfigurationPath());
    const UnopenableConfiguration cases[] = {
        {"a file its owner may not read",
         [](const fs::path& file, const std::string& bytes) {
             WriteHostFile(file, bytes);
             fs::permissions(file, fs::perms::none);
         },
         "WAR_33"},
        {"a folder in its place",
         [](const fs::path& file, const std::string&) {
             fs::remove(file);
             WriteHostFile(file / "inside.txt", "the user's");
         },
         "WAR_32"},
    };
    for (const UnopenableConfiguration& road : cases) {
        SCOPED_TRACE(road.what);
        road.put(host, configuration);
        handheld::message_boxes::clear();
        {
            FileModesApply modes;
            ASSERT_TRUE(StartAndWait());
            EXPECT_EQ(Messages(), std::vector<std::wstring>{Wide(EnglishText("WAR_31")) +
                                                            L"\nZirkRemote.cfg\n" +
                                                            Wide(EnglishText(road.because))});
            ASSERT_TRUE(DeviceList()) << "Select device runs, as on a first start";
            ToggleCheck(DeviceList(), L"Player");
            TapButton(IDOK);
            EXPECT_EQ(Caption(), CString(L"Player"));
            ASSERT_TRUE(Exit());
            EXPECT_EQ(driver_.exit_code(), 0);
            EXPECT_EQ(Messages().size(), 1u) << "told once";
            EndRun();
        }
        std::error_code ec;
        for (const char* ending : {".old", ".new", ".damaged"})
            EXPECT_FALSE(fs::exists(host.string() + ending, ec)) << ending;
        if (fs::is_directory(host)) {
            EXPECT_EQ(ReadHostFile(host / "inside.txt"), "the user's");
            fs::remove_all(host);
        } else {
            fs::permissions(host, fs::perms::owner_read | fs::perms::owner_write);
            EXPECT_EQ(ReadHostFile(host), configuration);
        }
    }
}

struct UnmovableRegistry {
    const char* what;
    // Keeps the unreadable registry file in `state` from being moved aside; undone by `undo`.
    void (*prepare)(const std::filesystem::path& state);
    void (*undo)(const std::filesystem::path& state);
};

// An unreadable registry file that cannot be moved aside is left as it is: the handheld starts
// with a fresh registry in memory, says so, and no save writes over the file.
TEST_F(DataKept, AnUnreadableRegistryThatCannotBeMovedAsideIsLeftAsItIs) {
    namespace fs = std::filesystem;
    const UnmovableRegistry cases[] = {
        {"every name for a copy taken",
         [](const fs::path& state) {
             for (int n = 1; n <= handheld::kMostKeptCopies; ++n)
                 WriteHostFile(
                     state / ("registry.txt" +
                              handheld::to_utf8(handheld::kept_copy_ending(L".unreadable", n))),
                     "kept before\n");
         },
         [](const fs::path& state) {
             for (int n = 1; n <= handheld::kMostKeptCopies; ++n)
                 fs::remove(state / ("registry.txt" + handheld::to_utf8(handheld::kept_copy_ending(
                                                          L".unreadable", n))));
         }},
        {"a state folder that cannot be written",
         [](const fs::path& state) {
             fs::permissions(state, fs::perms::owner_read | fs::perms::owner_exec);
         },
         [](const fs::path& state) { fs::permissions(state, fs::perms::owner_all); }},
    };
    const fs::path state = device_.root() / ".handheld";
    for (const UnmovableRegistry& road : cases) {
        SCOPED_TRACE(road.what);
        WriteQuietConfiguration({L"Receiver", L"Player"}, L"Receiver");
        handheld::registry::reset();
        WriteHostFile(state / "registry.txt", "not a registry\n");
        road.prepare(state);
        {
            FileModesApply modes;
            handheld::host::StandardHandheld handheld;
            handheld.root = device_.root();
            handheld.host_audio = false;
            handheld.open_on_host = false;
            handheld.user_answers = false;
            std::string error;
            testing::internal::CaptureStderr();
            EXPECT_TRUE(handheld::host::start_standard_handheld(handheld, &error)) << error;
            std::string said = testing::internal::GetCapturedStderr();
            EXPECT_NE(said.find("starting with a fresh registry kept in memory only"),
                      std::string::npos)
                << said;
            ASSERT_TRUE(Start());
            EXPECT_EQ(Caption(), CString(L"Receiver"));
            Tap(kNextButton);
            ASSERT_TRUE(Exit());
            EXPECT_EQ(driver_.exit_code(), 0);
            EndRun();
        }
        road.undo(state);
        EXPECT_EQ(ReadHostFile(state / "registry.txt"), "not a registry\n");
        EXPECT_FALSE(fs::exists(state / "registry.txt.new"));
    }
}

} // namespace
} // namespace program_test
