// The two dialogs the panel's design menu opens live with the other dialogs, which build on this
// folder's window base; the program hands them to the panel through this interface.
#pragma once

#include <memory>

#include "platform/classlib/geometry.h"
#include "remote/model/button_model.h"

class CPanelDialogs {
  public:
    // The select-button dialog, proposing `corner` as the new button's top-left corner: the
    // chosen button, or null when none was chosen.
    virtual std::unique_ptr<CButtonModel> SelectButton(CPoint corner) = 0;
    // The button-properties dialog on a button of the panel.
    virtual void EditButton(CButtonModel* button) = 0;

  protected:
    ~CPanelDialogs() = default;
};

// Null (the start): "Add button..." adds nothing and "Properties" changes nothing.
void SetPanelDialogs(CPanelDialogs* dialogs);
CPanelDialogs* GetPanelDialogs();
