/*
 * Fills an icon grid from the face library and turns the selected picture back into a name.
 * OnInitDialog attaches the image list before AddLabels fills it, because each grid item refers to
 * its picture by image index. AddLabels also files each name under its library offset, and OnOK
 * goes from the selected item through that offset to the name kept in m_label.
 */
#include "remote/dialogs/select_label_dlg.h"

#include "remote/dialogs/name_list.h"
#include "remote/views/face_library.h"

namespace {

constexpr int kCell = 32;
constexpr COLORREF kGridBackground = RGB(200, 200, 200);

// Draws the library bitmap centred in a white 32 by 32 cell; false when there is no such bitmap.
bool DrawCell(CBitmap& cell, const CString& name) {
    CBitmap picture;
    LoadFaceBitmap(picture, name);
    BITMAP info{};
    if (!picture.GetSafeHandle() || !picture.GetBitmap(&info))
        return false;
    // The cell is made for the screen: a bitmap compatible with a new memory DC would be
    // monochrome.
    CWindowDC screen(nullptr);
    cell.CreateCompatibleBitmap(&screen, kCell, kCell);
    CDC target, source;
    target.CreateCompatibleDC(&screen);
    source.CreateCompatibleDC(&screen);
    CBitmap* oldTarget = target.SelectObject(&cell);
    CBitmap* oldSource = source.SelectObject(&picture);
    target.FillSolidRect(0, 0, kCell, kCell, RGB(255, 255, 255));
    // Half the spare space goes on each side, so a 20 by 16 picture lands at (6, 8). One 40 pixels
    // wide starts at -4 and loses 4 pixels left and right.
    target.BitBlt((kCell - info.bmWidth) / 2, (kCell - info.bmHeight) / 2, info.bmWidth,
                  info.bmHeight, &source, 0, 0, SRCCOPY);
    source.SelectObject(oldSource);
    target.SelectObject(oldTarget);
    return true;
}

} // namespace

CSelectLabelDlg::CSelectLabelDlg(const CString& label)
    : CBaseDialog(DialogText(L"DLG_12", L"Select label")), m_label(label) {}

// The order matters: CreateControls takes the rectangles by index, 0 for the grid, 1 for OK and 2
// for Cancel.
std::vector<CControlPlace> CSelectLabelDlg::Places() {
    return {
        {&m_list, {0, 26, 240, 241}, {0, 26, 320, 161}},
        {&m_ok, {104, 244, 164, 264}, {184, 164, 244, 184}},
        {&m_cancel, {167, 244, 227, 264}, {247, 164, 307, 184}},
    };
}

void CSelectLabelDlg::CreateControls(ScreenOrientation orientation) {
    auto places = Places();
    constexpr DWORD kChild = WS_CHILD | WS_VISIBLE;
    m_list.Create(kChild | WS_BORDER | LVS_ICON | LVS_SINGLESEL | LVS_AUTOARRANGE,
                  PlaceFor(places[0], orientation), this, kListId);
    m_ok.Create(DialogText(L"DLG_7_CTL_2", L"Ok"), kChild, PlaceFor(places[1], orientation), this,
                IDOK);
    m_cancel.Create(DialogText(L"DLG_7_CTL_3", L"Cancel"), kChild, PlaceFor(places[2], orientation),
                    this, IDCANCEL);
}

void CSelectLabelDlg::CreatePortrait() {
    CreateControls(kPortrait);
}

void CSelectLabelDlg::CreateLandscape() {
    CreateControls(kLandscape);
}

void CSelectLabelDlg::LayoutPortrait() {
    MoveToPlaces(Places(), kPortrait);
    RemoveScrollStyles(this);
}

void CSelectLabelDlg::LayoutLandscape() {
    MoveToPlaces(Places(), kLandscape);
    RemoveScrollStyles(this);
}

BOOL CSelectLabelDlg::OnInitDialog() {
    CBaseDialog::OnInitDialog();
    ApplyLayout();
    m_images.Create(kCell, kCell, ILC_COLOR | ILC_MASK, 0, 1);
    m_list.SetImageList(&m_images, LVSIL_NORMAL);
    m_list.SetBkColor(kGridBackground);
    m_list.SetIconSpacing(50, 50);
    m_list.SetFocus();
    AddLabels();
    MakeControlFontNormal(&m_ok, m_fonts);
    MakeControlFontNormal(&m_cancel, m_fonts);
    return TRUE;
}

void CSelectLabelDlg::AddLabels() {
    for (const CListedName& entry : ReadFaceLibraryList(L"LABELLIST")) {
        // A label needs both its picture and its "_MASK" bitmap; without either it gets no item.
        CBitmap image, mask;
        if (!DrawCell(image, entry.name) || !DrawCell(mask, entry.name + L"_MASK"))
            continue;
        int picture = m_images.Add(&image, &mask);
        LVITEMW item{};
        item.mask = LVIF_TEXT | LVIF_IMAGE | LVIF_PARAM;
        item.iItem = m_list.GetItemCount();
        item.pszText = const_cast<LPWSTR>(L"");
        item.iImage = picture;
        // The item carries the library offset, not its row: with entries at offsets 0, 3 and 5 and
        // no mask for the second, row 1 carries 5 and m_names[3] stays empty.
        item.lParam = static_cast<LPARAM>(entry.offset);
        int index = m_list.InsertItem(&item);
        m_names.SetAtGrow(static_cast<INT_PTR>(entry.offset), entry.name);
        if (entry.name == m_label && index >= 0)
            m_list.SetItemState(index, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    }
}

void CSelectLabelDlg::OnOK() {
    int selected = m_list.GetNextItem(-1, LVNI_SELECTED);
    // With nothing selected, the label given to the constructor stands and the dialog still ends
    // with IDOK.
    if (selected >= 0) {
        auto index = static_cast<INT_PTR>(m_list.GetItemData(selected));
        if (index >= 0 && index < m_names.GetSize() && !m_names[index].IsEmpty())
            m_label = m_names[index];
    }
    EndDialog(IDOK);
}
