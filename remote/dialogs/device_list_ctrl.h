// The device list of "Select device": one item per device file, with a check box; a
// tap-and-hold on an item offers "Delete", which removes that item's file.
#pragma once

#include "platform/classlib/ctrl_wrappers.h"

class CDeviceListCtrl : public CListCtrl {
  public:
    static constexpr UINT kMenuId = 171;
    static constexpr UINT kDeleteCommand = 32799;

    CDeviceListCtrl();

    // Appends an item for a device file (the list keeps itself sorted).
    void AddDeviceFile(const CString& fileName, int image, BOOL checked);
    void RemoveAllDevices();
    // The device names of the checked items, in list order.
    void GetCheckedNames(CStringArray& names) const;

  protected:
    afx_msg void OnStylusDown(UINT flags, CPoint point);
    afx_msg void OnTapAndHold(NMHDR* header, LRESULT* result);
    BOOL OnCommand(WPARAM wp, LPARAM lp) override;
    DECLARE_MESSAGE_MAP()

  private:
    void DeleteSelectedFile();

    CMenu m_menu;
    // The file of each item, by the index kept in the item's data.
    CStringArray m_fileNames;
};
