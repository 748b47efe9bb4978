// The file browser's places in portrait and landscape, and its drawn up button.
#include "remote/dialogs/file_browser_state.h"

#include <algorithm>

namespace {

enum class HeightOrientation { none, portrait, landscape };

struct BrowserPlace {
    int id;
    RECT portrait;  // x, y, width, height
    RECT landscape; // x, y, width, height
};

constexpr BrowserPlace kPlaces[] = {
    {kBrowserNameEdit, {39, 4, 140, 18}, {39, 4, 215, 18}},
    {kBrowserTypeCombo, {39, 28, 140, 18}, {39, 28, 215, 18}},
    {kBrowserFolderCombo, {39, 54, 168, 18}, {39, 54, 245, 18}},
    {IDOK, {182, 4, 53, 18}, {262, 4, 53, 18}},
    {IDCANCEL, {182, 28, 53, 20}, {262, 28, 53, 20}},
    {kBrowserUpButton, {210, 54, 25, 20}, {290, 54, 25, 20}},
    {kBrowserFileList, {0, 80, 240, 190}, {0, 80, 320, 109}},
};
// Starts at the folder box's corner {39, 54} and is as wide, so the open tree covers the box.
constexpr BrowserPlace kTreePlace{kBrowserFolderTree, {39, 54, 168, 214}, {39, 54, 245, 134}};

// The up button's folder-with-arrow picture: 0 background, 1 black, 2 white, 3 yellow.
constexpr const char* kUpIcon[] = {
    "..11111........", ".1323231.......", "11111111111111.", "123232323232321", "132321232323231",
    "123211123232321", "132111112323231", "123231323232321", "132321232323231", "123231111112321",
    "132323232323231", "123232323232321", "111111111111111",
};
// Indexed by the picture's digit, so '3' picks yellow; entry 0 only fills the gap, because '.'
// takes the colour found on the button.
constexpr COLORREF kUpIconColours[] = {0, RGB(0, 0, 0), RGB(255, 255, 255), RGB(255, 255, 0)};

// Goes by the screen's height in pixels: 320 is portrait, 240 landscape. Others give none, and
// then ApplyHeightLayout moves nothing.
HeightOrientation GetHeightOrientation() {
    HDC screen = GetDC(nullptr);
    int height = GetDeviceCaps(screen, VERTRES);
    ReleaseDC(nullptr, screen);
    if (height == 240)
        return HeightOrientation::landscape;
    if (height == 320)
        return HeightOrientation::portrait;
    return HeightOrientation::none;
}

// A place is cut to the dialog's client area: the file list's own place reaches a few pixels
// past it, which hid its bottom edge and its scroll arrow.
void Place(HWND dialog, HWND control, const RECT& r) {
    RECT client{};
    GetClientRect(dialog, &client);
    // Here r.right and r.bottom are a width and a height. The list's portrait place starts at 80
    // and is 190 high; in a client area 260 high it is cut to 180. A place that starts beyond the
    // edge gets 0, not a negative size.
    LONG width = std::max<LONG>(0, std::min<LONG>(r.right, client.right - r.left));
    LONG height = std::max<LONG>(0, std::min<LONG>(r.bottom, client.bottom - r.top));
    MoveWindow(control, r.left, r.top, width, height, TRUE);
}

} // namespace

void CFileBrowser::ApplyHeightLayout() {
    HeightOrientation orientation = GetHeightOrientation();
    if (orientation == HeightOrientation::none)
        return;
    bool portrait = orientation == HeightOrientation::portrait;
    for (const auto& place : kPlaces)
        Place(m_dialog, Item(place.id), portrait ? place.portrait : place.landscape);
    // Only an open tree has to follow the turned screen.
    if (IsWindowVisible(Item(kBrowserFolderTree)))
        PlaceTree();
    LONG style = GetWindowLongW(m_dialog, GWL_STYLE);
    SetWindowLongW(m_dialog, GWL_STYLE, style & ~(WS_VSCROLL | WS_HSCROLL));
}

void CFileBrowser::PlaceTree() {
    // Unlike ApplyHeightLayout, this takes an unknown screen height as portrait.
    bool landscape = GetHeightOrientation() == HeightOrientation::landscape;
    Place(m_dialog, Item(kBrowserFolderTree),
          landscape ? kTreePlace.landscape : kTreePlace.portrait);
}

// Draws at fixed pixels for the 25 by 20 button of the tables. The background colour must be read
// before Rectangle fills that pixel. Pressed, the picture shifts from 4 to 5; its 15 columns and
// 13 rows then end at 19 and 17, still inside the frame.
void CFileBrowser::DrawUpButton(const DRAWITEMSTRUCT& draw) const {
    HDC dc = draw.hDC;
    COLORREF background = GetPixel(dc, 1, 1);
    Rectangle(dc, 0, 0, 25, 20);
    int offset = (draw.itemState & ODS_SELECTED) ? 5 : 4;
    for (int row = 0; row < static_cast<int>(std::size(kUpIcon)); ++row) {
        for (int column = 0; kUpIcon[row][column]; ++column) {
            char pixel = kUpIcon[row][column];
            COLORREF colour = pixel == '.' ? background : kUpIconColours[pixel - '0'];
            SetPixel(dc, offset + column, offset + row, colour);
        }
    }
}
