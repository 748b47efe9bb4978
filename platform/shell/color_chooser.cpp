/*
 * Lets the user pick a colour in a modal dialog, working on a private copy of the caller's data
 * until OK. ChooseColor checks the record, offers the question to the test responders and
 * otherwise fills a Chooser on its stack and runs the dialog over it. Tapped cells and typed
 * values both end in Chooser::current, from which the preview is refreshed; a tapped cell also
 * refills the edits. The three cell windows point into the Chooser, so it must stay in place until
 * the dialog has closed.
 */
#include "platform/shell/color_chooser.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <cwchar>
#include <string>
#include <vector>

#include "platform/controls/button.h"
#include "platform/controls/edit.h"
#include "platform/controls/static_control.h"
#include "platform/gdi/gdi.h"
#include "platform/kernel/last_error.h"
#include "platform/shell/color_cells.h"
#include "platform/shell/dialog_init.h"
#include "platform/shell/full_screen.h"
#include "platform/shell/shell_state.h"
#include "platform/testing/responders.h"
#include "platform/user/dialogs/dialogs.h"
#include "platform/user/user.h"

namespace handheld::shell {
namespace {

// Kept per thread and cleared at the start of each ChooseColor call, so after a cancel it reads 0
// and not an earlier failure.
thread_local DWORD last_error_code = 0;

constexpr int kCustomCount = 16;
constexpr int kColumns = 8;
constexpr int kBasicRows = 6;
constexpr int kCustomRows = 2;
constexpr int kBasicLabel = 710;
constexpr int kCustomLabel = 711;
constexpr int kRedLabel = 712;
constexpr int kGreenLabel = 713;
constexpr int kBlueLabel = 714;

// Five rows of hues from light to dark, then a row of greys.
COLORREF make_basic(int index) {
    // The index must be 0 to 47, which basic_color ensures; the arrays below are not checked
    // again. The grey row returns early, so kLightness needs only five entries.
    int row = index / kColumns, column = index % kColumns;
    if (row == kBasicRows - 1) {
        static constexpr std::array<int, 8> kGreys = {255, 224, 192, 160, 128, 96, 48, 0};
        int g = kGreys[column];
        return RGB(g, g, g);
    }
    static constexpr std::array<double, 8> kHues = {0, 30, 60, 120, 180, 215, 270, 320};
    static constexpr std::array<double, 5> kLightness = {0.85, 0.70, 0.50, 0.35, 0.20};
    // Converts hue, saturation and lightness to RGB; h counts sixths of the colour circle.
    // Example: index 17 is row 2, column 1, so hue 30 gives h = 0.5 and l = 0.5. Then c = 1, x =
    // 0.5 and m = 0, and sector 0 gives RGB(255, 128, 0).
    double h = kHues[column] / 60.0, l = kLightness[row], s = 1.0;
    double c = (1 - std::fabs(2 * l - 1)) * s;
    double x = c * (1 - std::fabs(std::fmod(h, 2.0) - 1));
    double r = 0, g = 0, b = 0;
    switch (static_cast<int>(h)) {
    case 0:
        r = c, g = x;
        break;
    case 1:
        r = x, g = c;
        break;
    case 2:
        g = c, b = x;
        break;
    case 3:
        g = x, b = c;
        break;
    case 4:
        r = x, b = c;
        break;
    default:
        r = c, b = x;
        break;
    }
    // Shifts all three channels equally so that the middle of the largest and smallest equals the
    // lightness.
    double m = l - c / 2;
    auto to_byte = [m](double v) { return static_cast<int>(std::lround((v + m) * 255)); };
    return RGB(to_byte(r), to_byte(g), to_byte(b));
}

// The state of one run of the dialog. The cell windows and the dialog hold raw pointers to it and
// its members, so it must not be moved or copied elsewhere while they exist.
struct Chooser {
    CHOOSECOLOR* request = nullptr;
    COLORREF current = 0;
    ColorCells basic;
    ColorCells custom;
    ColorCells preview;
    // True while the code itself writes the edits, so that their change notifications are not
    // taken for typing.
    bool filling_edits = false;
    // The slot that Add Custom overwrites next, kept within 0 to 15.
    int next_custom = 0;
};

// Null until on_init has stored the pointer; chooser_proc leaves messages that arrive earlier to
// the default handling.
Chooser* chooser_of(HWND dialog) {
    return reinterpret_cast<Chooser*>(GetWindowLongPtrW(dialog, DWLP_USER));
}

// Controls start with no size or position; lay_out finds them by id and gives them both.
HWND make_control(HWND dialog, const wchar_t* cls, const wchar_t* text, DWORD style, int id) {
    return CreateWindowExW(0, cls, text, WS_CHILD | WS_VISIBLE | style, 0, 0, 0, 0, dialog,
                           reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr, nullptr);
}

void place(HWND dialog, int id, int x, int y, int w, int h) {
    MoveWindow(GetDlgItem(dialog, id), x, y, w, h, TRUE);
}

// Portrait: everything in one column; landscape: the cells left, the values and buttons right.
void lay_out(HWND dialog) {
    RECT client;
    GetClientRect(dialog, &client);
    bool landscape = client.right > client.bottom;
    // Sizes are in pixels. Portrait cells make a grid 28 * 8 = 224 wide; landscape ones are
    // smaller, 22 * 8 = 176, to leave room for the values at the right.
    int cell_w = landscape ? 22 : 28, cell_h = landscape ? 16 : 18;
    int grid_w = cell_w * kColumns;
    place(dialog, kBasicLabel, 4, 2, grid_w, 14);
    place(dialog, kColorBasicCells, 4, 18, grid_w, cell_h * kBasicRows);
    int y = 18 + cell_h * kBasicRows + 2;
    place(dialog, kCustomLabel, 4, y, grid_w, 14);
    place(dialog, kColorCustomCells, 4, y + 16, grid_w, cell_h * kCustomRows);
    int x = landscape ? grid_w + 12 : 8;
    int top = landscape ? 18 : y + 16 + cell_h * kCustomRows + 6;
    // Beside the cells in landscape the preview gives up the room the values need to stay on
    // the screen.
    constexpr int kEditWidth = 34, kGap = 6;
    const int label_w = landscape ? 42 : 46;
    // Works back from the right edge. With a client 320 wide, x is 188 and the preview gets 320 -
    // 4 - 188 - 6 - 42 - 34 = 46, so the edits end at 316, 4 pixels short of the edge.
    int preview_w = landscape ? client.right - 4 - x - kGap - label_w - kEditWidth : 56;
    place(dialog, kColorPreview, x, top, preview_w, 62);
    int values_x = x + preview_w + kGap;
    const int labels[] = {kRedLabel, kGreenLabel, kBlueLabel};
    const int edits[] = {kColorRed, kColorGreen, kColorBlue};
    for (int k = 0; k < 3; ++k) {
        place(dialog, labels[k], values_x, top + k * 21 + 2, label_w, 16);
        place(dialog, edits[k], values_x + label_w, top + k * 21, kEditWidth, 19);
    }
    int buttons_y = top + 68;
    if (landscape) {
        place(dialog, kColorAddCustom, x, buttons_y, 120, 20);
        place(dialog, IDOK, x, buttons_y + 26, 57, 20);
        place(dialog, IDCANCEL, x + 63, buttons_y + 26, 57, 20);
    } else {
        // In portrait the buttons take the width left beside the edits: in a client 240 wide they
        // start at 154 and are 82 wide.
        int right = values_x + label_w + kEditWidth + 4;
        int width = client.right - right - 4;
        place(dialog, kColorAddCustom, right, top, width, 20);
        place(dialog, IDOK, right, top + 42, width, 20);
        place(dialog, IDCANCEL, right, top + 64, width, 20);
    }
}

void show_values(HWND dialog, Chooser& c) {
    // Setting an edit raises EN_CHANGE at once. Without the flag, writing red would rebuild
    // current from the new red and the old green and blue, and the next two lines would then show
    // those old values.
    c.filling_edits = true;
    SetDlgItemInt(dialog, kColorRed, GetRValue(c.current), FALSE);
    SetDlgItemInt(dialog, kColorGreen, GetGValue(c.current), FALSE);
    SetDlgItemInt(dialog, kColorBlue, GetBValue(c.current), FALSE);
    c.filling_edits = false;
}

// The preview is a grid of one cell, so its list is kept at exactly one colour and the window is
// told to repaint.
void show_current(HWND dialog, Chooser& c) {
    c.preview.colors.assign(1, c.current);
    InvalidateRect(GetDlgItem(dialog, kColorPreview), nullptr, FALSE);
}

int read_value(HWND dialog, int id) {
    BOOL ok = FALSE;
    UINT v = GetDlgItemInt(dialog, id, &ok, FALSE);
    // An empty edit counts as 0, so clearing a field while typing is harmless. Three digits allow
    // up to 999, and anything above 255 is held to 255: typing 300 gives 255.
    return ok ? static_cast<int>(std::min<UINT>(v, 255)) : 0;
}

// Marks the first cell with exactly this colour, or none; among equal custom colours the lowest
// slot wins.
void select_matching(ColorCells& cells, COLORREF color) {
    auto it = std::find(cells.colors.begin(), cells.colors.end(), color);
    cells.selected = it == cells.colors.end() ? -1 : static_cast<int>(it - cells.colors.begin());
}

void on_init(HWND dialog, Chooser& c) {
    // Stored first, because the steps below can send messages to the dialog and chooser_proc needs
    // the pointer to handle them.
    SetWindowLongPtrW(dialog, DWLP_USER, reinterpret_cast<LONG_PTR>(&c));
    SHINITDLGINFO init{SHIDIM_FLAGS, dialog, SHIDIF_SIZEDLGFULLSCREEN | SHIDIF_SIPDOWN};
    SHInitDialog(&init);
    SHSetNavBarText(dialog, L"Color");
    make_control(dialog, L"STATIC", L"Basic colors:", SS_LEFT, kBasicLabel);
    make_control(dialog, L"STATIC", L"Custom colors:", SS_LEFT, kCustomLabel);
    create_color_cells(dialog, kColorBasicCells, &c.basic);
    create_color_cells(dialog, kColorCustomCells, &c.custom);
    create_color_cells(dialog, kColorPreview, &c.preview);
    make_control(dialog, L"STATIC", L"Red:", SS_LEFT, kRedLabel);
    make_control(dialog, L"STATIC", L"Green:", SS_LEFT, kGreenLabel);
    make_control(dialog, L"STATIC", L"Blue:", SS_LEFT, kBlueLabel);
    for (int id : {kColorRed, kColorGreen, kColorBlue}) {
        HWND edit = make_control(dialog, L"EDIT", L"", WS_BORDER | WS_TABSTOP | ES_NUMBER, id);
        SendMessageW(edit, EM_LIMITTEXT, 3, 0);
    }
    make_control(dialog, L"BUTTON", L"Add Custom", BS_PUSHBUTTON | WS_TABSTOP, kColorAddCustom);
    make_control(dialog, L"BUTTON", L"OK", BS_DEFPUSHBUTTON | WS_TABSTOP, IDOK);
    make_control(dialog, L"BUTTON", L"Cancel", BS_PUSHBUTTON | WS_TABSTOP, IDCANCEL);
    select_matching(c.basic, c.current);
    // The custom cells are searched only when no basic cell matches, so at most one cell starts
    // out marked. Black, the default, is found at basic index 47.
    if (c.basic.selected < 0)
        select_matching(c.custom, c.current);
    // Sizing in SHInitDialog came before the controls existed, so they have to be placed here
    // explicitly.
    lay_out(dialog);
    show_values(dialog, c);
    show_current(dialog, c);
}

void on_command(HWND dialog, Chooser& c, int id, WORD code) {
    switch (id) {
    case kColorBasicCells:
    case kColorCustomCells: {
        ColorCells& chosen = id == kColorBasicCells ? c.basic : c.custom;
        ColorCells& other = id == kColorBasicCells ? c.custom : c.basic;
        if (code != kCellsChosen || chosen.selected < 0)
            return;
        // The tapped grid has already marked its own cell; clearing the other leaves a single mark
        // across both.
        other.selected = -1;
        InvalidateRect(
            GetDlgItem(dialog, id == kColorBasicCells ? kColorCustomCells : kColorBasicCells),
            nullptr, FALSE);
        c.current = chosen.colors[static_cast<size_t>(chosen.selected)];
        // Tapping a custom cell also aims Add Custom at it, so that slot can be replaced on
        // purpose.
        if (id == kColorCustomCells)
            c.next_custom = chosen.selected;
        show_values(dialog, c);
        show_current(dialog, c);
        return;
    }
    case kColorRed:
    case kColorGreen:
    case kColorBlue:
        // Any edit changing rebuilds the colour from all three. The edits are not rewritten, which
        // would disturb the user's typing.
        if (code == EN_CHANGE && !c.filling_edits) {
            c.current = RGB(read_value(dialog, kColorRed), read_value(dialog, kColorGreen),
                            read_value(dialog, kColorBlue));
            show_current(dialog, c);
        }
        return;
    case kColorAddCustom:
        c.custom.colors[static_cast<size_t>(c.next_custom)] = c.current;
        c.custom.selected = c.next_custom;
        // Repeated adds fill the slots in turn and go from 15 back to 0, overwriting the oldest
        // position in the row.
        c.next_custom = (c.next_custom + 1) % kCustomCount;
        InvalidateRect(GetDlgItem(dialog, kColorCustomCells), nullptr, FALSE);
        return;
    case IDOK:
        // The dialog writes to the caller's record only here, so Cancel also discards colours put
        // in the custom cells.
        c.request->rgbResult = c.current;
        std::copy(c.custom.colors.begin(), c.custom.colors.end(), c.request->lpCustColors);
        EndDialog(dialog, IDOK);
        return;
    case IDCANCEL:
        EndDialog(dialog, IDCANCEL);
        return;
    default:
        return;
    }
}

INT_PTR CALLBACK chooser_proc(HWND dialog, UINT msg, WPARAM wp, LPARAM lp) {
    if (msg == WM_INITDIALOG) {
        // lp is the last argument of DialogBoxIndirectParamW, the Chooser made by ChooseColor.
        on_init(dialog, *reinterpret_cast<Chooser*>(lp));
        return TRUE;
    }
    Chooser* c = chooser_of(dialog);
    if (!c)
        return FALSE;
    switch (msg) {
    case WM_COMMAND:
        on_command(dialog, *c, LOWORD(wp), HIWORD(wp));
        return TRUE;
    case WM_SETTINGCHANGE:
        // Fits the dialog to the screen again after a reset. Unlike on_init it leaves out
        // SHIDIF_SIPDOWN, so the input panel is not sent down; a changed size comes back as
        // WM_SIZE, which places the controls anew.
        if (wp == SETTINGCHANGE_RESET) {
            SHINITDLGINFO init{SHIDIM_FLAGS, dialog, SHIDIF_SIZEDLGFULLSCREEN};
            SHInitDialog(&init);
        }
        return FALSE;
    case WM_SIZE:
        lay_out(dialog);
        return FALSE;
    default:
        return FALSE;
    }
}

// An empty popup dialog; its controls are made in WM_INITDIALOG.
std::vector<WORD> chooser_template() {
    std::vector<WORD> t(sizeof(DLGTEMPLATE) / sizeof(WORD) + 3, 0);
    DLGTEMPLATE header{};
    // Position and size stay 0 in the header because SHInitDialog sizes the window.
    header.style = WS_POPUP | WS_BORDER | DS_MODALFRAME;
    std::memcpy(t.data(), &header, sizeof(header));
    return t; // no menu, the default class, an empty title
}

// Returns FALSE so that a failing check can record its code and leave in one statement.
BOOL refuse(DWORD code) {
    last_error_code = code;
    return FALSE;
}

} // namespace

COLORREF basic_color(int index) {
    return index >= 0 && index < kBasicColorCount ? make_basic(index) : 0;
}

} // namespace handheld::shell

