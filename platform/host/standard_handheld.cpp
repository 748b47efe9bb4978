#include "platform/host/standard_handheld.h"

#include <iostream>
#include <system_error>
#include <vector>

#include "platform/hardware/infrared.h"
#include "platform/kernel/comm.h"
#include "platform/kernel/device_root.h"
#include "platform/kernel/registry.h"
#include "platform/media/audio_testing.h"
#include "platform/shell/hardware_keys.h"
#include "platform/shell/launch_record.h"
#include "platform/shell/special_folders.h"
#include "platform/user/dialogs/message_box_window.h"
#include "platform/user/stored_orientation.h"

namespace handheld::host {
namespace {

bool has_active_drivers() {
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"Drivers\\Active", 0, 0, &key) != ERROR_SUCCESS)
        return false;
    RegCloseKey(key);
    return true;
}

// Makes the folders of the path that are missing; answers those it made, the deepest first. A
// folder that cannot be made leaves its reason in *refused, naming the folder it was to go in.
std::vector<std::filesystem::path> make_missing_folders(const std::filesystem::path& folder,
                                                        std::string* refused) {
    std::vector<std::filesystem::path> missing;
    std::error_code ec;
    for (auto at = folder; !at.empty() && !std::filesystem::exists(at, ec) && !ec;
         at = at.parent_path()) {
        missing.push_back(at);
        if (at == at.parent_path())
            break;
    }
    std::vector<std::filesystem::path> made;
    for (auto it = missing.rbegin(); it != missing.rend(); ++it) {
        bool created = std::filesystem::create_directory(*it, ec);
        if (ec) {
            bool denied = ec == std::errc::permission_denied ||
                          ec == std::errc::operation_not_permitted ||
                          ec == std::errc::read_only_file_system;
            *refused = denied ? "the folder " + it->parent_path().string() + " can't be written"
                              : "cannot make the folder " + it->string() + ": " + ec.message();
            break;
        }
        if (created)
            made.insert(made.begin(), *it);
    }
    return made;
}

bool fail(std::string* error, std::string text) {
    if (error)
        *error = std::move(text);
    return false;
}

} // namespace

const char* standard_drivers_registry_text() {
    return "[HKEY_LOCAL_MACHINE\\Drivers\\Active\\10]\n"
           "\"Name\"=sz:COM3:\n"
           "\"Key\"=sz:Drivers\\BuiltIn\\IrDA\n"
           "[HKEY_LOCAL_MACHINE\\Drivers\\BuiltIn\\IrDA]\n"
           "\"FriendlyName\"=sz:Infrared Port\n"
           "[HKEY_LOCAL_MACHINE\\Drivers\\Active\\11]\n"
           "\"Name\"=sz:COM1:\n"
           "\"Key\"=sz:Drivers\\BuiltIn\\Serial\n"
           "[HKEY_LOCAL_MACHINE\\Drivers\\BuiltIn\\Serial]\n"
           "\"FriendlyName\"=sz:Serial Cable\n";
}

bool prepare_ir_output(const std::filesystem::path& path, std::string* error) {
    if (path.empty())
        return infrared::set_output_file(path);
    auto refuse = [&](const std::string& reason) {
        return fail(error, "cannot write the infrared output " + path.string() + ": " + reason);
    };
    // "out/" names a folder, whether or not it exists yet.
    if (!path.has_filename())
        return refuse("it names a folder");
    std::string reason;
    std::vector<std::filesystem::path> made = make_missing_folders(path.parent_path(), &reason);
    if (reason.empty() && infrared::set_output_file(path, &reason))
        return true;
    // A refused path leaves nothing behind.
    std::error_code ec;
    for (const auto& folder : made)
        std::filesystem::remove(folder, ec);
    return refuse(reason);
}

bool start_standard_handheld(const StandardHandheld& handheld, std::string* error) {
    std::error_code ec;
    std::filesystem::create_directories(handheld.root, ec);
    if (ec || !std::filesystem::is_directory(handheld.root))
        return fail(error, "cannot use the device root " + handheld.root.string());
    device_root::set(handheld.root);
    std::string reason;
    std::string kept_as;
    if (!registry::load(&reason, &kept_as)) {
        // A registry file that could not be read loses nothing when the handheld starts afresh:
        // its drivers and keys are seeded below as on a first start. One that could not be kept
        // aside is not written over: the fresh registry then lives in memory only.
        std::cerr << "registry: " << reason << "; starting with a fresh registry"
                  << (kept_as.empty() ? " kept in memory only (changes are not saved)" : "")
                  << "\n";
    }
    if (!has_active_drivers()) {
        if (!registry::load_text(standard_drivers_registry_text(), &reason))
            return fail(error, "cannot seed the registry: " + reason);
        if (!shell::seed_hardware_keys())
            return fail(error, "cannot register the hardware buttons");
    }
    // The handheld starts in the orientation it was last turned to.
    screen::restore_orientation();
    comm::declare_port(u"COM3:");
    comm::declare_port(u"COM1:");
    shell::create_standard_folders();
    if (!prepare_ir_output(handheld.ir_output, error))
        return false;
    infrared::set_learn_input_file(handheld.ir_input, handheld.ir_input_carrier_hz);
    audio::use_host_audio(handheld.host_audio);
    shell::set_open_on_host(handheld.open_on_host);
    message_boxes::set_user_answers(handheld.user_answers);
    return true;
}

} // namespace handheld::host
