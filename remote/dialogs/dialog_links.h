// What the dialogs ask of the running program beyond the device set: to make a device current
// and open it, and to show a hint. The program's window layer installs both at start-up; until
// then a chosen device only becomes current and no hint is shown.
#pragma once

#include <functional>

#include "platform/classlib/cstring.h"

struct CDialogLinks {
    std::function<void(const CString& name)> selectDevice;
    std::function<void(LPCTSTR key)> showHint;
};

void SetDialogLinks(CDialogLinks links);
// Makes the named device current (when it is in the set) and opens it.
void SelectDeviceFromDialog(const CString& name);
void ShowDialogHint(LPCTSTR key);
