/*
 * Edits the look of the current device through a page and a small colour window inside it. The two
 * store differently: the colour window writes to the device entry as soon as a colour is accepted,
 * while the page holds its picture, transparency and rotation in the controls until OnOK. Both
 * reach the entry through SettingsEntry, and the rotation goes to the application instead. Places
 * supplies the rectangles for creating and moving the page's controls, and Layout also decides
 * whether the separator shows.
 */
#include "remote/dialogs/settings_view_page.h"

#include "platform/shell/color_chooser.h"
#include "remote/app/language_table.h"

namespace {

// kSetColor and kEnablePicture share 1000 but have different parents: the colour button reports to
// CBackgroundColorWnd, the check box to the page.
enum : UINT {
    kSetColor = 1000,
    kEnablePicture = 1000,
    kTransparent = 1001,
    kPictureFile = 1002,
    kBrowse = 1003,
    kRotation = 1004,
};

constexpr int kSetColorWidth = 150;
constexpr int kSetColorHeight = 20;
constexpr UINT kNoId = 0xFFFF;
constexpr wchar_t kPictureFilters[] =
    L"Picture files (*.bmp,*.jpg,*.gif)\0*.bmp;*.jpg;*.gif\0All files (*.*)\0*.*\0";
// The position in this list is the stored rotation value: 2 stands for "180".
constexpr const wchar_t* kRotations[] = {L"0", L"90", L"180", L"270"};

CString Text(LPCTSTR key, LPCTSTR english) {
    return CLanguageTable::GetInstance().Lookup(key, english);
}

} // namespace

BEGIN_MESSAGE_MAP(CBackgroundColorWnd, CWnd)
ON_WM_CREATE()
ON_WM_PAINT()
END_MESSAGE_MAP()

int CBackgroundColorWnd::OnCreate(LPCREATESTRUCT cs) {
    // Returning -1 makes the creation of the window fail.
    if (CWnd::OnCreate(cs) == -1)
        return -1;
    RECT client{};
    GetClientRect(&client);
    // Centres the button: a client area of 220 by 46 puts it at (35, 13). This is worked out once,
    // which is enough because the window measures 222 by 48 in both orientations.
    const int left = (client.right - kSetColorWidth) / 2;
    const int top = (client.bottom - kSetColorHeight) / 2;
    m_setColor.Create(Text(L"DLG_9_CTL_1", L"Set background color"), WS_CHILD | WS_VISIBLE,
                      CRect(left, top, left + kSetColorWidth, top + kSetColorHeight), this,
                      kSetColor);
    MakeControlFontNormal(&m_setColor, m_fonts);
    return 0;
}

// The window class is registered without a background brush, so the whole client area is filled
// here. The colour is read from the entry at each paint, and an Invalidate is therefore enough to
// show a new one.
void CBackgroundColorWnd::OnPaint() {
    CPaintDC dc(this);
    RECT client{};
    GetClientRect(&client);
    CBrush brush(SettingsEntry().m_backgroundColor);
    dc.FillRect(&client, &brush);
}

BOOL CBackgroundColorWnd::OnCommand(WPARAM wp, LPARAM lp) {
    if (LOWORD(wp) == kSetColor) {
        CDeviceEntry& entry = SettingsEntry();
        // The current colour takes the first custom slot and the other 15 start black. The array
        // is local, so custom colours mixed in the chooser are gone when this handler returns.
        COLORREF custom[16] = {entry.m_backgroundColor};
        CHOOSECOLOR request{};
        request.lStructSize = kHandheldChooseColorSize;
        request.rgbResult = entry.m_backgroundColor;
        request.lpCustColors = custom;
        // Makes the chooser open on the colour in rgbResult.
        request.Flags = CC_RGBINIT;
        if (ChooseColor(&request)) {
            // Stored at once: the sheet's Cancel does not take the colour back.
            entry.m_backgroundColor = request.rgbResult;
            Invalidate(TRUE);
        }
    }
    return CWnd::OnCommand(wp, lp);
}

CBackgroundPage::CBackgroundPage() : CBasePropertyPage(kViewPageCaption) {}

// Create takes these rows by index, 0 to 8, so their order must match it. The last rectangle is
// 100 high because a combo box's height includes its dropped list. In landscape the rotation row
// moves up to 143, where the separator at 159 would run through it.
std::array<SettingsPlace, 9> CBackgroundPage::Places() {
    return {{
        {&m_colorWnd, {9, 30, 231, 78}, {9, 30, 231, 78}},
        {&m_enablePicture, {9, 98, 209, 118}, {9, 78, 209, 98}},
        {&m_transparent, {30, 117, 230, 137}, {30, 97, 230, 117}},
        {&m_fileLabel, {9, 139, 29, 159}, {9, 119, 29, 139}},
        {&m_pictureFile, {30, 139, 210, 159}, {30, 119, 210, 139}},
        {&m_browse, {214, 139, 232, 157}, {214, 119, 232, 137}, true},
        {&m_separator, {9, 179, 233, 181}, {9, 159, 233, 161}},
        {&m_rotateLabel, {9, 195, 99, 210}, {9, 143, 99, 158}},
        {&m_rotation, {99, 195, 141, 295}, {99, 143, 141, 243}},
    }};
}

