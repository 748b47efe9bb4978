// What a button does beyond clicking, chosen by its "Action" property.
#pragma once

#include <memory>
#include <string>

#include "toolkit/base/hooks/window_hook.h"
#include "toolkit/base/text/point.h"

class ControlButton;

enum ButtonAction : int32_t {
    ACTION_NOTHING = 0,
    ACTION_CAPTION = 1,
    ACTION_BORDER_LEFT = 2,
    ACTION_BORDER_RIGHT = 3,
    ACTION_BORDER_BOTTOM = 4,
    ACTION_BORDER_TOP = 5,
    ACTION_CORNER_BOTTOM_LEFT = 6,
    ACTION_CORNER_BOTTOM_RIGHT = 7,
    ACTION_CORNER_TOP_LEFT = 8,
    ACTION_CORNER_TOP_RIGHT = 9,
    ACTION_BUTTON_CLOSE = 10,
    ACTION_BUTTON_MINIMIZE = 11,
    ACTION_BUTTON_MAXIMIZE = 12,
    ACTION_BUTTON_SYSMENU = 13,
    ACTION_BUTTON_OK = 14,
    ACTION_BUTTON_CANCEL = 15,
    ACTION_BUTTON_YES = 16,
    ACTION_BUTTON_NO_MENU = 17,
};

bool parse_button_action(const std::wstring& text, int32_t& value);
bool parse_halignment(const std::wstring& text, int32_t& value);
bool parse_valignment(const std::wstring& text, int32_t& value);

// The action object of a button: plain (drawn, focusable) or inert in the base class.
class ControlButtonImpl {
  public:
    ControlButtonImpl(ControlButton* button, bool painted, bool may_take_focus)
        : button_(button), painted_(painted), may_take_focus_(may_take_focus) {}
    virtual ~ControlButtonImpl() = default;
    ControlButtonImpl(const ControlButtonImpl&) = delete;
    ControlButtonImpl& operator=(const ControlButtonImpl&) = delete;

    virtual void on_text_changed() {}
    virtual void on_visible_changed(bool visible) {}
    virtual void on_enabled_changed(bool enabled) {}
    virtual void refresh() {}
    virtual void fire() {}
    virtual void on_pen_down(Point p) {}
    virtual void on_pen_move(Point p) {}
    virtual void on_pen_up(Point p) {}
    virtual int reserved() { return 0; }

    bool painted() const { return painted_; }
    bool may_take_focus() const { return may_take_focus_; }
    ControlButton* button() const { return button_; }

  private:
    ControlButton* button_;
    bool painted_;
    bool may_take_focus_;
};

// The action object for an action value; every value has one (BUTTON_SYSMENU an inert one).
std::unique_ptr<ControlButtonImpl> make_button_impl(ControlButton* button, int32_t action);
