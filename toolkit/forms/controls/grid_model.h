// The interface a grid shares, as a virtual base, with the class that supplies its rows and
// columns and with its selection policy.
#pragma once

#include <cstdint>

#include "toolkit/base/text/point.h"
#include "toolkit/forms/core/key_code.h"

class Control;

class GridModel {
  public:
    virtual ~GridModel() = default;
    virtual int32_t row_count() const = 0;
    virtual int32_t column_count() const = 0;
    virtual bool is_selected(int32_t column, int32_t row) const = 0;
    // The painter is passed so that a policy can read the held modifier keys.
    virtual void on_pen_down(int32_t column, int32_t row, Point offset, Point point,
                             Control& painter) = 0;
    virtual void on_pen_drag(int32_t column, int32_t row, Point offset, Point point,
                             Control& painter) = 0;
    virtual void on_pen_up(int32_t column, int32_t row, Point offset, Point point,
                           Control& painter) = 0;
    virtual void on_context_down(int32_t column, int32_t row, Control& painter) = 0;
    virtual void on_context_up(int32_t column, int32_t row, Control& painter) = 0;
    virtual void on_rows_inserted(int32_t after, int32_t count) {}
    virtual void on_rows_removed(int32_t after, int32_t count) {}
    virtual void set_hover(int32_t column, int32_t row) = 0;
    virtual bool is_hover(int32_t column, int32_t row) const = 0;
    virtual int32_t hover_column() const = 0;
    virtual int32_t hover_row() const = 0;
    virtual bool on_key(KeyCode key, Control& grid) = 0;
    virtual void on_selection_changed(int32_t value) = 0;
    // Asks for a repaint.
    virtual void refresh() = 0;
    virtual void ensure_column_visible(int32_t column) = 0;
    virtual void ensure_row_visible(int32_t row) = 0;
};
