#include "remote/views/main_frame.h"

#include "remote/app/quil_app.h"
#include "remote/dialogs/device_chooser_dlg.h"
#include "remote/dialogs/select_device_dlg.h"
#include "remote/views/command_ids.h"
#include "remote/views/screen_orientation.h"

IMPLEMENT_DYNCREATE(CMainFrame, CFullScreenFrame)

BEGIN_MESSAGE_MAP(CMainFrame, CFullScreenFrame)
ON_MESSAGE(WM_QUIL_DEVICE_COMMAND, OnDeviceCommand)
END_MESSAGE_MAP()

BOOL CMainFrame::PreTranslateMessage(MSG* msg) {
    if (msg->message == WM_SETTINGCHANGE && msg->wParam == 0x3002)
        NotifyOrientationChange();
    return CFullScreenFrame::PreTranslateMessage(msg);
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
