/*
 * Reads a host folder into a sorted list of files, then installs or removes that package on the
 * device root through the handheld's own file calls. Installing places the setup library first,
 * loads it from the installation folder and lets its hooks decide whether to go on; removing loads
 * the same placed copy and deletes it last. Each hook is announced before it runs and its answer
 * recorded after, and an answer other than 0 turns the outcome into stopped. Failures before the
 * first hook leave their reason in error_.
 */
#include "platform/installer/installer_host.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <tuple>

#include "platform/installer/install_hooks.h"
#include "platform/kernel/files.h"
#include "platform/kernel/last_error.h"
#include "platform/kernel/unicode.h"
#include "platform/user/resources/resources.h"

namespace fs = std::filesystem;

namespace handheld::installer {
namespace {

// Adds a separator only when the folder does not end in one, so the root "\" and "a.txt" give
// "\a.txt", not "\\a.txt".
std::wstring join(const std::wstring& folder, const std::wstring& name) {
    if (!folder.empty() && (folder.back() == L'\\' || folder.back() == L'/'))
        return folder + name;
    return folder + L"\\" + name;
}

// Makes every folder of the handheld path that is missing.
bool make_folders(const std::wstring& folder) {
    // The search starts at 1 to pass over the leading separator. For "\Program Files\App" the
    // first cut is at 14 and makes "\Program Files"; the next finds no separator and makes the
    // whole path. A folder that exists already is no failure, and an empty path succeeds without
    // making anything.
    for (size_t cut = folder.find_first_of(L"\\/", 1);;
         cut = folder.find_first_of(L"\\/", cut + 1)) {
        std::wstring part = folder.substr(0, cut);
        if (!part.empty() && part != L"\\" && !CreateDirectoryW(part.c_str(), nullptr) &&
            GetLastError() != ERROR_ALREADY_EXISTS)
            return false;
        if (cut == std::wstring::npos)
            return true;
    }
}

// Copies a host file into the device root through the handheld's file calls.
bool copy_in(const fs::path& source, const std::wstring& target) {
    std::ifstream in(source, std::ios::binary);
    if (!in)
        return false;
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    HANDLE file = CreateFileW(target.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    DWORD written = 0;
    // A short write counts as a failure too, so a file that was only partly written is reported as
    // not placed.
    bool ok = WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
              written == bytes.size();
    CloseHandle(file);
    return ok;
}

} // namespace

std::optional<Package> read_package(const fs::path& folder, std::wstring setup_library) {
    Package package;
    package.setup_library = std::move(setup_library);
    // Takes the regular files of one folder without going into subfolders, so "Windows" itself is
    // passed over in the first call and read by the second with to_windows set.
    auto add_files = [&](const fs::path& from, bool to_windows) {
        std::error_code ec;
        for (fs::directory_iterator it(from, ec), end; !ec && it != end; it.increment(ec)) {
            if (it->is_regular_file(ec))
                package.files.push_back(
                    {it->path(), to_windows, wide_from_utf8(it->path().filename().string())});
        }
        return !ec;
    };
    if (!add_files(folder, false))
        return std::nullopt;
    std::error_code ec;
    // A package without a "Windows" subfolder is valid; one whose subfolder exists but cannot be
    // listed is not.
    if (fs::is_directory(folder / "Windows", ec) && !add_files(folder / "Windows", true))
        return std::nullopt;
    // The handheld's installer works through a package in a fixed order.
    std::sort(package.files.begin(), package.files.end(),
              [](const PackageFile& a, const PackageFile& b) {
                  // False sorts before true, so files for the installation folder come before
                  // those for "\Windows", each group by name. The names compare by character code,
                  // so "B.txt" precedes "a.txt".
                  return std::tie(a.to_windows, a.name) < std::tie(b.to_windows, b.name);
              });
    return package;
}

// Filled by load_setup_library() only as a whole: whoever gets a Hooks may call all four functions
// without a null check, and must free the library afterwards.
struct Installer::Hooks {
    HMODULE library = nullptr;
    pfnINSTALL_INIT install_init = nullptr;
    pfnINSTALL_EXIT install_exit = nullptr;
    pfnUNINSTALL_INIT uninstall_init = nullptr;
    pfnUNINSTALL_EXIT uninstall_exit = nullptr;
};

Installer::Installer(Package package, std::wstring install_dir, HWND parent)
    : package_(std::move(package)), install_dir_(std::move(install_dir)), parent_(parent) {}

// A file of the same name in the "Windows" subfolder does not count, since the library is loaded
// from the installation folder. Letter case is ignored, so "SETUP.DLL" matches "Setup.dll".
bool Installer::is_setup_library(const PackageFile& file) const {
    return !file.to_windows &&
           equal_ignoring_case(to_u16(file.name), to_u16(package_.setup_library));
}

std::wstring Installer::target_of(const PackageFile& file) const {
    return join(file.to_windows ? std::wstring(L"\\Windows") : install_dir_, file.name);
}

bool Installer::place(const PackageFile& file) {
    std::wstring target = target_of(file);
    // For a target directly under the root the folder part is empty, which make_folders() accepts.
    return make_folders(target.substr(0, target.find_last_of(L"\\/"))) &&
           copy_in(file.source, target);
}

std::optional<Installer::Hooks> Installer::load_setup_library() {
    Hooks hooks;
    std::wstring path = join(install_dir_, package_.setup_library);
    hooks.library = LoadLibraryW(path.c_str());
    if (!hooks.library) {
        fail(L"cannot load " + path);
        return std::nullopt;
    }
    // The cast takes its function type from the slot it fills, so one lambda serves four different
    // hook signatures.
    auto find = [&](const wchar_t* name, auto& slot) {
        slot = reinterpret_cast<std::remove_reference_t<decltype(slot)>>(
            GetProcAddressW(hooks.library, name));
        return slot != nullptr;
    };
    // All four hooks are required for installing and removing alike, and the library is released
    // again when one is missing.
    if (!find(L"Install_Init", hooks.install_init) || !find(L"Install_Exit", hooks.install_exit) ||
        !find(L"Uninstall_Init", hooks.uninstall_init) ||
        !find(L"Uninstall_Exit", hooks.uninstall_exit)) {
        FreeLibrary(hooks.library);
        fail(path + L" lacks a hook");
        return std::nullopt;
    }
    return hooks;
}

// Has to be called before the hook itself. A hook that ends the process never reaches record(), so
// this line is then the last trace of it in the log.
void Installer::announce(const std::wstring& hook) {
    if (log_)
        log_(L"call " + hook);
}

// Callers pass the hook call itself as the answer argument, so the hook has already run when this
// body starts. Returns whether the installer may continue.
bool Installer::record(const std::wstring& hook, int answer) {
    calls_.push_back({hook, answer});
    if (log_)
        log_(L"answer " + hook + L" " + std::to_wstring(answer));
    return answer == 0;
}

Outcome Installer::fail(std::wstring what) {
    error_ = std::move(what);
    return Outcome::failed;
}

Outcome Installer::install() {
    const PackageFile* setup = nullptr;
    for (const PackageFile& file : package_.files) {
        if (is_setup_library(file))
            setup = &file;
    }
    if (!setup)
        return fail(L"the package holds no setup library " + package_.setup_library);
    if (!place(*setup))
        return fail(L"cannot place " + target_of(*setup));
    auto hooks = load_setup_library();
    if (!hooks)
        return Outcome::failed;
    // Starting from stopped lets a refusal by either hook fall through to the one FreeLibrary
    // below.
    Outcome outcome = Outcome::stopped;
    announce(L"Install_Init");
    if (record(L"Install_Init", hooks->install_init(parent_, TRUE, FALSE, install_dir_.c_str()))) {
        WORD failed_files = 0;
        for (const PackageFile& file : package_.files) {
            // The setup library is in place and loaded by now, so it is skipped by address. A file
            // that cannot be placed does not end the installation; with one such file Install_Exit
            // is told 0, 1, 0, 0, 0.
            if (&file != setup && !place(file))
                ++failed_files;
        }
        announce(L"Install_Exit");
        if (record(L"Install_Exit",
                   hooks->install_exit(parent_, install_dir_.c_str(), 0, failed_files, 0, 0, 0)))
            outcome = Outcome::done;
    }
    FreeLibrary(hooks->library);
    return outcome;
}

Outcome Installer::remove() {
    auto hooks = load_setup_library();
    if (!hooks)
        return Outcome::failed;
    announce(L"Uninstall_Init");
    if (!record(L"Uninstall_Init", hooks->uninstall_init(parent_, install_dir_.c_str()))) {
        FreeLibrary(hooks->library);
        return Outcome::stopped;
    }
    // Only files named in the package are deleted, so anything the application added stays. The
    // setup library is kept for now because Uninstall_Exit still has to run from it.
    for (const PackageFile& file : package_.files) {
        if (!is_setup_library(file))
            DeleteFileW(target_of(file).c_str());
    }
    announce(L"Uninstall_Exit");
    bool done = record(L"Uninstall_Exit", hooks->uninstall_exit(parent_));
    // The library is unloaded before its file is deleted. Both happen even when Uninstall_Exit did
    // not answer 0, which only changes the outcome.
    FreeLibrary(hooks->library);
    DeleteFileW(join(install_dir_, package_.setup_library).c_str());
    // The folder goes when nothing else is left in it; the root itself always stays.
    if (install_dir_.find_first_not_of(L"\\/") != std::wstring::npos)
        RemoveDirectoryW(install_dir_.c_str());
    return done ? Outcome::done : Outcome::stopped;
}

} // namespace handheld::installer
