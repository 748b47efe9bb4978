// Runs the installer host on a device root, headless, so that a test can install or remove a
// package in a process of its own and read what happened:
//
//   install_package --root HOST_DIR --package HOST_DIR --folder "\Program Files\App"
//                   --setup Setup.dll [--remove]
//
// Standard output gets one line per hook call and answer ("call Install_Init", "answer
// Install_Init 0") and one per message box shown ("box 0x10 <caption> <text>", line breaks in
// the text written as \n), each as it happens, so that nothing is lost when a hook ends the
// process. Boxes take their default button. Exit code: 0 when installed or removed, 2 when a
// hook stopped it, 3 when the package or its setup library failed, 64 for wrong arguments; a
// hook that ends the process gives its own code.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "platform/installer/installer_host.h"
#include "platform/kernel/device_root.h"
#include "platform/kernel/registry.h"
#include "platform/kernel/unicode.h"
#include "platform/testing/responders.h"

namespace {

void print_line(const std::wstring& line) {
    std::string text = handheld::to_utf8(line);
    std::fprintf(stdout, "%s\n", text.c_str());
    std::fflush(stdout);
}

std::wstring escaped(const std::wstring& text) {
    std::wstring out;
    for (wchar_t c : text) {
        if (c == L'\n')
            out += L"\\n";
        else if (c == L'\\')
            out += L"\\\\";
        else
            out += c;
    }
    return out;
}

struct Arguments {
    std::filesystem::path root;
    std::filesystem::path package;
    std::wstring folder;
    std::wstring setup;
    bool remove = false;
    bool complete = false;
};

Arguments parse(int argc, char** argv) {
    Arguments a;
    bool has_folder = false;
    for (int i = 1; i < argc; ++i) {
        std::string option = argv[i];
        if (option == "--remove") {
            a.remove = true;
            continue;
        }
        if (i + 1 >= argc)
            return a;
        std::string value = argv[++i];
        if (option == "--root")
            a.root = value;
        else if (option == "--package")
            a.package = value;
        else if (option == "--folder")
            a.folder = handheld::wide_from_utf8(value), has_folder = true;
        else if (option == "--setup")
            a.setup = handheld::wide_from_utf8(value);
        else
            return a;
    }
    a.complete = !a.root.empty() && !a.package.empty() && has_folder && !a.setup.empty();
    return a;
}

} // namespace

int main(int argc, char** argv) {
    Arguments arguments = parse(argc, argv);
    if (!arguments.complete) {
        std::fprintf(stderr, "usage: install_package --root DIR --package DIR --folder FOLDER "
                             "--setup NAME [--remove]\n");
        return 64;
    }
    handheld::device_root::set(arguments.root);
    handheld::registry::load();
    handheld::responders::add(L"message_box", [](const handheld::responders::Prompt& prompt) {
        wchar_t type[16];
        std::swprintf(type, 16, L"0x%x", prompt.flags);
        print_line(L"box " + std::wstring(type) + L" " + escaped(prompt.caption) + L" " +
                   escaped(prompt.text));
        return std::optional<int>(); // the default button answers
    });
    auto package = handheld::installer::read_package(arguments.package, arguments.setup);
    if (!package) {
        std::fprintf(stderr, "install_package: cannot read the package\n");
        return 3;
    }
    handheld::installer::Installer installer(std::move(*package), arguments.folder);
    installer.set_log(print_line);
    auto outcome = arguments.remove ? installer.remove() : installer.install();
    switch (outcome) {
    case handheld::installer::Outcome::done:
        return 0;
    case handheld::installer::Outcome::stopped:
        return 2;
    case handheld::installer::Outcome::failed:
        print_line(L"failed " + installer.error());
        return 3;
    }
    return 3;
}
