/*
 * Draws a grid of coloured cells in a child window and turns a tap into a selection. The
 * ColorCells pointer given at creation is kept in the window's user data, and painting, hit
 * testing and selection all work on that shared record, so a change made by the owner shows only
 * once the window is invalidated. Drawing and hit testing divide the client area by the same
 * integer cell size, which keeps them in step. A tap stores the new index before the parent is
 * notified, so the parent can read it straight from the record.
 */
#include "platform/shell/color_cells.h"

#include <mutex>

#include "platform/gdi/gdi.h"
#include "platform/user/user.h"

namespace handheld::shell {
namespace {

constexpr const wchar_t* kClassName = L"ShellColorCells";

ColorCells* cells_of(HWND hwnd) {
    return reinterpret_cast<ColorCells*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
}

void fill(HDC dc, const RECT& r, COLORREF color) {
    HBRUSH brush = CreateSolidBrush(color);
    FillRect(dc, &r, brush);
    DeleteObject(brush);
}

// Takes the rectangle by value because it shrinks it by one pixel a pass; a width of 2 gives two
// nested one-pixel outlines.
void frame(HDC dc, RECT r, COLORREF color, int width) {
    HBRUSH brush = CreateSolidBrush(color);
    for (int k = 0; k < width; ++k) {
        FrameRect(dc, &r, brush);
        InflateRect(&r, -1, -1);
    }
    DeleteObject(brush);
}

void paint(HWND hwnd) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    RECT client;
    GetClientRect(hwnd, &client);
    fill(dc, client, GetSysColor(COLOR_WINDOW));
    if (ColorCells* cells = cells_of(hwnd)) {
        for (int i = 0; i < cells->columns * cells->rows; ++i) {
            RECT r = cell_rect(hwnd, i);
            // A grid may have more cells than colours; the extra ones are painted black.
            COLORREF c = i < static_cast<int>(cells->colors.size()) ? cells->colors[i] : 0;
            fill(dc, r, c);
            frame(dc, r, RGB(128, 128, 128), 1);
            if (i == cells->selected && cells->selectable) {
                RECT outer = r;
                // The outer black ring uses 2 of the 3 pixels of gap around the cell, so it never
                // touches a neighbour. With the white ring inside, the mark shows on both dark and
                // light colours.
                InflateRect(&outer, 2, 2);
                frame(dc, outer, RGB(0, 0, 0), 2);
                InflateRect(&r, -1, -1);
                frame(dc, r, RGB(255, 255, 255), 1);
            }
        }
    }
    EndPaint(hwnd, &ps);
}

LRESULT CALLBACK cells_proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
    case WM_CREATE: {
        auto* cs = reinterpret_cast<CREATESTRUCTW*>(lp);
        // Until this runs the user data is null, which is why users of cells_of test the pointer.
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(cs->lpCreateParams));
        return 0;
    }
    case WM_PAINT:
        paint(hwnd);
        return 0;
    case WM_ERASEBKGND:
        // Claims the background is erased, since paint fills the whole client area itself; this
        // avoids a flash.
        return 1;
    case WM_LBUTTONDOWN: {
        ColorCells* cells = cells_of(hwnd);
        int index = cell_at(hwnd, POINT{GET_X_LPARAM(lp), GET_Y_LPARAM(lp)});
        if (!cells || !cells->selectable || index < 0)
            return 0;
        cells->selected = index;
        InvalidateRect(hwnd, nullptr, FALSE);
        // Sent, not posted: the parent has finished reacting before the tap handler returns.
        SendMessageW(GetParent(hwnd), WM_COMMAND,
                     MAKEWPARAM(static_cast<WORD>(GetDlgCtrlID(hwnd)), kCellsChosen),
                     reinterpret_cast<LPARAM>(hwnd));
        return 0;
    }
    default:
        return DefWindowProcW(hwnd, msg, wp, lp);
    }
}

void register_class() {
    static std::once_flag once;
    std::call_once(once, [] {
        WNDCLASSW wc{};
        wc.lpfnWndProc = cells_proc;
        wc.lpszClassName = kClassName;
        RegisterClassW(&wc);
    });
}

} // namespace

HWND create_color_cells(HWND parent, int id, ColorCells* cells) {
    register_class();
    return CreateWindowExW(0, kClassName, L"", WS_CHILD | WS_VISIBLE, 0, 0, 0, 0, parent,
                           reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr, cells);
}

RECT cell_rect(HWND hwnd, int index) {
    ColorCells* cells = cells_of(hwnd);
    RECT client;
    GetClientRect(hwnd, &client);
    if (!cells || cells->columns <= 0 || cells->rows <= 0)
        return RECT{0, 0, 0, 0};
    // Example: a 224 by 108 client with 8 columns and 6 rows has cells of 28 by 18. Index 10 is
    // column 2, row 1, so x is 56, y is 18, and the 3 pixel gap leaves {59, 21, 81, 33}.
    int w = client.right / cells->columns, h = client.bottom / cells->rows;
    int x = (index % cells->columns) * w, y = (index / cells->columns) * h;
    int gap = cells->columns * cells->rows > 1 ? 3 : 0;
    return RECT{x + gap, y + gap, x + w - gap, y + h - gap};
}

int cell_at(HWND hwnd, POINT p) {
    ColorCells* cells = cells_of(hwnd);
    RECT client;
    GetClientRect(hwnd, &client);
    if (!cells || p.x < 0 || p.y < 0 || p.x >= client.right || p.y >= client.bottom)
        return -1;
    int w = client.right / cells->columns, h = client.bottom / cells->rows;
    // A client smaller than the grid rounds the cell size down to 0, which would divide by zero
    // below.
    if (w <= 0 || h <= 0)
        return -1;
    int column = p.x / w, row = p.y / h;
    // The division can leave a strip at the edge: 230 pixels over 8 columns gives 28 each, so x =
    // 225 yields column 8, which does not exist.
    if (column >= cells->columns || row >= cells->rows)
        return -1;
    return row * cells->columns + column;
}

} // namespace handheld::shell
