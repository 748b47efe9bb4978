// The one application object of a process using the toolkit: module instance, the window class
// name of its forms, COM for its thread, and the active-object scheduler.
#pragma once

#include <memory>
#include <string>

#include "platform/kernel/types.h"

class ComInitializer;
class CActiveScheduler;

class Application {
  public:
    // A second live application, or a class name "MirelkClass_" + name of 39 units or more,
    // is fatal.
    Application(HINSTANCE instance, const std::wstring& name);
    virtual ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // The current application, or null.
    static Application* instance();
    HINSTANCE get_hinstance() const { return instance_; }
    CActiveScheduler& get_scheduler() { return *scheduler_; }
    const std::wstring& class_name() const { return class_name_; }

    // Holds the single-instance lock (waiting for it) and hands the command line to a running
    // top-level window of this application's class; true when there was one.
    bool find_running_instance(const std::wstring& command_line);
    // Lets go of the single-instance lock and the wait cursor.
    void release_instance_lock();

  private:
    static BOOL offer_command_line(HWND window, LPARAM self);

    std::unique_ptr<ComInitializer> com_;
    HINSTANCE instance_;
    HANDLE mutex_ = nullptr;
    std::wstring class_name_;
    std::unique_ptr<CActiveScheduler> scheduler_;
    bool found_ = false;
    std::wstring command_line_;
};
