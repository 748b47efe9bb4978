// A dialog-like top-level window for the control tests: it records what its controls tell it
// (commands, notifications, draw-items, scroll requests) in order, may answer notifications,
// and paints itself in the static colour as a handheld dialog does.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/controls/controls.h"
#include "platform/gdi/gdi.h"
#include "platform/testing/driver.h"
#include "platform/testing/temp_device.h"
#include "platform/user/user.h"
#include "platform/user/window_manager.h"

namespace handheld::controls::test {

struct Event {
    UINT msg;
    int id;          // control id
    UINT code;       // command notification, WM_NOTIFY code, scroll request
    UINT item_state; // WM_DRAWITEM state, NM_CUSTOMDRAW stage
    int item;        // list view item, scroll position, ...
    HWND from;
};

struct Host {
    std::vector<Event> events;
    // Answers a WM_NOTIFY before it is recorded (nullopt: 0).
    std::function<std::optional<LRESULT>(NMHDR*)> on_notify;
    std::function<void(WORD id, WORD code)> on_command;

    std::vector<Event> of(UINT msg) const {
        std::vector<Event> out;
        for (auto& e : events)
            if (e.msg == msg)
                out.push_back(e);
        return out;
    }
    std::vector<UINT> codes(UINT msg) const {
        std::vector<UINT> out;
        for (auto& e : of(msg))
            out.push_back(e.code);
        return out;
    }
    int count(UINT msg, UINT code) const {
        int n = 0;
        for (auto& e : events)
            n += e.msg == msg && e.code == code;
        return n;
    }
};

LRESULT host_proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp);
inline constexpr const wchar_t* kHostClass = L"ControlTestHost";

class ControlTest : public ::testing::Test {
  protected:
    ControlTest();
    ~ControlTest() override;

    HWND make(const wchar_t* cls, const wchar_t* text, DWORD style, RECT r, int id,
              DWORD ex_style = 0);
    // The screen point of a control's client point.
    POINT at(HWND control, int x, int y) const;
    void tap(HWND control, int x, int y) {
        POINT p = at(control, x, y);
        driver.tap(p.x, p.y);
    }
    void type(const std::wstring& text);
    void press_with(BYTE modifier, BYTE vk);
    std::wstring text_of(HWND hwnd) const;

    testing::TempDevice device;
    testing::Driver driver;
    Host host;
    HWND dialog = nullptr;
};

} // namespace handheld::controls::test
