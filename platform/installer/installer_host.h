// A minimal stand-in for the handheld's application installer: it places a package's files into
// the installation folder and "\Windows" of the device root and calls the package's setup
// library (a shared library among the files) through its four hooks (install_hooks.h), as the
// handheld's installer does:
//
//   install: place the setup library in the installation folder, load it from there, call
//            Install_Init (parent, first call, not installed before, folder), place the other
//            files, call Install_Exit (parent, folder, the counts of what could not be placed);
//   remove:  load the setup library, call Uninstall_Init (parent, folder), remove the files the
//            package placed, call Uninstall_Exit (parent), then remove the setup library.
//
// Every call and its answer is recorded; the installer stops where a hook does not answer 0. A
// hook may end the whole process (ExitProcess), as on the handheld.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/kernel/types.h"

namespace handheld::installer {

// One file of a package: the host file it is made from, and where it goes.
struct PackageFile {
    std::filesystem::path source;
    bool to_windows = false; // "\Windows" instead of the installation folder
    std::wstring name;
};

struct Package {
    std::vector<PackageFile> files;
    // The name of the setup library among the files (it goes to the installation folder); empty
    // when the package has none.
    std::wstring setup_library;
};

// A package from a host folder: its files go to the installation folder, the files of its
// subfolder "Windows" to "\Windows". Nothing when the folder cannot be read.
std::optional<Package> read_package(const std::filesystem::path& folder,
                                    std::wstring setup_library);

struct HookCall {
    std::wstring hook;
    int answer = 0;
};

enum class Outcome {
    done,
    stopped, // a hook did not answer 0
    failed,  // the setup library could not be placed or loaded, or lacks a hook
};

class Installer {
  public:
    // install_dir: the installation folder as a handheld path, passed to the hooks as given.
    Installer(Package package, std::wstring install_dir, HWND parent = nullptr);

    Outcome install();
    Outcome remove();

    const std::vector<HookCall>& calls() const { return calls_; }
    // What failed, for Outcome::failed.
    const std::wstring& error() const { return error_; }
    // Told "call <hook>" before each hook and "answer <hook> <n>" after it.
    void set_log(std::function<void(const std::wstring&)> log) { log_ = std::move(log); }

  private:
    struct Hooks;
    std::optional<Hooks> load_setup_library();
    bool is_setup_library(const PackageFile& file) const;
    std::wstring target_of(const PackageFile& file) const;
    bool place(const PackageFile& file);
    bool record(const std::wstring& hook, int answer);
    void announce(const std::wstring& hook);
    Outcome fail(std::wstring what);

    Package package_;
    std::wstring install_dir_;
    HWND parent_;
    std::vector<HookCall> calls_;
    std::wstring error_;
    std::function<void(const std::wstring&)> log_;
};

} // namespace handheld::installer
