/*
 * Shows the names of one kind of tree element in a modal list and returns the chosen name. Run
 * stores the kind before DoModal, because OnInitDialog filters the list by it.
 */
#include "ccf/ccf_item_list_dialog.h"

CItemListDialog::CItemListDialog(const CCFFile* tree, CWnd* parent)
    : CDialog(kTemplateId, parent), tree_(tree) {}

CString CItemListDialog::Run(int kind) {
    kind_ = kind;
    // Cleared first, so that cancelling, or an empty list, returns an empty string and not the
    // previous choice.
    chosen_.Empty();
    DoModal();
    return chosen_;
}

BOOL CItemListDialog::OnInitDialog() {
    CDialog::OnInitDialog();
    SetWindowText(kind_ == CCFListIterator::kMacro ? L"Macro" : L"Device");
    if (!list_.m_hWnd)
        list_.SubclassDlgItem(kListId, this);
    list_.ResetContent();
    if (tree_)
        for (auto it = tree_->NewListIterator(); it->IsValid(); it->Next())
            if (it->Kind() == kind_)
                list_.AddString(it->Current()->Name().ToWide().c_str());
    if (list_.GetCount() <= 0) {
        EndDialog(0);
        return TRUE;
    }
    list_.SetCurSel(0);
    return TRUE;
}

void CItemListDialog::OnOK() {
    const int selected = list_.GetCurSel();
    chosen_.Empty();
    if (selected >= 0)
        list_.GetText(selected, chosen_);
    CDialog::OnOK();
}
