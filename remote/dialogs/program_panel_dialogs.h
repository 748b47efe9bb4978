// The panel's design-mode dialogs as the program runs them: "Select button" for "Add button..."
// and "Button properties" for "Properties".
#pragma once

#include "remote/views/panel_dialogs.h"

class CProgramPanelDialogs : public CPanelDialogs {
  public:
    std::unique_ptr<CButtonModel> SelectButton(CPoint corner) override;
    void EditButton(CButtonModel* button) override;
};

// The one instance the program hands to the panel.
CProgramPanelDialogs& ProgramPanelDialogs();
