/*
 * Gives a test its own device folder and resets the process-wide state around it: registry,
 * message boxes, scheduling records, clock. Because that state is shared by the whole process, two
 * fixtures alive at once would disturb each other. The file helpers turn handheld paths into host
 * paths through device_root and then use the host's file system directly.
 */
#include "platform/testing/temp_device.h"

#include <atomic>
#include <fstream>
#include <random>
#include <sstream>
#include <unistd.h>

#include "platform/kernel/clock.h"
#include "platform/kernel/device_root.h"
#include "platform/kernel/registry.h"
#include "platform/kernel/threads.h"
#include "platform/kernel/timing.h"
#include "platform/kernel/unicode.h"
#include "platform/user/message_box.h"
#include "platform/user/stored_orientation.h"

namespace fs = std::filesystem;

namespace handheld::testing {
namespace {

fs::path fresh_folder() {
    static std::atomic<unsigned> counter{0};
    std::random_device seed;
    fs::path base = fs::temp_directory_path();
    for (;;) {
        std::ostringstream name;
        name << "zirk-device-" << ::getpid() << '-' << counter++ << '-' << seed();
        fs::path candidate = base / name.str();
        std::error_code ec;
        // True only when this call made the folder, so a name already taken leads to another try
        // with a new counter value.
        if (fs::create_directory(candidate, ec))
            return candidate;
    }
}

} // namespace

TempDevice::TempDevice() : root_(fresh_folder()) {
    device_root::set(root_);
    device_root::reset_module_paths();
    registry::reset();
    // A fresh handheld has nothing in its registry: it starts upright.
    screen::restore_orientation();
    message_boxes::clear();
    threads::clear_scheduling_changes();
    clock::set_mode(clock::Mode::virtual_time);
    set_current_time(kStartDate);
}

TempDevice::~TempDevice() {
    registry::reset();
    // Unset before the folder is deleted, so that the mapping does not point at a vanishing root.
    // The error code keeps remove_all from throwing out of the destructor.
    device_root::set({});
    std::error_code ec;
    fs::remove_all(root_, ec);
}

fs::path TempDevice::host_path(std::wstring_view handheld_path) const {
    auto host = device_root::to_host(to_u16(handheld_path));
    return host ? *host : root_;
}

void TempDevice::write_file(std::wstring_view handheld_path, std::string_view bytes) const {
    // Folders are made one by one through the mapping, so existing ones are found in any case.
    std::u16string path = to_u16(handheld_path);
    // Starts at 1 to skip a leading separator. For "\A\B\c.txt" the cuts give "\A", then "\A\B";
    // the file name is never made a folder.
    for (size_t cut = path.find_first_of(u"\\/", 1); cut != std::u16string::npos;
         cut = path.find_first_of(u"\\/", cut + 1)) {
        if (auto folder = device_root::to_host(path.substr(0, cut))) {
            std::error_code ec;
            fs::create_directory(*folder, ec);
        }
    }
    auto host = device_root::to_host(path);
    if (!host)
        return;
    std::ofstream out(*host, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string TempDevice::read_file(std::wstring_view handheld_path) const {
    std::ifstream in(host_path(handheld_path), std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

bool TempDevice::exists(std::wstring_view handheld_path) const {
    // Asks the mapping itself, not host_path(), whose fallback to the existing root would make an
    // unmappable path seem present.
    auto host = device_root::to_host(to_u16(handheld_path));
    std::error_code ec;
    return host && fs::exists(*host, ec);
}

} // namespace handheld::testing
