// The setup library as the installer meets it: its exports, the language dialog driven by taps
// through the installer host, the files it installs and deletes, and the failures that end the
// installer (in a child process).
#include <elf.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <set>

#include "platform/controls/controls.h"
#include "platform/installer/install_hooks.h"
#include "platform/kernel/files.h"
#include "platform/kernel/unicode.h"
#include "platform/testing/reference_image.h"
#include "platform/testing/responders.h"
#include "platform/user/message_box.h"
#include "platform/user/resources/resources.h"
#include "remote/app/language_table.h"
#include "setup/setup_ids.h"
#include "setup/tests/prepko_fixture.h"

namespace prepko_test {
namespace {

using handheld::installer::Outcome;
using Names = std::vector<std::wstring>;
using Lines = std::vector<std::string>;

const std::wstring kOfferedLanguages = L"\\Program Files\\ZirkRemote\\*.ln1";
const std::wstring kOfferedHelp = L"\\Windows\\*.zirkht1";
constexpr const char* kLanguagesError = "box 0x10 Prepko Error!\\nCouldn't retrieve languages!\\n"
                                        "Please, reinstall the application or contact out "
                                        "technical support!";
constexpr const char* kFolderError = "box 0x10 Prepko Error!\\nCouldn't use the installation "
                                     "folder!\\nPlease, reinstall the application or contact our "
                                     "technical support!";

// --- Exports ------------------------------------------------------------------------------

// The defined global symbols of a shared library's dynamic symbol table.
std::set<std::string> exported_symbols(const char* path) {
    std::ifstream in(path, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::set<std::string> names;
    if (bytes.size() < sizeof(Elf64_Ehdr))
        return names;
    auto header = reinterpret_cast<const Elf64_Ehdr*>(bytes.data());
    auto sections = reinterpret_cast<const Elf64_Shdr*>(bytes.data() + header->e_shoff);
    for (int i = 0; i < header->e_shnum; ++i) {
        if (sections[i].sh_type != SHT_DYNSYM)
            continue;
        const char* strings = bytes.data() + sections[sections[i].sh_link].sh_offset;
        auto symbols = reinterpret_cast<const Elf64_Sym*>(bytes.data() + sections[i].sh_offset);
        size_t count = sections[i].sh_size / sizeof(Elf64_Sym);
        for (size_t s = 0; s < count; ++s) {
            int bind = ELF64_ST_BIND(symbols[s].st_info);
            if (symbols[s].st_shndx != SHN_UNDEF && (bind == STB_GLOBAL || bind == STB_WEAK))
                names.insert(strings + symbols[s].st_name);
        }
    }
    return names;
}

TEST(PrepkoExports, TheFourHooksByTheirPlainNamesAndNothingElse) {
    EXPECT_EQ(exported_symbols(ZIRK_SETUP_LIBRARY),
              (std::set<std::string>{"Install_Exit", "Install_Init", "Uninstall_Exit",
                                     "Uninstall_Init"}));
}

// --- Installation through the dialog ------------------------------------------------------

using PrepkoInstall = PrepkoFixture;

TEST_F(PrepkoInstall, ChoicesMadeByTapsInstallTheChosenFiles) {
    ASSERT_TRUE(start_install());
    driver.run_until_idle();
    EXPECT_EQ(entries(IDC_UI_LANGUAGE), (Names{L"Deutsch", L"English"}));
    EXPECT_EQ(entries(IDC_HELP_LANGUAGE), (Names{L"Deutsch", L"English", L"Français"}));
    EXPECT_EQ(selected(IDC_UI_LANGUAGE), L"English");
    EXPECT_EQ(selected(IDC_HELP_LANGUAGE), L"English");
    EXPECT_EQ(handheld::testing::compare_with_reference(
                  driver.screen(),
                  std::filesystem::path(ZIRK_REFERENCE_DIR) / "language_dialog.png",
                  std::filesystem::path(ZIRK_BINARY_DIR) / "screenshots"),
              "");

    choose(IDC_UI_LANGUAGE, L"Deutsch");
    choose(IDC_HELP_LANGUAGE, L"Français");
    EXPECT_EQ(selected(IDC_UI_LANGUAGE), L"Deutsch");
    EXPECT_EQ(selected(IDC_HELP_LANGUAGE), L"Français");
    tap_item(IDC_OK);
    EXPECT_EQ(finish_install(), Outcome::done);

    EXPECT_EQ(device.read_file(L"\\Program Files\\ZirkRemote\\ZirkRemote.lng"),
              package_bytes("Deutsch.ln1"));
    EXPECT_EQ(device.read_file(L"\\Windows\\ZirkRemote.htm"),
              package_bytes("Windows/Français.zirkht1"));
    EXPECT_TRUE(files(kOfferedLanguages).empty());
    EXPECT_TRUE(files(kOfferedHelp).empty());
    auto boxes = handheld::message_boxes::shown();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, L"Note!\nTo change language settings, reinstall the program.");
    EXPECT_EQ(boxes[0].caption, L"Prepko");
    EXPECT_EQ(boxes[0].type & MB_ICONMASK, MB_ICONINFORMATION);

    // The program's language table reads what was installed.
    CLanguageTable& table = CLanguageTable::GetInstance();
    table.Load(L"\\Program Files\\ZirkRemote\\ZirkRemote.lng");
    EXPECT_STREQ(table.Lookup(L"WAR_MSG_TITLE", L"Warning"), L"Warnung");
    EXPECT_STREQ(table.Lookup(L"MNU_ITEM_1", L"Manage devices..."), L"Geräte verwalten...");
    CLanguageTable::ReleaseInstance();
}

// The installer hands the folder with a trailing backslash here: every path is still formed
// right.
TEST_F(PrepkoInstall, DefaultsAndEnglishHelpInstallNoHelpFileButDeleteTheOffered) {
    ASSERT_TRUE(start_install(L"\\Program Files\\ZirkRemote\\"));
    choose(IDC_UI_LANGUAGE, L"Deutsch");
    choose(IDC_HELP_LANGUAGE, L"Deutsch");
    tap_item(IDC_DEFAULTS);
    EXPECT_EQ(selected(IDC_UI_LANGUAGE), L"English");
    EXPECT_EQ(selected(IDC_HELP_LANGUAGE), L"English");
    tap_item(IDC_OK);
    EXPECT_EQ(finish_install(), Outcome::done);
    EXPECT_EQ(device.read_file(L"\\Program Files\\ZirkRemote\\ZirkRemote.lng"),
              package_bytes("English.ln1"));
    EXPECT_FALSE(device.exists(L"\\Windows\\ZirkRemote.htm"));
    EXPECT_TRUE(files(kOfferedLanguages).empty());
    EXPECT_TRUE(files(kOfferedHelp).empty());
}

// Without help files (the list holds English alone) there is nothing to delete in "\Windows",
// which is no failure.
TEST_F(PrepkoInstall, WithoutHelpFilesEnglishAloneIsOfferedAndTheInstallationEnds) {
    remove_from_package("Windows/Deutsch.zirkht1");
    remove_from_package("Windows/Français.zirkht1");
    ASSERT_TRUE(start_install());
    EXPECT_EQ(entries(IDC_HELP_LANGUAGE), Names{L"English"});
    tap_item(IDC_OK);
    EXPECT_EQ(finish_install(), Outcome::done);
    EXPECT_EQ(device.read_file(L"\\Program Files\\ZirkRemote\\ZirkRemote.lng"),
              package_bytes("English.ln1"));
    auto boxes = handheld::message_boxes::shown();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].type & MB_ICONMASK, MB_ICONINFORMATION);
}

