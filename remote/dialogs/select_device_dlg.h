// "Select device": every device file of the devices folder with a check box; the checked ones
// become the device set. "Create..." makes a new device file.
#pragma once

#include "platform/classlib/ctrl_wrappers.h"
#include "remote/dialogs/device_list_ctrl.h"
#include "remote/views/base_dialog.h"
#include "remote/views/control_helpers.h"
#include "remote/views/screen_orientation.h"

class CSelectDeviceDlg : public CBaseDialog, public COrientationLayout {
  public:
    static constexpr UINT kListId = 1000;
    static constexpr UINT kCreateId = 1001;

    CSelectDeviceDlg();

    BOOL OnInitDialog() override;
    void LayoutPortrait() override;
    void LayoutLandscape() override;
    void CreatePortrait() override;
    void CreateLandscape() override;

    // Lists one device file (the folder-walk's callback).
    static void AddDeviceFileItem(void* dialog, const CString& folder, const CString& fileName);

  protected:
    BOOL OnCommand(WPARAM wp, LPARAM lp) override;

  private:
    void CreateControls(ScreenOrientation orientation);
    void Layout(ScreenOrientation orientation);
    void FillList();
    void TakeCheckedDevices();
    void OnCreateDevice();
    void OnOK() override;

    CImageList m_images;
    CControlFonts m_fonts;
    CDeviceListCtrl m_list;
    CButton m_create;
    CButton m_ok;
    CButton m_cancel;
};
