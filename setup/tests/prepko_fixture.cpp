/*
 * Drives a whole installation from a test. The constructor copies the built package, the test may
 * change that copy, and start_install runs the installer through the driver until the language
 * dialog shows. The test then reads the lists by window messages and acts on them by taps at
 * screen positions, and finish_install collects the outcome once the dialog is closed. Removal and
 * child-process runs read the same package copy.
 */
#include "setup/tests/prepko_fixture.h"

#include <fstream>
#include <sstream>

#include "platform/controls/controls.h"
#include "platform/kernel/files.h"
#include "platform/user/user.h"

namespace fs = std::filesystem;
using handheld::installer::Installer;
using handheld::installer::Outcome;

namespace prepko_test {

PrepkoFixture::PrepkoFixture() {
    // The copy lies beside the device's root, not in it: a root "/tmp/d1" gives "/tmp/d1-package".
    package_dir = device.root().parent_path() / (device.root().filename().string() + "-package");
    fs::copy(ZIRK_SETUP_PACKAGE, package_dir, fs::copy_options::recursive);
}

PrepkoFixture::~PrepkoFixture() {
    // The running program uses installer and outcome through this object, so it is stopped before
    // the members are destroyed.
    if (driver.program_running())
        driver.stop();
    // With an error code, a failed removal does not throw out of the destructor.
    std::error_code ec;
    fs::remove_all(package_dir, ec);
}

void PrepkoFixture::add_to_package(const std::string& relative, const std::string& bytes) const {
    // The name is taken as UTF-8, which "Windows/Français.zirkht1" needs.
    fs::path path = package_dir / fs::u8path(relative);
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

void PrepkoFixture::remove_from_package(const std::string& relative) const {
    fs::remove(package_dir / fs::u8path(relative));
}

std::string PrepkoFixture::package_bytes(const std::string& relative) const {
    std::ifstream in(package_dir / fs::u8path(relative), std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

bool PrepkoFixture::start_install(const std::wstring& folder) {
    auto package = handheld::installer::read_package(package_dir, L"Prepko.dll");
    if (!package)
        return false;
    // A member, not a local: the installation goes on after start_install returns, held in the
    // modal dialog.
    installer = std::make_unique<Installer>(std::move(*package), folder);
    driver.start([this] {
        outcome = installer->install();
        return 0;
    });
    return driver.run_until([this] { return dialog() != nullptr; });
}

Outcome PrepkoFixture::finish_install() {
    // The outcome is written by the running program, so it is read only after the exit.
    EXPECT_TRUE(driver.wait_for_exit());
    return outcome;
}

// Runs directly, without the driver, since the uninstall hooks open no dialog to tap.
Outcome PrepkoFixture::remove(const std::wstring& folder) {
    auto package = handheld::installer::read_package(package_dir, L"Prepko.dll");
    if (!package)
        return Outcome::failed;
    Installer removal(std::move(*package), folder);
    return removal.remove();
}

// FailSetup ends the process it runs in, so tests of its failures need a process of their own.
handheld::installer::ChildRun PrepkoFixture::install_in_child(const std::string& folder,
                                                              bool removal) const {
    return handheld::installer::run_install_package(
        {device.root(), package_dir, folder, "Prepko.dll", removal});
}

HWND PrepkoFixture::dialog() const {
    auto found = driver.find_window(L"Dialog");
    return found && found->visible ? found->hwnd : nullptr;
}

HWND PrepkoFixture::item(int id) const {
    return GetDlgItem(dialog(), id);
}

std::vector<std::wstring> PrepkoFixture::entries(int combo) const {
    std::vector<std::wstring> texts;
    HWND box = item(combo);
    auto count = static_cast<int>(SendMessageW(box, CB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        wchar_t text[MAX_PATH] = {};
        SendMessageW(box, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
        texts.emplace_back(text);
    }
    return texts;
}

std::wstring PrepkoFixture::selected(int combo) const {
    auto chosen = static_cast<int>(SendMessageW(item(combo), CB_GETCURSEL, 0, 0));
    auto all = entries(combo);
    // No selection is CB_ERR, which is -1, and gives an empty text.
    return chosen >= 0 && chosen < static_cast<int>(all.size()) ? all[static_cast<size_t>(chosen)]
                                                                : L"";
}

void PrepkoFixture::choose(int combo, const std::wstring& entry) {
    HWND box = item(combo);
    auto all = entries(combo);
    auto index = std::find(all.begin(), all.end(), entry) - all.begin();
    // An absent entry gives an index equal to the size. The assertion leaves only this method; the
    // calling test goes on.
    ASSERT_LT(index, static_cast<long>(all.size())) << "no entry to choose";
    RECT field{};
    GetWindowRect(box, &field);
    driver.tap(field.right - 5, (field.top + field.bottom) / 2);
    driver.run_until_idle();
    ASSERT_TRUE(SendMessageW(box, CB_GETDROPPEDSTATE, 0, 0));
    // The list drops below the field: a border, then one row per entry.
    auto row = static_cast<int>(SendMessageW(box, CB_GETITEMHEIGHT, 0, 0));
    // Aims at the middle of the row: with the field's bottom at 100, rows of 16 and index 2, the
    // tap lands at 100 + 1 + 32 + 8 = 141.
    driver.tap(field.left + 20, field.bottom + 1 + row * static_cast<int>(index) + row / 2);
    driver.run_until_idle();
}

void PrepkoFixture::tap_item(int id) {
    RECT r{};
    GetWindowRect(item(id), &r);
    driver.tap((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    driver.run_until_idle();
}

std::vector<std::wstring> PrepkoFixture::files(const std::wstring& pattern) const {
    std::vector<std::wstring> names;
    WIN32_FIND_DATAW data{};
    HANDLE search = FindFirstFileW(pattern.c_str(), &data);
    if (search == INVALID_HANDLE_VALUE)
        return names;
    // The first hit came with FindFirstFileW, so it is taken before the next is asked for. Folders
    // are listed too, unlike in ForEachFile.
    do
        names.emplace_back(data.cFileName);
    while (FindNextFileW(search, &data));
    FindClose(search);
    return names;
}

} // namespace prepko_test
