// The event interface of the toolkit: a control raises an event by calling it on itself, the
// base control passes it to its container, a container to its listener.
#pragma once

#include <cstdint>
#include <string>

#include "toolkit/base/text/point.h"

class Control;
class MenuItem;

// A cell of a grid: column and row.
struct GridCell {
    int32_t column = 0;
    int32_t row = 0;
};

// The end of an in-place edit in a grid.
struct InplaceEditEnd {
    int32_t column = 0;
    int32_t row = 0;
    bool commit = false;
};

class OwnerInterface {
  public:
    virtual ~OwnerInterface() = default;

    virtual void on_click(Control* sender, Point point) {}
    virtual int on_event1() { return 0; }
    virtual void on_item_click(Control* sender, GridCell cell) {}
    virtual int on_event3() { return 0; }
    virtual void on_item_context(Control* sender, GridCell cell) {}
    virtual int on_event5() { return 0; }
    virtual int on_event6() { return 0; }
    virtual int on_event7() { return 0; }
    virtual int on_event8() { return 0; }
    virtual void on_inplace_edit_end(Control* sender, const InplaceEditEnd& end) {}
    virtual int on_event10() { return 0; }
    virtual void on_event11(Control* sender, int32_t value) {}
    virtual void on_scroll(Control* sender, int32_t position) {}
    virtual void on_command(const std::wstring& id) {}
    virtual void on_track(Control* sender, double value) {}
    virtual void on_track_set(Control* sender) {}
    virtual void on_change(Control* sender, int32_t value) {}
    virtual void on_header_click(Control* sender, int32_t column) {}
    virtual void on_header_context(Control* sender, int32_t column) {}
    virtual void on_selection_change(Control* sender, int32_t value) {}
    virtual void request_focus() {}
    virtual void on_update_menu_item(MenuItem& item) {}
    virtual void on_event22(Control* sender, int32_t value) {}
};
