#include "tests/screen_fit.h"

#include <algorithm>
#include <cwchar>
#include <cwctype>
#include <map>
#include <optional>
#include <sstream>

#include "platform/controls/controls.h"
#include "platform/gdi/gdi.h"
#include "platform/kernel/unicode.h"
#include "platform/shell/menu_bar.h"
#include "platform/shell/shell_state.h"
#include "platform/shell/taskbar.h"
#include "platform/user/window_manager.h"

namespace screen_fit {
namespace {

using handheld::user::WindowInfo;

bool IsClass(const WindowInfo& w, const wchar_t* name) {
    if (w.class_name.size() != std::wcslen(name))
        return false;
    for (size_t i = 0; i < w.class_name.size(); ++i) {
        if (std::towlower(w.class_name[i]) != std::towlower(name[i]))
            return false;
    }
    return true;
}

std::string Name(const WindowInfo& w) {
    std::ostringstream out;
    out << handheld::to_utf8(w.class_name) << " \"" << handheld::to_utf8(w.text) << "\" (id "
        << GetDlgCtrlID(w.hwnd) << ")";
    return out.str();
}

// The room a control draws its text in, and how it lays the text out there; nothing when the
// control draws no text of its own.
struct TextRoom {
    RECT rect;
    UINT format;
    bool checkHeight;
};

std::optional<TextRoom> ButtonRoom(DWORD style, RECT client) {
    const DWORD type = style & BS_TYPEMASK;
    const UINT lines = (style & BS_MULTILINE) ? DT_WORDBREAK : DT_SINGLELINE;
    switch (type) {
    case BS_PUSHBUTTON:
    case BS_DEFPUSHBUTTON:
        if (style & (BS_BITMAP | BS_ICON))
            return std::nullopt;
        // The face's edge.
        return TextRoom{
            {client.left + 2, client.top + 1, client.right - 2, client.bottom - 1}, lines, true};
    case BS_CHECKBOX:
    case BS_AUTOCHECKBOX:
    case BS_3STATE:
    case BS_AUTO3STATE:
    case BS_RADIOBUTTON:
    case BS_AUTORADIOBUTTON: {
        // The box and the gap after it.
        const bool radio = type == BS_RADIOBUTTON || type == BS_AUTORADIOBUTTON;
        const int box = (radio ? 12 : 13) + 4;
        return TextRoom{{client.left + box, client.top, client.right, client.bottom}, lines, true};
    }
    case BS_GROUPBOX:
        // The caption sits in the frame's top line, 8 pixels in and with 2 after it.
        return TextRoom{
            {client.left + 8, client.top, client.right - 2, client.bottom}, DT_SINGLELINE, false};
    default:
        return std::nullopt;
    }
}

std::optional<TextRoom> StaticRoom(DWORD style, RECT client) {
    const DWORD type = style & SS_TYPEMASK;
    UINT format = 0;
    if (type == SS_LEFTNOWORDWRAP)
        format = DT_SINGLELINE;
    else if (type == SS_LEFT || type == SS_CENTER || type == SS_RIGHT || type == 0x0B)
        format = DT_WORDBREAK;
    else
        return std::nullopt;
    if (style & SS_NOPREFIX)
        format |= DT_NOPREFIX;
    if ((style & SS_CENTERIMAGE) && type != SS_LEFTNOWORDWRAP)
        format = (format & ~DT_WORDBREAK) | DT_SINGLELINE;
    return TextRoom{client, DT_EXPANDTABS | format, true};
}

void CheckText(const WindowInfo& w, std::vector<std::string>& faults) {
    if (w.text.empty())
        return;
    const auto style = static_cast<DWORD>(GetWindowLongW(w.hwnd, GWL_STYLE));
    RECT client{};
    GetClientRect(w.hwnd, &client);
    std::optional<TextRoom> room;
    if (IsClass(w, WC_BUTTON))
        room = ButtonRoom(style, client);
    else if (IsClass(w, WC_STATIC))
        room = StaticRoom(style, client);
    if (!room)
        return;
    // The font the control draws with: the one it answers to WM_GETFONT.
    auto font = reinterpret_cast<HFONT>(SendMessageW(w.hwnd, WM_GETFONT, 0, 0));
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, font ? font : GetStockObject(SYSTEM_FONT));
    const int width = room->rect.right - room->rect.left;
    const int height = room->rect.bottom - room->rect.top;
    RECT needed{0, 0, width, 0};
    DrawTextW(dc, w.text.c_str(), static_cast<int>(w.text.size()), &needed,
              room->format | DT_CALCRECT);
    SelectObject(dc, old);
    DeleteDC(dc);
    const int neededWidth = needed.right - needed.left;
    const int neededHeight = needed.bottom - needed.top;
    if (neededWidth > width || (room->checkHeight && neededHeight > height)) {
        std::ostringstream out;
        LOGFONTW face{};
        GetObjectW(font ? static_cast<HGDIOBJ>(font) : GetStockObject(SYSTEM_FONT), sizeof face,
                   &face);
        out << Name(w) << ": in " << handheld::to_utf8(face.lfFaceName) << " " << face.lfHeight
            << "/" << face.lfWeight << " its text needs " << neededWidth << " x " << neededHeight
            << " pixels, it has " << width << " x " << height;
        faults.push_back(out.str());
    }
}

bool Inside(POINT p, const RECT& r) {
    return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
}

void CheckTap(const WindowInfo& w, std::vector<std::string>& faults) {
    const POINT middle{(w.rect.left + w.rect.right) / 2, (w.rect.top + w.rect.bottom) / 2};
    const RECT screen{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    std::ostringstream out;
    out << Name(w) << " at (" << middle.x << ", " << middle.y << "): ";
    if (!Inside(middle, screen)) {
        faults.push_back(out.str() + "off the screen");
        return;
    }
    if (handheld::shell::done_button_window() &&
        Inside(middle, handheld::shell::done_button_rect())) {
        faults.push_back(out.str() + "under the top bar's ok");
        return;
    }
    // The bar is drawn over whatever lies there: a control under it cannot be read whole.
    if (handheld::shell::top_bar_shown() && w.rect.top < handheld::shell::kTaskbarHeight) {
        faults.push_back(out.str() + "its top lies under the top bar");
        return;
    }
    HWND hit = WindowFromPoint(middle);
    if (hit == w.hwnd || IsChild(w.hwnd, hit))
        return;
    wchar_t className[64] = {};
    wchar_t text[64] = {};
    if (hit) {
        GetClassNameW(hit, className, 64);
        GetWindowTextW(hit, text, 64);
    }
    out << "a tap reaches " << handheld::to_utf8(className) << " \"" << handheld::to_utf8(text)
        << "\" (id " << (hit ? GetDlgCtrlID(hit) : 0) << ")";
    faults.push_back(out.str());
}

// A group box only frames the controls that lie in it: a tap there is meant for them.
bool IsGroupBox(const WindowInfo& w) {
    const auto style = static_cast<DWORD>(GetWindowLongW(w.hwnd, GWL_STYLE));
    return IsClass(w, WC_BUTTON) && (style & BS_TYPEMASK) == BS_GROUPBOX;
}

// A dialog's empty menu bar: nothing on it to read or tap.
bool IsEmptyBar(const WindowInfo& w) {
    return IsClass(w, TOOLBARCLASSNAMEW) && SendMessageW(w.hwnd, TB_BUTTONCOUNT, 0, 0) == 0;
}

// A control that reaches past its window is cut there: its edge (a scroll bar's arrow, a frame)
// cannot be seen or tapped.
void CheckInside(HWND parent, const WindowInfo& w, std::vector<std::string>& faults) {
    RECT client{};
    GetClientRect(parent, &client);
    MapWindowPoints(parent, nullptr, reinterpret_cast<POINT*>(&client), 2);
    if (w.rect.left < client.left || w.rect.top < client.top || w.rect.right > client.right ||
        w.rect.bottom > client.bottom) {
        std::ostringstream out;
        out << Name(w) << " (" << w.rect.left << ", " << w.rect.top << ", " << w.rect.right << ", "
            << w.rect.bottom << ") reaches past its window (" << client.left << ", " << client.top
            << ", " << client.right << ", " << client.bottom << ")";
        faults.push_back(out.str());
    }
}

bool Overlap(const RECT& a, const RECT& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// A page of a sheet, or a dialog inside a dialog: it holds controls, it is not one.
bool IsDialog(const WindowInfo& w) {
    return IsClass(w, L"Dialog");
}

// The bar covers whatever lies under it: a control there is cut by it, or drawn over it.
void CheckMenuBar(HWND parent, HWND bar, const RECT& barRect, std::vector<std::string>& faults) {
    for (const WindowInfo& child : handheld::user::child_windows(parent)) {
        if (child.hwnd == bar || !IsWindowVisible(child.hwnd))
            continue;
        if (!IsDialog(child) && Overlap(child.rect, barRect)) {
            std::ostringstream out;
            out << Name(child) << " (" << child.rect.left << ", " << child.rect.top << ", "
                << child.rect.right << ", " << child.rect.bottom << ") reaches "
                << std::min(child.rect.bottom, barRect.bottom) - barRect.top
                << " pixels into the menu bar (from " << barRect.top << ")";
            faults.push_back(out.str());
            continue;
        }
        CheckMenuBar(child.hwnd, bar, barRect, faults);
    }
}

void CheckChildren(HWND parent, std::vector<std::string>& faults) {
    for (const WindowInfo& child : handheld::user::child_windows(parent)) {
        if (!IsWindowVisible(child.hwnd) || IsEmptyBar(child))
            continue;
        CheckInside(parent, child, faults);
        CheckText(child, faults);
        if (IsWindowEnabled(child.hwnd) && !IsGroupBox(child))
            CheckTap(child, faults);
        CheckChildren(child.hwnd, faults);
    }
}

} // namespace

std::vector<std::string> Faults(HWND window) {
    std::vector<std::string> faults;
    if (!IsWindow(window) || !IsWindowVisible(window)) {
        faults.emplace_back("the window is not shown");
        return faults;
    }
    CheckChildren(window, faults);
    HWND bar = SHFindMenuBar(window);
    if (bar && IsWindowVisible(bar)) {
        RECT barRect{};
        GetWindowRect(bar, &barRect);
        CheckMenuBar(window, bar, barRect, faults);
    }
    return faults;
}

namespace {

using handheld::testing::ScreenShot;

void Collect(HWND parent, std::vector<HWND>& controls) {
    for (const WindowInfo& child : handheld::user::child_windows(parent)) {
        if (!IsWindowVisible(child.hwnd))
            continue;
        if (!IsDialog(child))
            controls.push_back(child.hwnd);
        Collect(child.hwnd, controls);
    }
}

// What of a control can be seen: its window cut to the client areas it lies in and to the
// screen.
RECT SeenRect(HWND control, const ScreenShot& screen) {
    RECT r{};
    GetWindowRect(control, &r);
    for (HWND a = GetParent(control); a; a = GetParent(a)) {
        RECT client{};
        GetClientRect(a, &client);
        MapWindowPoints(a, nullptr, reinterpret_cast<POINT*>(&client), 2);
        r = RECT{std::max(r.left, client.left), std::max(r.top, client.top),
                 std::min(r.right, client.right), std::min(r.bottom, client.bottom)};
    }
    return RECT{std::max<LONG>(r.left, 0), std::max<LONG>(r.top, 0),
                std::min<LONG>(r.right, screen.width), std::min<LONG>(r.bottom, screen.height)};
}

// The colour a control fills its room with: the one most of its pixels have.
COLORREF FillColor(const ScreenShot& screen, const RECT& r) {
    std::map<COLORREF, int> counts;
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x)
            ++counts[screen.at(x, y)];
    COLORREF most = 0;
    int best = -1;
    for (const auto& [color, count] : counts) {
        if (count > best) {
            most = color;
            best = count;
        }
    }
    return most;
}

// The sibling above the control that lies over the point, named; or a plain phrase.
std::string Cover(HWND control, POINT p) {
    for (HWND h = GetWindow(control, GW_HWNDPREV); h; h = GetWindow(h, GW_HWNDPREV)) {
        RECT r{};
        GetWindowRect(h, &r);
        if (IsWindowVisible(h) && Inside(p, r)) {
            for (const WindowInfo& w : handheld::user::child_windows(GetParent(control))) {
                if (w.hwnd == h)
                    return Name(w);
            }
        }
    }
    return "a window above it";
}

} // namespace

std::vector<std::string> DrawnOver(HWND window, handheld::testing::Driver& driver) {
    std::vector<std::string> faults;
    std::vector<HWND> controls;
    Collect(window, controls);
    RedrawWindow(window, nullptr, nullptr,
                 RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN);
    const ScreenShot whole = driver.screen();
    constexpr UINT kRestack = SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE;
    for (HWND control : controls) {
        // A control on top of its siblings already shows as it draws itself.
        HWND above = GetWindow(control, GW_HWNDPREV);
        const RECT seen = SeenRect(control, whole);
        if (!above || seen.left >= seen.right || seen.top >= seen.bottom)
            continue;
        SetWindowPos(control, HWND_TOP, 0, 0, 0, 0, kRestack);
        const ScreenShot alone = driver.screen();
        SetWindowPos(control, above, 0, 0, 0, 0, kRestack);
        const COLORREF fill = FillColor(alone, seen);
        int lost = 0;
        POINT first{};
        for (int y = seen.top; y < seen.bottom; ++y) {
            for (int x = seen.left; x < seen.right; ++x) {
                if (alone.at(x, y) == fill || alone.at(x, y) == whole.at(x, y))
                    continue;
                if (lost++ == 0)
                    first = POINT{x, y};
            }
        }
        if (lost == 0)
            continue;
        WindowInfo self{};
        for (const WindowInfo& w : handheld::user::child_windows(GetParent(control))) {
            if (w.hwnd == control)
                self = w;
        }
        std::ostringstream out;
        out << Name(self) << ": " << lost << " pixels of its own drawing, the first at (" << first.x
            << ", " << first.y << "), are drawn over by " << Cover(control, first);
        faults.push_back(out.str());
    }
    driver.screen(); // every control back in its place and drawn
    return faults;
}

} // namespace screen_fit
