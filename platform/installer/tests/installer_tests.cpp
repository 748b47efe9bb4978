// The installer host with a recording setup library: the order of hooks and file placement, the
// hooks' arguments, a hook that stops the installer, a setup library that cannot serve, and a
// hook that ends the installer's process (in a child process).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/installer/child_installer.h"
#include "platform/installer/installer_host.h"
#include "platform/kernel/registry.h"
#include "platform/testing/temp_device.h"

namespace {

namespace fs = std::filesystem;
using handheld::installer::Installer;
using handheld::installer::Outcome;
using Lines = std::vector<std::string>;

constexpr const wchar_t* kFolder = L"\\Program Files\\Fixture";

// Gives each test its own emulated device and, beside it, a package folder to install from. The
// tests drive an Installer, then compare its call list, the device's files and the notes the hooks
// left in hooks.txt.
class InstallerHost : public ::testing::Test {
  protected:
    InstallerHost() {
        // The package lies next to the device root, not inside it, so its files cannot be mistaken
        // for installed ones. A root named "dev1" gets "dev1-pkg", which stays as distinct as the
        // root's own name.
        package_dir = device.root().parent_path() / (device.root().filename().string() + "-pkg");
        fs::create_directories(package_dir / "Windows");
        fs::copy_file(ZIRK_FIXTURE_SETUP, package_dir / "Setup.dll");
        write(package_dir / "App.exe", "program");
        write(package_dir / "readme.txt", "read me");
        write(package_dir / "Windows" / "App.htm", "<html></html>");
    }
    ~InstallerHost() override {
        // The error code overload keeps a failed clean-up from throwing out of the destructor.
        std::error_code ec;
        fs::remove_all(package_dir, ec);
    }
    static void write(const fs::path& path, const std::string& bytes) {
        std::ofstream(path, std::ios::binary) << bytes;
    }
    // Reads the package folder afresh on each call, so files a test adds must be written before
    // it. EXPECT is used because ASSERT cannot return from a function with a result; value_or then
    // supplies an empty package, so a failed read is reported without dereferencing an empty
    // optional.
    Installer installer(const std::wstring& setup = L"Setup.dll") {
        auto package = handheld::installer::read_package(package_dir, setup);
        EXPECT_TRUE(package.has_value());
        return Installer(package.value_or(handheld::installer::Package{}), kFolder);
    }
    // Sets what the fixture library's hook will answer, stored under the hook's name. The value
    // stays until it is written again, so a test that wants a later run to succeed has to put 0
    // back. A failed ASSERT here leaves only this helper, not the calling test.
    static void answer(const wchar_t* hook, DWORD value) {
        HKEY key = nullptr;
        ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, L"Software\\InstallerFixture", 0, nullptr, 0,
                                  0, nullptr, &key, nullptr),
                  ERROR_SUCCESS);
        RegSetValueExW(key, hook, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value),
                       sizeof value);
        RegCloseKey(key);
    }
    // One entry for each line the hooks wrote, in order; empty when the file is not there.
    Lines hook_notes() const {
        Lines lines;
        std::ifstream in(device.host_path(L"\\hooks.txt"));
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    }
    // Joins each hook and its answer into one string, such as "Install_Init=0", so that one
    // comparison checks names, order and answers.
    static std::vector<std::wstring> hooks_called(const Installer& i) {
        std::vector<std::wstring> hooks;
        for (const auto& call : i.calls())
            hooks.push_back(call.hook + L"=" + std::to_wstring(call.answer));
        return hooks;
    }

    handheld::testing::TempDevice device;
    fs::path package_dir;
};

