// The native window behind a form: turns the platform's messages into operations on the form,
// paints through a cached bitmap, keeps the pending repaint rectangle and owns the form's menu
// manager.
#pragma once

#include <memory>

#include "toolkit/base/hooks/window_hook.h"
#include "toolkit/base/text/point.h"

class Form;
class MenuManager;

class FormWindow : public WindowHook {
  public:
    // A new window under `parent` (or none).
    FormWindow(HWND parent, bool capture_popup, bool visible);
    // A new visible window under the owner form's window.
    explicit FormWindow(Form* owner);
    // Attaches to a window that exists.
    FormWindow(HWND existing, bool capture_popup);
    static FormWindow* create(HWND parent, bool capture_popup, bool visible);
    ~FormWindow() override;

    LRESULT handle_message(UINT message, WPARAM wparam, LPARAM lparam, bool* pass_on) override;

    static bool read_flicker();
    void update_style(Form& form, Point origin, Point size);
    void button_down(Point p, int button, uint32_t flags);
    void button_up(Point p, int button);
    // Shows the window without activating it, the whole form marked for repaint.
    void show_no_activate();

    MenuManager& menu_manager() { return *menu_manager_; }
    bool is_capture_popup() const { return capture_popup_; }
    void set_form(Form* form) { form_ = form; }
    Form* form() const { return form_; }
    Point pending_origin() const { return pending_origin_; }
    Point pending_size() const { return pending_size_; }
    HBITMAP cached_bitmap() const { return cached_; }

    // Adds a rectangle to the pending repaint area and invalidates it.
    void add_pending(Point origin, Point size);
    // Drops the cached bitmap and marks everything of that size for repaint.
    void repaint_all(Point size);
    uint32_t set_timer(double seconds);

  private:
    void init(bool capture_popup);
    void create_window(HWND parent, bool visible);
    void paint();
    void paint_cached(HDC dc, const RECT& client);
    void paint_direct(HDC dc, const RECT& client);
    void on_key_message(WPARAM wparam, LPARAM lparam);
    void on_ime_composition(LPARAM lparam);
    void on_pen_down(Point p);
    void on_capture_changed(LPARAM lparam);
    void on_close();
    void on_setting_change(WPARAM wparam);
    void delete_cached();

    std::unique_ptr<MenuManager> menu_manager_;
    bool held_[3] = {false, false, false};
    uint8_t flags_[3] = {0, 0, 0};
    Point last_pointer_;
    bool flicker_ = false;
    bool capture_popup_ = false;
    Point pending_origin_;
    Point pending_size_;
    HBITMAP cached_ = nullptr;
    Form* form_ = nullptr;
};
