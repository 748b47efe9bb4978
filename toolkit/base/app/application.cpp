/*
 * Sets up and takes down what the toolkit shares in a process, and passes a second start's command
 * line to the instance already running. The constructor starts COM, registers the object as
 * current, then makes the scheduler. find_running_instance takes a named mutex and keeps it on
 * return, so release_instance_lock must follow before another start can go on.
 */
#include "toolkit/base/app/application.h"

#include <vector>

#include "platform/kernel/threads.h"
#include "platform/kernel/timing.h"
#include "platform/user/resources/resources.h"
#include "platform/user/user.h"
#include "toolkit/base/active/active_scheduler.h"
#include "toolkit/base/app/com_initializer.h"
#include "toolkit/base/font/current_cursor.h"
#include "toolkit/base/log/gluck.h"
#include "toolkit/base/log/log_stream.h"

namespace {

// The prefix "MirelkClass_" takes 12 of these, which leaves 26 for the application's name.
constexpr size_t longest_class_name = 38;

Application* current_application = nullptr;

void log_step(const char* step) {
    log_stream() << static_cast<int>(GetTickCount()) << " Application::~Application " << step
                 << "\n";
}

} // namespace

Application::Application(HINSTANCE instance, const std::wstring& name)
    : instance_(instance), class_name_(L"MirelkClass_" + name) {
    com_ = std::make_unique<ComInitializer>();
    if (class_name_.size() > longest_class_name) {
        gluck(L"Application::Application", L"Application name is too long. Sorry.");
    }
    if (current_application) {
        gluck(L"Application::Application", L"instance != 0");
    }
    current_application = this;
    scheduler_ = std::make_unique<CActiveScheduler>(instance);
}

Application::~Application() {
    log_step("1");
    // The scheduler goes while the application is still current and COM is still up.
    scheduler_.reset();
    log_step("2");
    release_instance_lock();
    log_step("3");
    com_.reset();
    log_step("4");
    current_application = nullptr;
}

Application* Application::instance() {
    return current_application;
}

bool Application::find_running_instance(const std::wstring& command_line) {
    // Without a mutex the answer is false, as when no other instance runs, and no window is
    // searched.
    mutex_ = CreateMutexW(nullptr, FALSE, class_name_.c_str());
    if (!mutex_) {
        return false;
    }
    WaitForSingleObject(mutex_, INFINITE);
    command_line_ = command_line;
    found_ = false;
    EnumWindows(offer_command_line, reinterpret_cast<LPARAM>(this));
    set_current_cursor(LoadCursorW(nullptr, IDC_WAIT));
    return found_;
}

BOOL Application::offer_command_line(HWND window, LPARAM self) {
    auto* app = reinterpret_cast<Application*>(self);
    wchar_t name[longest_class_name + 1] = {};
    const int length = GetClassNameW(window, name, static_cast<int>(longest_class_name + 1));
    // A failed class name query counts as an empty name, and the enumeration goes on.
    if (std::wstring(name, static_cast<size_t>(std::max(length, 0))) != app->class_name_ ||
        GetParent(window) != nullptr) {
        return TRUE;
    }
    // The command line crosses to the other window as UTF-16LE bytes, 2 a unit.
    std::vector<uint8_t> bytes;
    bytes.reserve(app->command_line_.size() * 2);
    for (wchar_t unit : app->command_line_) {
        // Low byte first: L'A' (0x0041) becomes 41 00. No terminator is added, so the receiver has
        // to go by the byte count.
        bytes.push_back(static_cast<uint8_t>(unit & 0xFF));
        bytes.push_back(static_cast<uint8_t>((unit >> 8) & 0xFF));
    }
    COPYDATASTRUCT data{0, static_cast<DWORD>(bytes.size()), bytes.data()};
    // Sending waits for the receiver, so the local buffer lives long enough. Returning FALSE
    // afterwards keeps further windows from getting it.
    SendMessageW(window, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data));
    app->found_ = true;
    return FALSE;
}

void Application::release_instance_lock() {
    set_current_cursor(nullptr);
    // Clearing the handle lets the destructor call this again after an earlier release.
    if (mutex_) {
        ReleaseMutex(mutex_);
        CloseHandle(mutex_);
        mutex_ = nullptr;
    }
}