using namespace handheld::shell;

DWORD CommDlgExtendedError() {
    return last_error_code;
}

BOOL ChooseColor(CHOOSECOLOR* request) {
    last_error_code = 0;
    if (!request ||
        !record_size_ok(request->lStructSize, sizeof(CHOOSECOLOR), kHandheldChooseColorSize))
        return refuse(CDERR_STRUCTSIZE);
    // The custom colours are required even if the user ignores them: 16 are read before the dialog
    // opens and 16 written on OK.
    if (!request->lpCustColors)
        return refuse(CDERR_INITIALIZATION);
    // Drops the top byte so that comparison with the cells works: 0xFF0000FF becomes 0x000000FF,
    // which matches basic red. Without CC_RGBINIT the start is black and rgbResult is not read.
    COLORREF initial = (request->Flags & CC_RGBINIT) ? request->rgbResult & 0x00FFFFFF : 0;

    handheld::responders::Prompt prompt;
    prompt.kind = kColorChooserKind;
    prompt.window = request->hwndOwner;
    prompt.caption = L"Color";
    prompt.text = std::to_wstring(initial);
    prompt.flags = static_cast<UINT>(request->Flags);
    if (std::optional<int> answer = handheld::responders::ask(prompt)) {
        // A cancel is no error, so the code stays 0. On this responder path the custom colours are
        // left untouched.
        if (*answer < 0)
            return FALSE;
        request->rgbResult = static_cast<COLORREF>(*answer) & 0x00FFFFFF;
        return TRUE;
    }

    // A local is enough, since the modal call below returns only after the dialog has ended.
    Chooser chooser;
    chooser.request = request;
    chooser.current = initial;
    chooser.basic = ColorCells{kColumns, kBasicRows, {}, -1, true};
    for (int i = 0; i < kBasicColorCount; ++i)
        chooser.basic.colors.push_back(basic_color(i));
    chooser.custom = ColorCells{kColumns, kCustomRows, {}, -1, true};
    chooser.custom.colors.assign(request->lpCustColors, request->lpCustColors + kCustomCount);
    // Not selectable, so the cell proc ignores taps on the preview and draws no mark.
    chooser.preview = ColorCells{1, 1, {initial}, -1, false};
    std::vector<WORD> dialog_template = chooser_template();
    INT_PTR result = DialogBoxIndirectParamW(
        nullptr, reinterpret_cast<const DLGTEMPLATE*>(dialog_template.data()), request->hwndOwner,
        chooser_proc, reinterpret_cast<LPARAM>(&chooser));
    // -1 means the dialog could not be made, which is reported as an error, unlike IDCANCEL.
    if (result == -1)
        return refuse(CDERR_INITIALIZATION);
    return result == IDOK ? TRUE : FALSE;
}
