/*
 * Brings a temporary handheld to the state the tests start from, in steps that build on each
 * other: screen, system, installed program folder, configuration, face library. The first step
 * that fails ends the set-up and its text is returned, so an empty string means that all of them
 * succeeded.
 */
#include "tests/first_start.h"

#include <filesystem>

#include "platform/host/standard_handheld.h"
#include "platform/kernel/unicode.h"
#include "platform/user/window_manager.h"
#include "remote/app/device_set.h"
#include "remote/app/first_run.h"
#include "remote/model/replacing_file.h"

namespace program_test {

std::string SetUpFirstStart(const handheld::testing::TempDevice& device) {
    // The screen is process-wide: each run starts upright.
    handheld::screen::set_orientation(handheld::screen::Orientation::portrait);
    handheld::host::StandardHandheld handheld;
    handheld.root = device.root();
    handheld.host_audio = false;
    handheld.open_on_host = false;
    handheld.user_answers = false;
    std::string error;
    if (!handheld::host::start_standard_handheld(handheld, &error))
        return error;
    CString installError;
    if (!InstallOnFirstStart(&installError))
        return handheld::to_utf8(installError.GetString());
    // What the user's first "Select device" leaves: both devices, the receiver current.
    CDeviceSet choice;
    choice.Add(L"Receiver");
    choice.Add(L"Player");
    choice.SetCurrentName(L"Receiver");
    // The configuration and the library go into the program folder, so both steps must follow
    // InstallOnFirstStart.
    if (!StoreToFile(choice, L"\\Program Files\\ZirkRemote\\ZirkRemote.cfg"))
        return "cannot write the configuration";
    std::error_code ec;
    // With an error code passed, copy_file reports failure through ec instead of throwing; a
    // target that already exists also counts as a failure.
    std::filesystem::copy_file(ZIRK_FACE_LIBRARY,
                               device.host_path(L"\\Program Files\\ZirkRemote\\RoZurOdo.dll"), ec);
    return ec ? "cannot install the face library: " + ec.message() : std::string();
}

} // namespace program_test
