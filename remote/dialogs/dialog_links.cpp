/*
 * Holds one process-wide set of callbacks, built on first use so that it works even during static
 * initialisation, and tests that a callback is filled before calling it.
 */
#include "remote/dialogs/dialog_links.h"

#include "remote/app/quil_app.h"

namespace {

CDialogLinks& Links() {
    static CDialogLinks links;
    return links;
}

} // namespace

void SetDialogLinks(CDialogLinks links) {
    Links() = std::move(links);
}

void SelectDeviceFromDialog(const CString& name) {
    if (Links().selectDevice) {
        Links().selectDevice(name);
        return;
    }
    if (CQuilApp* app = GetQuilApp())
        app->GetDeviceSet().SetCurrentName(name);
}

void ShowDialogHint(LPCTSTR key) {
    if (Links().showHint)
        Links().showHint(key);
}
