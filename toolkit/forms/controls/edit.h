// A single-line text field drawn by the toolkit: skinned looks per state, a blinking caret, a
// selection by pen or Shift and the arrows, word moves, the clipboard by keys and a context
// menu, and horizontal scrolling that keeps the caret in view.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "toolkit/base/canvas/colour.h"
#include "toolkit/forms/core/control.h"

class ControlEdit;

// What the edit tells the object behind it about every change of state. The drawn one, the only
// one here, lets the control paint and handle input and does nothing itself.
class ControlEditImpl {
  public:
    explicit ControlEditImpl(bool drawn) : drawn_(drawn) {}
    virtual ~ControlEditImpl() = default;
    virtual void set_input_mode(const std::wstring&) {}
    virtual void set_text(const std::wstring&) {}
    virtual bool take_focus() { return false; }
    virtual void set_selection(int32_t, int32_t) {}
    virtual void set_readonly(bool) {}
    virtual void set_visible(bool) {}
    virtual void focus_gained() {}
    virtual void focus_lost() {}
    virtual void set_rect(Point, Point) {}
    bool drawn() const { return drawn_; }

    static std::unique_ptr<ControlEditImpl> create(ControlEdit& edit);

  private:
    bool drawn_;
};

class ControlEdit : public Control {
  public:
    ControlEdit(Container* container, const std::wstring& id, SkinScope scope);
    ~ControlEdit() override;

    using Control::get_text;
    std::wstring get_text() const { return text_; }
    void set_text(const std::wstring& text);
    // Kept as given; the editing operations clamp it to the text.
    void set_selection(int32_t anchor, int32_t caret);
    int32_t anchor() const { return anchor_; }
    int32_t caret() const { return caret_; }
    void set_readonly(bool readonly);
    bool is_readonly() const { return readonly_; }
    void set_input_mode(const std::wstring& mode);
    int32_t scroll_offset() const { return scroll_; }
    bool caret_on() const { return blink_ < kBlinkPeriod / 2; }

    void copy();
    void cut();
    void paste();
    void delete_selection();
    void replace_selection(const std::wstring& text);

    virtual void raise_change();
    virtual void raise_click(bool double_tap, Point point);

    bool take_native_focus() override;
    void on_focus_gained() override;
    void on_focus_lost() override;
    void on_visible_changed(bool visible) override;
    bool gestures(Point) const override { return true; }
    void paint(Canvas& canvas) override;
    bool hit_test(Point p) const override;
    void on_pointer_move(Point p) override;
    void on_pen_down(Point p, uint32_t flags) override;
    void on_pen_up(Point p, uint32_t flags) override;
    void on_context_down(Point, uint32_t) override {}
    void on_context_up(Point p, uint32_t flags) override;
    bool on_text(const std::wstring& text) override;
    bool on_key_down(KeyCode key) override;
    void on_timer() override;
    void set_rect(Point position, Point size) override;
    void load_properties() override;

  private:
    static constexpr int32_t kBlinkPeriod = 10;
    enum LookIndex { LOOK_NORMAL, LOOK_HIGHLIGHTED, LOOK_DISABLED, LOOK_READONLY };

    void load_looks();
    bool drawn() const { return impl_ && impl_->drawn(); }
    LookIndex current_look() const;
    const Picture& look_picture() const;
    const Font& look_font() const;
    Rgb look_colour() const;
    int32_t index_at(Point p) const;
    int32_t prefix_width(int32_t count) const;
    Point inner_origin() const;
    Point inner_size() const;
    void scroll_caret_into_view(int32_t inner_width);
    void draw_selection(Canvas& canvas, Point origin, Point size, bool caret_shown) const;
    void draw_text(Canvas& canvas, Point origin, Point size) const;
    void select_word();
    void clamp_selection();
    bool move_by_key(KeyCode key);
    void show_context_menu(Point p);

    std::unique_ptr<ControlEditImpl> impl_;
    Picture pictures_[5];
    Font fonts_[3];
    Rgb colours_[4];
    Point pen_down_;
    std::wstring input_mode_;
    std::wstring text_;
    int32_t anchor_ = 0;
    int32_t caret_ = 0;
    int32_t blink_ = 0;
    int32_t caret_width_ = 0;
    Point border_min_;
    Point border_max_;
    bool dragging_ = false;
    bool readonly_ = false;
    int32_t scroll_ = 0;
    std::vector<int32_t> prefix_widths_;
};
