#include "remote/views/main_frame.h"

#include "remote/app/quil_app.h"
#include "remote/dialogs/device_chooser_dlg.h"
#include "remote/dialogs/select_device_dlg.h"
#include "remote/views/command_ids.h"
#include "remote/views/screen_orientation.h"

IMPLEMENT_DYNCREATE(CMainFrame, CFullScreenFrame)

BEGIN_MESSAGE_MAP(CMainFrame, CFullScreenFrame)
ON_MESSAGE(WM_QUIL_DEVICE_COMMAND, OnDeviceCommand)
ON_WM_SETTINGCHANGE()
END_MESSAGE_MAP()

// The turn is posted to every top-level window; the frame takes its own in its window procedure,
// so that the turn arrives whichever loop runs: the program's, a dialog's or a property sheet's,
// a message box's, a popup menu's or the About form's.
void CMainFrame::OnSettingChange(UINT flags, LPCTSTR section) {
    CFullScreenFrame::OnSettingChange(flags, section);
    if (flags == SETTINGCHANGE_RESET)
        NotifyOrientationChange();
}

void CMainFrame::PostDeviceCommand(UINT id) {
    PostMessage(WM_QUIL_DEVICE_COMMAND, id, 0);
}

LRESULT CMainFrame::OnDeviceCommand(WPARAM id, LPARAM) {
    CQuilApp* app = GetQuilApp();
    if (!app)
        return 0;
    switch (id) {
    case ID_EXIT_BUTTON:
    case ID_MENU_EXIT:
        app->SaveAllModified();
        app->CloseAllDocuments(FALSE);
        break;
    case ID_PREVIOUS_DEVICE:
        app->OpenPreviousDevice();
        break;
    case ID_NEXT_DEVICE:
        app->OpenNextDevice();
        break;
    case ID_DEVICE_NAME: {
        CDeviceChooserDlg chooser;
        chooser.InitTemplate(nullptr);
        chooser.DoModal();
        break;
    }
    case ID_MANAGE_DEVICES: {
        CSelectDeviceDlg selection;
        selection.InitTemplate(nullptr);
        selection.DoModal();
        app->LeaveDeletedDevice();
        break;
    }
    default:
        break;
    }
    return 0;
}