// The lists are editable, but only an entry of a list is installed: typed text is never part
// of a path, and a list without a selection takes what Defaults selects.
TEST_F(PrepkoInstall, OnlyAnEntryOfTheListIsInstalled) {
    ASSERT_TRUE(start_install());
    SetWindowTextW(item(IDC_UI_LANGUAGE), L"Deutsch");
    SetWindowTextW(item(IDC_HELP_LANGUAGE), L"..\\Program Files\\ZirkRemote\\Deutsch");
    SendMessageW(item(IDC_HELP_LANGUAGE), CB_SETCURSEL, static_cast<WPARAM>(-1), 0);
    tap_item(IDC_OK);
    EXPECT_EQ(finish_install(), Outcome::done);
    EXPECT_EQ(device.read_file(L"\\Program Files\\ZirkRemote\\ZirkRemote.lng"),
              package_bytes("English.ln1"));
    EXPECT_FALSE(device.exists(L"\\Windows\\ZirkRemote.htm"));
}

// A language named with dots is offered whole, so its file is found.
TEST_F(PrepkoInstall, NamesWithDotsAreOfferedWhole) {
    add_to_package("pt.BR.ln1", package_bytes("English.ln1") + "pt");
    add_to_package("Windows/pt.BR.zirkht1", "<html>pt-BR</html>");
    ASSERT_TRUE(start_install());
    EXPECT_EQ(entries(IDC_UI_LANGUAGE), (Names{L"Deutsch", L"English", L"pt.BR"}));
    choose(IDC_UI_LANGUAGE, L"pt.BR");
    choose(IDC_HELP_LANGUAGE, L"pt.BR");
    tap_item(IDC_OK);
    EXPECT_EQ(finish_install(), Outcome::done);
    EXPECT_EQ(device.read_file(L"\\Program Files\\ZirkRemote\\ZirkRemote.lng"),
              package_bytes("pt.BR.ln1"));
    EXPECT_EQ(device.read_file(L"\\Windows\\ZirkRemote.htm"), "<html>pt-BR</html>");
}

