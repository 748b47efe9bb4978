/*
 * Runs the panel's two dialogs modally and gives the panel results that outlast them.
 */
#include "remote/dialogs/program_panel_dialogs.h"

#include "remote/dialogs/button_properties_dlg.h"
#include "remote/dialogs/select_button_dlg.h"

std::unique_ptr<CButtonModel> CProgramPanelDialogs::SelectButton(CPoint corner) {
    CSelectButtonDlg dialog(corner);
    dialog.InitTemplate(nullptr);
    dialog.DoModal();
    CButtonModel* chosen = dialog.GetResult();
    // The chosen button is the one selected in the dialog's own palette, so it is copied before
    // the dialog is destroyed.
    return chosen ? std::make_unique<CButtonModel>(*chosen) : nullptr;
}

void CProgramPanelDialogs::EditButton(CButtonModel* button) {
    CButtonPropertiesDlg dialog(button);
    dialog.InitTemplate(nullptr);
    dialog.DoModal();
}

CProgramPanelDialogs& ProgramPanelDialogs() {
    // Created on the first call and shared by all later ones.
    static CProgramPanelDialogs dialogs;
    return dialogs;
}
