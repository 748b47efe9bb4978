/*
 * Keeps one state record per module, made on first request, and a per-thread pointer to the record
 * in use. A thread that has set none works with the program's record. The instance, resource, name
 * and application lookups go through that pointer, so their answers depend on the calling thread.
 */
#include "platform/classlib/module_state.h"

#include <map>
#include <memory>
#include <mutex>

#include "platform/classlib/app.h"
#include "platform/kernel/files.h"
#include "platform/kernel/suspension.h"

namespace {

struct ModuleStates {
    handheld::KernelMutex lock;
    std::map<HMODULE, std::unique_ptr<AFX_MODULE_STATE>> states;
};

ModuleStates& module_states() {
    // Never destroyed: window objects may ask for their module while static objects go away.
    static ModuleStates* states = new ModuleStates;
    return *states;
}

thread_local AFX_MODULE_STATE* current_state = nullptr;

CString name_from_module_file(HINSTANCE module) {
    wchar_t path[260] = {};
    if (GetModuleFileNameW(module, path, 260) == 0)
        return CString();
    CString name(path);
    // Without a separator both searches give -1 and Mid(0) keeps everything; \Windows\calc.exe
    // becomes calc.exe here and calc below.
    int slash = std::max(name.ReverseFind(L'\\'), name.ReverseFind(L'/'));
    name = name.Mid(slash + 1);
    int dot = name.ReverseFind(L'.');
    if (dot > 0)
        name = name.Left(dot);
    return name;
}

} // namespace

AFX_MODULE_STATE::AFX_MODULE_STATE(HINSTANCE module)
    : m_hCurrentInstanceHandle(module), m_hCurrentResourceHandle(module),
      m_strAppName(name_from_module_file(module)) {}

namespace handheld::classlib {

AFX_MODULE_STATE* module_state_of(HMODULE module) {
    HMODULE program = resources::program_module();
    // Null and the program's own handle must reach the same key, or the program would have two
    // states.
    if (!module)
        module = program;
    auto& s = module_states();
    std::lock_guard guard(s.lock);
    // The map holds pointers, so a state keeps its address while others are added and stays usable
    // after the lock is released.
    auto& slot = s.states[module];
    if (!slot)
        slot = std::make_unique<AFX_MODULE_STATE>(module);
    return slot.get();
}

} // namespace handheld::classlib

AFX_MODULE_STATE* AfxGetAppModuleState() {
    return handheld::classlib::module_state_of(nullptr);
}

AFX_MODULE_STATE* AfxGetModuleState() {
    return current_state ? current_state : AfxGetAppModuleState();
}

AFX_MODULE_STATE* AfxSetModuleState(AFX_MODULE_STATE* state) {
    // Not null even when nothing was set: the caller then gets the program's state to restore.
    AFX_MODULE_STATE* previous = AfxGetModuleState();
    current_state = state;
    return previous;
}

HINSTANCE AfxGetInstanceHandle() {
    return AfxGetModuleState()->m_hCurrentInstanceHandle;
}

HINSTANCE AfxGetResourceHandle() {
    return AfxGetModuleState()->m_hCurrentResourceHandle;
}

void AfxSetResourceHandle(HINSTANCE resources) {
    AfxGetModuleState()->m_hCurrentResourceHandle = resources;
}

LPCTSTR AfxGetAppName() {
    AFX_MODULE_STATE* state = AfxGetModuleState();
    if (state->m_pCurrentWinApp && state->m_pCurrentWinApp->m_pszAppName)
        return state->m_pCurrentWinApp->m_pszAppName;
    return state->m_strAppName;
}

CWinApp* AfxGetApp() {
    return AfxGetModuleState()->m_pCurrentWinApp;
}