// Only regular files of the fixed patterns directly in the installation folder and "\Windows"
// are ever deleted, by the installation and by the removal.
TEST_F(PrepkoInstall, DeletionStaysInItsFoldersAndPatterns) {
    const std::vector<std::wstring> survivors = {
        L"\\Program Files\\ZirkRemote\\Sub\\Deep.ln1",
        L"\\Program Files\\ZirkRemote\\Sub\\Deep.lng",
        L"\\Program Files\\ZirkRemote\\x.ln1.bak",
        L"\\Program Files\\ZirkRemote\\x.lng.bak",
        L"\\Windows\\Sub\\Deep.zirkht1",
        L"\\Windows\\x.zirkht1.bak",
        L"\\Windows\\Other.lng",
        L"\\Other\\y.ln1",
        L"\\Other\\y.lng",
        L"\\Other\\y.zirkht1",
    };
    for (const auto& path : survivors)
        device.write_file(path, "keep");
    for (const wchar_t* folder : {L"\\Program Files\\ZirkRemote\\x.ln1",
                                  L"\\Program Files\\ZirkRemote\\x.lng", L"\\Windows\\x.zirkht1"})
        ASSERT_TRUE(CreateDirectoryW(folder, nullptr));

    ASSERT_TRUE(start_install());
    // A folder is offered as no language.
    EXPECT_EQ(entries(IDC_UI_LANGUAGE), (Names{L"Deutsch", L"English"}));
    tap_item(IDC_OK);
    EXPECT_EQ(finish_install(), Outcome::done);
    EXPECT_EQ(files(kOfferedLanguages), Names{L"x.ln1"});
    EXPECT_TRUE(device.exists(L"\\Program Files\\ZirkRemote\\ZirkRemote.lng"));

    EXPECT_EQ(remove(), Outcome::done);
    EXPECT_FALSE(device.exists(L"\\Program Files\\ZirkRemote\\ZirkRemote.lng"));
    for (const auto& path : survivors)
        EXPECT_EQ(device.read_file(path), "keep") << std::string(path.begin(), path.end());
    EXPECT_EQ(GetFileAttributesW(L"\\Program Files\\ZirkRemote\\x.lng") & FILE_ATTRIBUTE_DIRECTORY,
              FILE_ATTRIBUTE_DIRECTORY);
    EXPECT_EQ(GetFileAttributesW(L"\\Windows\\x.zirkht1") & FILE_ATTRIBUTE_DIRECTORY,
              FILE_ATTRIBUTE_DIRECTORY);
}

// --- Removal ------------------------------------------------------------------------------

using PrepkoUninstall = PrepkoFixture;