void CBackgroundPage::Create(bool portrait) {
    const auto places = Places();
    const auto at = [&](size_t i) { return SettingsRect(places[i], portrait); };
    m_colorWnd.Create(AfxRegisterWndClass(0), L"", WS_CHILD | WS_VISIBLE | WS_BORDER, at(0), this,
                      kNoId);
    m_enablePicture.Create(Text(L"DLG_9_CTL_2", L"Enable background picture"),
                           WS_CHILD | WS_VISIBLE | BS_AUTOCHECKBOX, at(1), this, kEnablePicture);
    m_transparent.Create(Text(L"DLG_9_CTL_3", L"Transparent buttons"),
                         WS_CHILD | WS_VISIBLE | WS_DISABLED | BS_AUTOCHECKBOX, at(2), this,
                         kTransparent);
    m_fileLabel.Create(Text(L"DLG_9_CTL_4", L"File"), WS_CHILD | WS_VISIBLE | WS_DISABLED, at(3),
                       this);
    m_pictureFile.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | WS_DISABLED | ES_AUTOHSCROLL, at(4),
                         this, kPictureFile);
    m_browse.Create(L"", WS_CHILD | WS_VISIBLE | WS_BORDER | WS_DISABLED | BS_OWNERDRAW, at(5),
                    this, kBrowse);
    // Visible from the start in portrait alone, as Layout keeps it afterwards.
    m_separator.Create(AfxRegisterWndClass(0), L"",
                       WS_CHILD | WS_BORDER | (portrait ? WS_VISIBLE : 0), at(6), this, kNoId);
    m_rotateLabel.Create(Text(L"DLG_9_CTL_9", L"Rotate buttons"), WS_CHILD | WS_VISIBLE, at(7),
                         this);
    // The list has no sort style, so the entries keep the order in which they are added and an
    // index can serve as the rotation value.
    m_rotation.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | CBS_DROPDOWNLIST, at(8), this, kRotation);
}

void CBackgroundPage::CreatePortrait() {
    Create(true);
}

void CBackgroundPage::CreateLandscape() {
    Create(false);
}

void CBackgroundPage::Layout(bool portrait) {
    const auto places = Places();
    PlaceSettingsControls(places, portrait);
    // Moving a window does not change whether it is visible, so this is set at each layout.
    m_separator.ShowWindow(portrait ? SW_SHOW : SW_HIDE);
}

void CBackgroundPage::LayoutPortrait() {
    Layout(true);
}

void CBackgroundPage::LayoutLandscape() {
    Layout(false);
}

void CBackgroundPage::EnablePictureControls(BOOL enable) {
    EnableControls({&m_transparent, &m_fileLabel, &m_pictureFile, &m_browse}, enable);
}

BOOL CBackgroundPage::OnInitDialog() {
    CBasePropertyPage::OnInitDialog();
    ApplyLayout();
    const CDeviceEntry& entry = SettingsEntry();
    m_enablePicture.SetCheck(entry.m_pictureOn ? BST_CHECKED : BST_UNCHECKED);
    m_transparent.SetCheck(entry.m_transparentButtons ? BST_CHECKED : BST_UNCHECKED);
    m_pictureFile.SetWindowText(entry.m_picturePath);
    LoadBrowseBitmap(m_browse);
    // The transparency box, file label, path box and browse button are created disabled and now
    // follow the stored switch.
    EnablePictureControls(entry.m_pictureOn);
    for (const wchar_t* rotation : kRotations)
        m_rotation.AddString(rotation);
    const DWORD rotation = GetQuilApp()->GetButtonRotation();
    // A stored value of 4 or more selects nothing; OnOK then finds no selection and leaves that
    // value alone.
    if (rotation < std::size(kRotations))
        m_rotation.SetCurSel(static_cast<int>(rotation));
    // The hint belongs to the sheet: the page is a window inside it.
    GetQuilApp()->ShowHint(L"15", GetTopLevelParent());
    return TRUE;
}

BOOL CBackgroundPage::OnCommand(WPARAM wp, LPARAM lp) {
    switch (LOWORD(wp)) {
    case kEnablePicture:
        // The number 1000 is also used by the colour button, so the sender's window handle is
        // compared as well before the picture controls are switched.
        if (reinterpret_cast<HWND>(lp) == m_enablePicture.GetSafeHwnd())
            EnablePictureControls(m_enablePicture.GetCheck() == BST_CHECKED);
        break;
    case kBrowse: {
        CString current;
        m_pictureFile.GetWindowText(current);
        CString chosen;
        // The path goes to the box alone; the entry keeps the old one until OK.
        if (BrowseFromSettings(this, current, L"\\Quodrem back", kPictureFilters, chosen))
            m_pictureFile.SetWindowText(chosen);
        break;
    }
    default:
        break;
    }
    return CBasePropertyPage::OnCommand(wp, lp);
}

void CBackgroundPage::OnOK() {
    CString path;
    m_pictureFile.GetWindowText(path);
    // An empty path turns the picture off before the switch is read below, so m_pictureOn is not
    // stored as true without a file name.
    if (path.IsEmpty())
        m_enablePicture.SetCheck(BST_UNCHECKED);
    CDeviceEntry& entry = SettingsEntry();
    entry.m_picturePath = path;
    entry.m_pictureOn = m_enablePicture.GetCheck() == BST_CHECKED;
    // Stored from the mark even while the box is disabled, so the choice is kept when the picture
    // is switched off.
    entry.m_transparentButtons = m_transparent.GetCheck() == BST_CHECKED;
    const int selection = m_rotation.GetCurSel();
    // With no selection GetCurSel gives -1, and the application's rotation stays as it is.
    if (selection >= 0 && selection < static_cast<int>(std::size(kRotations)))
        GetQuilApp()->SetButtonRotation(static_cast<DWORD>(selection));
    CBasePropertyPage::OnOK();
}