TEST_F(InstallerHost, InstallsAroundTheHooksThenRemovesWhatItPlaced) {
    Installer install = installer();
    ASSERT_EQ(install.install(), Outcome::done)
        << std::string(install.error().begin(), install.error().end());
    EXPECT_EQ(hooks_called(install),
              (std::vector<std::wstring>{L"Install_Init=0", L"Install_Exit=0"}));
    EXPECT_EQ(device.read_file(L"\\Program Files\\Fixture\\readme.txt"), "read me");
    EXPECT_EQ(device.read_file(L"\\Windows\\App.htm"), "<html></html>");
    // A file that the package did not bring. It raises the folder's count from 3 to 4 for
    // Uninstall_Init and has to outlive the removal.
    device.write_file(L"\\Program Files\\Fixture\\user.dat", "kept");

    Installer removal = installer();
    ASSERT_EQ(removal.remove(), Outcome::done);
    EXPECT_EQ(hooks_called(removal),
              (std::vector<std::wstring>{L"Uninstall_Init=0", L"Uninstall_Exit=0"}));
    // Init sees only the setup library, Exit everything; removal takes only the package's files.
    EXPECT_EQ(
        hook_notes(),
        (Lines{"Install_Init parent=0 first=1 before=0 dir=\\Program Files\\Fixture files=1",
               "Install_Exit dir=\\Program Files\\Fixture failed=00000 files=3",
               "Uninstall_Init dir=\\Program Files\\Fixture files=4", "Uninstall_Exit files=2"}));
    EXPECT_FALSE(device.exists(L"\\Program Files\\Fixture\\App.exe"));
    // Uninstall_Exit still counted two files, the setup library it runs from and user.dat, so the
    // library goes only after that hook.
    EXPECT_FALSE(device.exists(L"\\Program Files\\Fixture\\Setup.dll"));
    EXPECT_FALSE(device.exists(L"\\Windows\\App.htm"));
    EXPECT_EQ(device.read_file(L"\\Program Files\\Fixture\\user.dat"), "kept");
}

TEST_F(InstallerHost, AHookThatDoesNotAnswerZeroStopsTheInstaller) {
    answer(L"Install_Init", 1);
    Installer install = installer();
    EXPECT_EQ(install.install(), Outcome::stopped);
    // The refusing hook is itself recorded, and no Install_Exit follows it.
    EXPECT_EQ(hooks_called(install), std::vector<std::wstring>{L"Install_Init=1"});
    EXPECT_FALSE(device.exists(L"\\Program Files\\Fixture\\readme.txt"));

    answer(L"Install_Init", 0);
    // A complete installation is needed first, so that the refused removal below has files it
    // could have taken.
    ASSERT_EQ(installer().install(), Outcome::done);
    answer(L"Uninstall_Init", 1);
    Installer removal = installer();
    EXPECT_EQ(removal.remove(), Outcome::stopped);
    EXPECT_EQ(hooks_called(removal), std::vector<std::wstring>{L"Uninstall_Init=1"});
    EXPECT_TRUE(device.exists(L"\\Program Files\\Fixture\\readme.txt"));
}

TEST_F(InstallerHost, ASetupLibraryThatCannotServeFails) {
    Installer missing = installer(L"Other.dll");
    // Reading the package succeeds even though the named library is absent; the failure shows only
    // on install, before a hook is called.
    EXPECT_EQ(missing.install(), Outcome::failed);
    EXPECT_TRUE(missing.calls().empty());
    // A file that is no library at all.
    write(package_dir / "Broken.dll", "not a library");
    Installer broken = installer(L"Broken.dll");
    EXPECT_EQ(broken.install(), Outcome::failed);
    EXPECT_TRUE(broken.calls().empty());
}

TEST_F(InstallerHost, AHookEndsTheInstallerProcessWithItsCode) {
    // For this hook the number is an exit code, not an answer: 7 has to come back as the child's
    // exit code.
    answer(L"Exit", 7);
    auto run = handheld::installer::run_install_package(
        {device.root(), package_dir, "\\Program Files\\Fixture", "Setup.dll", false});
    EXPECT_EQ(run.exit_code, 7);
    // Install_Exit has a call line but no answer line, because the process ended inside it. The
    // line break in the box text arrives as a backslash and an n, which keeps one event on one
    // line.
    EXPECT_EQ(run.lines, (Lines{"call Install_Init", "answer Install_Init 0", "call Install_Exit",
                                "box 0x10 Fixture Ending\\nnow"}));
    // What the hook wrote before it ended the process is whole.
    ASSERT_TRUE(handheld::registry::load());
    HKEY key = nullptr;
    ASSERT_EQ(
        RegOpenKeyExW(HKEY_CURRENT_USER, L"Software\\InstallerFixture", 0, KEY_QUERY_VALUE, &key),
        ERROR_SUCCESS);
    // Starting from 0 makes the check for 1 fail if nothing was read; size passes the buffer's
    // capacity in.
    DWORD value = 0, size = sizeof value;
    EXPECT_EQ(
        RegQueryValueExW(key, L"Exiting", nullptr, nullptr, reinterpret_cast<BYTE*>(&value), &size),
        ERROR_SUCCESS);
    EXPECT_EQ(value, 1u);
    RegCloseKey(key);
    EXPECT_EQ(device.read_file(L"\\exiting.txt"), "written before the end");
}

} // namespace