// The hook itself, loaded from the installation folder as the installer loads it.
TEST_F(PrepkoUninstall, UninstallDeletesTheSameFilesWithAndWithoutATrailingBackslash) {
    std::ifstream in(ZIRK_SETUP_LIBRARY, std::ios::binary);
    device.write_file(
        L"\\Program Files\\ZirkRemote\\Prepko.dll",
        std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()));
    HMODULE library = LoadLibraryW(L"\\Program Files\\ZirkRemote\\Prepko.dll");
    ASSERT_NE(library, nullptr);
    auto uninstall_init =
        reinterpret_cast<pfnUNINSTALL_INIT>(GetProcAddressW(library, L"Uninstall_Init"));
    ASSERT_NE(uninstall_init, nullptr);
    for (const wchar_t* folder :
         {L"\\Program Files\\ZirkRemote", L"\\Program Files\\ZirkRemote\\"}) {
        SCOPED_TRACE(std::string(folder, folder + wcslen(folder)));
        device.write_file(L"\\Program Files\\ZirkRemote\\ZirkRemote.lng", "lng");
        device.write_file(L"\\Program Files\\ZirkRemote\\Old.LNG", "lng");
        device.write_file(L"\\Program Files\\ZirkRemote\\English.ln1", "ln1");
        EXPECT_EQ(uninstall_init(nullptr, folder), codeUNINSTALL_INIT_CONTINUE);
        EXPECT_TRUE(files(L"\\Program Files\\ZirkRemote\\*.lng").empty());
        EXPECT_TRUE(device.exists(L"\\Program Files\\ZirkRemote\\English.ln1"));
        // Nothing left to delete is no failure.
        EXPECT_EQ(uninstall_init(nullptr, folder), codeUNINSTALL_INIT_CONTINUE);
    }
    EXPECT_TRUE(handheld::message_boxes::shown().empty());
    FreeLibrary(library);
}

// --- Failures that end the installer ------------------------------------------------------

using PrepkoFailure = PrepkoFixture;

TEST_F(PrepkoFailure, NoLanguageFileShowsTheErrorAndEndsTheInstaller) {
    remove_from_package("English.ln1");
    remove_from_package("Deutsch.ln1");
    auto run = install_in_child();
    EXPECT_NE(run.exit_code, 0);
    EXPECT_NE(run.exit_code, -1);
    EXPECT_EQ(run.lines, (Lines{"call Install_Init", "answer Install_Init 0", "call Install_Exit",
                                kLanguagesError}));
}

// An installation folder that is empty or not taken from the root is refused before anything
// is deleted, by the installation and by the removal.
TEST_F(PrepkoFailure, AnEmptyOrRelativeFolderIsRefusedAndNothingIsDeleted) {
    for (const char* folder : {"", "Program Files\\ZirkRemote"}) {
        SCOPED_TRACE(folder);
        device.write_file(L"\\Program Files\\ZirkRemote\\ZirkRemote.lng", "installed before");
        device.write_file(L"\\Kept.lng", "kept");
        for (bool removal : {false, true}) {
            auto run = install_in_child(folder, removal);
            EXPECT_NE(run.exit_code, 0);
            ASSERT_FALSE(run.lines.empty());
            EXPECT_EQ(run.lines.back(), kFolderError);
        }
        EXPECT_EQ(device.read_file(L"\\Program Files\\ZirkRemote\\ZirkRemote.lng"),
                  "installed before");
        EXPECT_EQ(device.read_file(L"\\Kept.lng"), "kept");
        // Placed by the host, not deleted by the setup library.
        EXPECT_FALSE(files(std::wstring(folder[0] ? kFolder : L"") + L"\\*.ln1").empty());
    }
}

// A chosen file that cannot be installed (a folder holds the help file's name) keeps every
// offered file, and the installer ends with a failure.
TEST_F(PrepkoFailure, AFailedCopyDeletesNoOfferedFile) {
    ASSERT_TRUE(CreateDirectoryW(L"\\Windows", nullptr));
    ASSERT_TRUE(CreateDirectoryW(L"\\Windows\\ZirkRemote.htm", nullptr));
    EXPECT_EXIT(
        {
            handheld::responders::add(L"message_box", [](const handheld::responders::Prompt& p) {
                std::fprintf(stderr, "box %s\n", handheld::to_utf8(p.text).c_str());
                return std::optional<int>();
            });
            if (start_install()) {
                choose(IDC_HELP_LANGUAGE, L"Deutsch");
                tap_item(IDC_OK);
                driver.wait_for_exit();
            }
            std::_Exit(0);
        },
        ::testing::ExitedWithCode(1), "box Error!.Couldn't install the chosen help file!");
    EXPECT_EQ(files(kOfferedLanguages), (Names{L"Deutsch.ln1", L"English.ln1"}));
    EXPECT_EQ(files(kOfferedHelp), (Names{L"Deutsch.zirkht1", L"Français.zirkht1"}));
}

} // namespace
} // namespace prepko_test
