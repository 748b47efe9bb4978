// The z-ordered controls of a form or of a panel's area: anchor layout, painting, pointer input
// with capture, focus and Tab order, keys, text and timer ticks, and the skin's automatic
// children.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "toolkit/base/canvas/canvas.h"
#include "toolkit/base/canvas/colour.h"
#include "toolkit/base/font/cursor.h"
#include "toolkit/base/font/font.h"
#include "toolkit/base/picture/picture.h"
#include "toolkit/forms/core/forwarding_owner.h"
#include "toolkit/forms/core/key_code.h"

class Control;
class Form;
class Properties;

// How a container or control finds its skin entry.
enum SkinScope : int32_t {
    SCOPE_SECTION = 0, // a form's section; controls by (section, id)
    SCOPE_KIND = 1,    // controls by their name among the skin's kinds
    SCOPE_NONE = 2,    // no skin
};

// Controls are held by plain pointer. They register themselves on construction and unregister on
// destruction, and the container deletes just the automatic children it created. Copying is
// disabled because two containers would otherwise delete the same children.
class Container : public ForwardingOwner {
  public:
    Container(Form* host, Properties* skin, const std::wstring& id, SkinScope scope,
              OwnerInterface* listener);
    ~Container() override;
    Container(const Container&) = delete;
    Container& operator=(const Container&) = delete;

    // Records the choice even while the container is inactive; the controls are notified of focus
    // changes only while it is active.
    virtual void set_focus(Control* control);
    // True only while the container is active, unlike focused(), which returns the remembered
    // control either way.
    virtual bool is_focused(const Control* control) const;
    virtual void set_active(bool active);
    virtual void set_rect(Point origin, Point size);
    virtual void reload();
    virtual bool on_text(const std::wstring& text);
    virtual bool on_key_down(KeyCode key);
    virtual bool on_key_up(KeyCode key);
    virtual void on_timer(uint32_t timer_id);

    void register_control(Control* control);
    // Also drops the control from focus, hover and capture and stops its timer, so no later event
    // reaches a deleted control.
    void unregister_control(Control* control);
    bool is_registered(const Control* control) const;
    Control* find_control(const std::wstring& id) const;
    // Needed after a z-order changes, because painting and hit testing rely on the list being
    // sorted.
    void resort();
    void read_size();
    void create_auto_children();
    // Just stores the name; the size and the children follow at the next reload.
    void set_section(const std::wstring& section) { section_ = section; }

    uint32_t get_color(const std::wstring& name, uint32_t fallback);
    std::wstring get_text(const std::wstring& name, const std::wstring& fallback);
    int32_t get_scaled_int(const std::wstring& name, int32_t fallback);
    int32_t get_int(const std::wstring& name, int32_t fallback);
    Point get_point(const std::wstring& name, Point fallback);
    Font get_font(const std::wstring& name, const Font& fallback);
    Cursor get_cursor(const std::wstring& name, const Cursor& fallback);
    Picture get_picture(const std::wstring& name, const Picture& fallback);

    // Controls combine this flag with their own, so hiding and showing the container leaves each
    // control's own setting intact.
    void set_visible(bool visible);
    void set_enabled(bool enabled);
    bool is_visible() const { return visible_; }
    bool is_enabled() const { return enabled_; }
    // Stores the area without moving the controls; set_rect or relayout does that.
    void set_origin_and_size(Point origin, Point size);

    bool is_active() const { return active_; }
    bool take_native_focus();
    // False when the search wrapped round (or found nothing).
    bool tab_to_next(bool forward);

    // Turns the control's design rectangle into a real one by its anchors, comparing the given
    // size with the design size.
    void layout_control(Control& control, Point origin, Point size);
    void relayout() { set_rect(origin_, size_); }
    // The smallest size, no less than the design size, that gives stretching controls their
    // preferred size.
    Point content_extent() const;

    void paint(Canvas& canvas, Point origin, Point size);

    void pointer_move(Point p);
    // Buttons are numbered 0 for the pen, 1 for button1 and 2 for context, and index held_. The
    // first press on an enabled control captures the pointer for it until all three are up.
    void pointer_down(int button, Point p, uint32_t flags);
    void pointer_up(int button, Point p, uint32_t flags);
    void pen_down(Point p, uint32_t flags) { pointer_down(0, p, flags); }
    void pen_up(Point p, uint32_t flags) { pointer_up(0, p, flags); }
    void button1_down(Point p, uint32_t flags) { pointer_down(1, p, flags); }
    void button1_up(Point p, uint32_t flags) { pointer_up(1, p, flags); }
    void context_down(Point p, uint32_t flags) { pointer_down(2, p, flags); }
    void context_up(Point p, uint32_t flags) { pointer_up(2, p, flags); }
    // Counts disabled controls too, since they still cover what lies beneath them.
    bool hit_any(Point p) const;
    bool gestures_at(Point p) const;
    void scroll_step(Point p, int32_t steps);
    // True only when the pointer has entered a control that was not hovered before.
    bool set_hover(Control* control);

    Point size() const { return size_; }
    Point origin() const { return origin_; }
    Point design_size() const { return design_size_; }
    SkinScope scope() const { return scope_; }
    Properties* properties() const { return skin_; }
    const std::wstring& section() const { return section_; }
    const std::wstring& name() const { return name_; }
    Form* host_form() const { return host_; }
    OwnerInterface* listener() const { return listener_; }
    const std::vector<Control*>& controls() const { return controls_; }
    Control* focused() const { return focused_; }
    Control* hover() const { return hover_; }
    Control* capture() const { return capture_; }
    Point last_pointer() const { return last_pointer_; }

  protected:
    // Events rise to the listener.
    OwnerInterface* next_owner() const override { return listener_; }
    void set_size(Point size) { size_ = size; }
    void delete_auto_children();

  private:
    // Null when no visible control lies under the point.
    Control* topmost_at(Point p) const;
    // The controls now, for a walk that may add or remove some on the way.
    std::vector<Control*> snapshot() const { return controls_; }
    bool has_skin_section() const;

    Point size_;
    SkinScope scope_;
    Properties* skin_;
    std::wstring section_;
    std::wstring name_;
    // The size the skin's positions refer to; the anchors measure growth against it.
    Point design_size_;
    Point origin_;
    // Kept so that releases sent when the container is disabled have a position.
    Point last_pointer_;
    bool visible_ = true;
    bool enabled_ = true;
    OwnerInterface* listener_;
    Form* host_;
    // Ascending z-order: painted front to back of the list, hit tested from the end.
    std::vector<Control*> controls_;
    // The owned subset of the controls, deleted on reload and on destruction.
    std::vector<Control*> auto_children_;
    // Survives deactivation, so the same control gets the focus back when the container becomes
    // active again.
    Control* focused_ = nullptr;
    bool active_ = false;
    Control* hover_ = nullptr;
    // Receives the pointer input while a button is held, even when the pointer has left its
    // rectangle.
    Control* capture_ = nullptr;
    // Which buttons are down on the captured control; the capture ends when the last is released.
    bool held_[3] = {false, false, false};
};
