// The device list of "Select device": one item per device name, with a check box; a
// tap-and-hold on an item offers "Delete", which removes the files of that name.
#pragma once

#include "platform/classlib/ctrl_wrappers.h"

class CDeviceListCtrl : public CListCtrl {
  public:
    static constexpr UINT kMenuId = 171;
    static constexpr UINT kDeleteCommand = 32799;

    CDeviceListCtrl();

    // Lists a device (the list keeps itself sorted). A name met again (a ".qdv" beside a
    // ".ccf") joins its item, checked when either was: a name opens its ".qdv" first, so that
    // file gives the item its name and image.
    void AddDevice(const CString& name, int image, BOOL checked, BOOL opensFirst);
    void RemoveAllDevices();
    // The device names of the checked items, in list order.
    void GetCheckedNames(CStringArray& names) const;

  protected:
    afx_msg void OnStylusDown(UINT flags, CPoint point);
    afx_msg void OnTapAndHold(NMHDR* header, LRESULT* result);
    BOOL OnCommand(WPARAM wp, LPARAM lp) override;
    DECLARE_MESSAGE_MAP()

  private:
    void DeleteSelectedDevice();
    int FindDevice(const CString& name) const;

    CMenu m_menu;
};
