// The base of every on-screen element of a form: common skin properties, design and actual
// rectangles, visibility, enabledness, focus, cursor and timer.
#pragma once

#include <string>

#include "toolkit/base/canvas/canvas.h"
#include "toolkit/base/font/cursor.h"
#include "toolkit/base/font/font.h"
#include "toolkit/base/picture/picture.h"
#include "toolkit/forms/core/container.h"
#include "toolkit/forms/core/forwarding_owner.h"
#include "toolkit/forms/core/key_code.h"

// Forward declarations are enough here, since both classes appear only as pointers or in a
// pointer-to-member type. A source file that calls through them has to include their headers
// itself.
class Form;
class Properties;

// Pointer, key and timer handlers are virtual with defaults that mostly do nothing, so a derived
// control overrides just what it reacts to. To raise an event, the control calls the inherited
// method on itself, for example on_click(this, p); ForwardingOwner then passes it to next_owner().
// A derived class that overrides such an event method without calling the base version ends the
// event's climb there.
class Control : public ForwardingOwner {
  public:
    Control(Container* container, const std::wstring& id, SkinScope scope);
    ~Control() override;
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;

    // A control asks for the focus through set_focus; the request stops here.
    void request_focus() override {}

    virtual void set_zorder(int32_t zorder);
    virtual void set_want_focus(bool want);
    // Ask through this method rather than the stored flag, because a derived control may override
    // it and answer by its own rule.
    virtual bool want_focus() const { return want_focus_; }
    virtual bool take_native_focus() { return false; }
    // Gaining and losing the focus both repaint, so that any focus mark is drawn or removed. An
    // override that leaves out the base call must invalidate by itself.
    virtual void on_focus_gained() { invalidate(); }
    virtual void on_focus_lost() { invalidate(); }
    virtual void on_visible_changed(bool visible) {}
    // Whether a press at this point may become a context gesture.
    virtual bool gestures(Point p) const { return gestures_; }
    virtual void on_enabled_changed(bool enabled) {}
    virtual void paint(Canvas& canvas);
    // Returns a reference, so an override must hand out a cursor that outlives the call, such as a
    // member, not a temporary.
    virtual const Cursor& get_cursor() const { return cursor_; }
    virtual bool hit_test(Point p) const;
    virtual void on_pointer_move(Point p) {}
    virtual void on_pointer_leave() {}
    virtual void on_pen_down(Point p, uint32_t flags) {}
    virtual void on_pen_up(Point p, uint32_t flags) {}
    virtual void on_context_down(Point p, uint32_t flags) {}
    virtual void on_context_up(Point p, uint32_t flags) {}
    virtual void on_button1_down(Point p, uint32_t flags) {}
    virtual void on_button1_up(Point p, uint32_t flags) {}
    virtual void on_scroll_step(Point p, int32_t steps) {}
    virtual bool on_text(const std::wstring& text) { return false; }
    virtual bool on_key_down(KeyCode key) { return false; }
    virtual bool on_key_up(KeyCode key) { return false; }
    virtual void on_timer() {}
    virtual void on_timer_message(uint32_t timer_id);
    virtual void set_rect(Point position, Point size);
    // Answers with the design size, not the actual one: a control designed 80 wide and stretched
    // to 120 by its layout still prefers design_size_.
    virtual Point get_preferred_size() const { return design_size_; }
    // Runs again on each reload(), so an override must cope with values left by the previous skin
    // and must not assume a fresh object.
    virtual void load_properties();
    // Null by default, so callers have to test the result.
    virtual Container* get_panel_container() { return nullptr; }
    // Reads the control's skin properties again (a skin applied anew).
    virtual void reload() { load_properties(); }

    uint32_t get_color(const std::wstring& name, uint32_t fallback) const;
    std::wstring get_text(const std::wstring& name, const std::wstring& fallback) const;
    int32_t get_scaled_int(const std::wstring& name, int32_t fallback) const;
    int32_t get_int(const std::wstring& name, int32_t fallback) const;
    Point get_point(const std::wstring& name, Point fallback) const;
    Picture get_picture(const std::wstring& name, const Picture& fallback) const;
    Font get_font(const std::wstring& name, const Font& fallback) const;
    Cursor get_cursor_property(const std::wstring& name, const Cursor& fallback) const;
    std::wstring translate(const std::wstring& key, const std::wstring& fallback) const;
    std::wstring translate_text(const std::wstring& key) const;

    Container* get_container() const { return container_; }
    Form* get_form() const;
    Properties* get_properties() const;
    int32_t get_tab_order() const { return tab_order_; }
    int32_t get_zorder() const { return zorder_; }
    bool is_hover() const;
    bool is_focused() const;
    void set_focus();
    void set_visible(bool visible);
    void set_enabled(bool enabled);
    bool is_visible() const;
    bool is_enabled() const;
    // The control's own flag alone, without regard to the container or the form; the same holds
    // for own_enabled().
    bool own_visible() const { return visible_; }
    bool own_enabled() const { return enabled_; }
    void invalidate();
    // The interval is in seconds: half a second is 0.5, not 500.
    void start_timer(double seconds);
    void stop_timer();
    uint32_t timer_id() const { return timer_id_; }
    void set_design_rect(Point position, Point size);
    // Sends the present rectangle through the virtual set_rect again, so a derived control redoes
    // its layout although nothing moved. The points are passed by value, so set_rect may overwrite
    // position_ and size_ while it works.
    void refresh_rect() { set_rect(position_, size_); }
    // Forgets the container, which goes first (a page outliving its page set).
    void detach_from_container() { container_ = nullptr; }
    bool key_state(KeyCode key) const;

    const std::wstring& id() const { return id_; }
    const std::wstring& name() const { return name_; }
    SkinScope scope() const { return scope_; }
    int32_t anchor_x() const { return anchor_x_; }
    int32_t anchor_y() const { return anchor_y_; }
    Point position() const { return position_; }
    Point size() const { return size_; }
    Point design_position() const { return design_position_; }
    Point design_size() const { return design_size_; }

  protected:
    // Events rise to the container.
    OwnerInterface* next_owner() const override;

  private:
    // Common path of the typed getters: the caller names the Properties member function to use. R
    // and F are separate types so that a fallback can be taken by const reference (const Picture&)
    // while the result comes back by value (Picture).
    template <class R, class F>
    R property(R (Properties::*getter)(const std::wstring&, const std::wstring&,
                                       const std::wstring&, F),
               const std::wstring& name, F fallback) const;
    // The (form, control) pair of the skin entry; false in the scope without a skin.
    bool entry(std::wstring& form, std::wstring& control) const;

    SkinScope scope_;
    // Null after detach_from_container(), so code that may run later than that must check it
    // before use.
    Container* container_;
    std::wstring id_;
    std::wstring name_;
    Cursor cursor_;
    int32_t zorder_ = 0;
    bool visible_ = true;
    bool enabled_ = true;
    bool want_focus_ = true;
    int32_t anchor_x_ = 0;
    int32_t anchor_y_ = 0;
    Point position_;
    Point size_;
    Point design_position_;
    Point design_size_;
    Picture focus_;
    // Starts at 0, the id that Form::kill_timer ignores.
    uint32_t timer_id_ = 0;
    int32_t tab_order_ = 0;
    // The plain answer of gestures(); a control whose answer depends on the point overrides that
    // method.
    bool gestures_ = false;
};
