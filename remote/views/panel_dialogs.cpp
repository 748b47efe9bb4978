/*
 * Keeps one pointer for the whole program; setting it deletes nothing.
 */
#include "remote/views/panel_dialogs.h"

namespace {

CPanelDialogs* g_panelDialogs = nullptr;

} // namespace

void SetPanelDialogs(CPanelDialogs* dialogs) {
    g_panelDialogs = dialogs;
}

CPanelDialogs* GetPanelDialogs() {
    return g_panelDialogs;
}
