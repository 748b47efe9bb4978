// The remote view's device chooser: the devices of the set, the current one selected; the
// chosen one becomes current and opens.
#pragma once

#include "remote/app/device_entry.h"
#include "remote/dialogs/chooser_dialog.h"

class CDeviceChooserDlg : public CChooserDialog {
  public:
    void FillList(CListBox& list) override;
    void OnChoose(const CString& text) override;

  private:
    class CNameAdder : public CDeviceEntryVisitor {
      public:
        void VisitDevice(const CDeviceEntry& entry) override;
    };

    CNameAdder m_adder;
};
