// An event receiver that passes every event on to the next owner up (a control to its
// container, a container to its listener); without one the event is dropped.
#pragma once

#include "toolkit/forms/core/owner_interface.h"

class ForwardingOwner : public OwnerInterface {
  public:
    void on_click(Control* sender, Point point) override;
    void on_item_click(Control* sender, GridCell cell) override;
    void on_item_context(Control* sender, GridCell cell) override;
    void on_inplace_edit_end(Control* sender, const InplaceEditEnd& end) override;
    void on_event11(Control* sender, int32_t value) override;
    void on_scroll(Control* sender, int32_t position) override;
    void on_command(const std::wstring& id) override;
    void on_track(Control* sender, double value) override;
    void on_track_set(Control* sender) override;
    void on_change(Control* sender, int32_t value) override;
    void on_header_click(Control* sender, int32_t column) override;
    void on_header_context(Control* sender, int32_t column) override;
    void on_selection_change(Control* sender, int32_t value) override;
    void request_focus() override;
    void on_update_menu_item(MenuItem& item) override;
    void on_event22(Control* sender, int32_t value) override;

  protected:
    // Where events go next, or null.
    virtual OwnerInterface* next_owner() const = 0;
};
