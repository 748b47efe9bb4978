// Module states: which module's resources, instance handle and application object the class
// library uses on this thread. The program's own module is the default. A shared library that
// shows its own dialogs and bitmaps switches to its state for the length of a call:
//
//     int CCFInitUI(...) {
//         AFX_MANAGE_STATE(AfxGetStaticModuleState());
//         ...  // resources now come from this library
//     }
//
// AfxGetStaticModuleState is compiled into the calling module, so it names that module.
#pragma once

#include "platform/classlib/cstring.h"
#include "platform/kernel/types.h"
#include "platform/user/resources/registration.h"

class CWinApp;

struct AFX_MODULE_STATE {
    explicit AFX_MODULE_STATE(HINSTANCE module);
    AFX_MODULE_STATE(const AFX_MODULE_STATE&) = delete;
    AFX_MODULE_STATE& operator=(const AFX_MODULE_STATE&) = delete;

    // The module's application object, when it has one.
    CWinApp* m_pCurrentWinApp = nullptr;
    HINSTANCE m_hCurrentInstanceHandle = nullptr;
    // Where resources are looked up; the module itself unless changed (AfxSetResourceHandle).
    HINSTANCE m_hCurrentResourceHandle = nullptr;
    // The application's name: the application object's, else the module's file name without
    // folder and extension.
    CString m_strAppName;
};

// The calling thread's current module state (the program's when nothing was switched).
AFX_MODULE_STATE* AfxGetModuleState();
// The program's module state.
AFX_MODULE_STATE* AfxGetAppModuleState();
// Makes `state` current on the calling thread; returns the previous one.
AFX_MODULE_STATE* AfxSetModuleState(AFX_MODULE_STATE* state);

namespace handheld::classlib {
// The one module state of a module (made on first use; null: the program).
AFX_MODULE_STATE* module_state_of(HMODULE module);
} // namespace handheld::classlib

// The module state of the module that calls this.
[[maybe_unused]] static inline AFX_MODULE_STATE* AfxGetStaticModuleState() {
    return handheld::classlib::module_state_of(handheld::resources::this_module());
}

// Switches the thread's module state for the life of the object.
class AFX_MAINTAIN_STATE2 {
  public:
    explicit AFX_MAINTAIN_STATE2(AFX_MODULE_STATE* state) : previous_(AfxSetModuleState(state)) {}
    ~AFX_MAINTAIN_STATE2() { AfxSetModuleState(previous_); }
    AFX_MAINTAIN_STATE2(const AFX_MAINTAIN_STATE2&) = delete;
    AFX_MAINTAIN_STATE2& operator=(const AFX_MAINTAIN_STATE2&) = delete;

  private:
    AFX_MODULE_STATE* previous_;
};

#define AFX_MANAGE_STATE(state) AFX_MAINTAIN_STATE2 zirk_module_state_guard_(state)

HINSTANCE AfxGetInstanceHandle();
HINSTANCE AfxGetResourceHandle();
void AfxSetResourceHandle(HINSTANCE resources);
LPCTSTR AfxGetAppName();
CWinApp* AfxGetApp();
