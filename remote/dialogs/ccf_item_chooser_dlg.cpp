#include "remote/dialogs/ccf_item_chooser_dlg.h"

#include "ccf/pandel.h"

namespace {

// The list being filled, for the panel library's callback; set only while FillList runs.
CListBox* g_listBeingFilled = nullptr;

void AddCcfNameToList(LPCWSTR name) {
    if (g_listBeingFilled)
        g_listBeingFilled->AddString(name);
}

} // namespace

void CCcfItemChooserDlg::FillList(CListBox& list) {
    g_listBeingFilled = &list;
    CCFMakeDeviceAndMacroNameList(&AddCcfNameToList);
    list.SelectString(-1, m_currentName);
    g_listBeingFilled = nullptr;
}

void CCcfItemChooserDlg::OnChoose(const CString& text) {
    CCFShowDeviceOrMacro(text);
}
