// A scroll bar of five button parts (two line buttons, the spaces before and after the thumb,
// the thumb) over a range with a page and a line step.
#pragma once

#include "toolkit/forms/controls/button.h"
#include "toolkit/forms/controls/panel.h"

class ControlScrollBar;

class ControlScrollBarPart : public ControlAutoButton {
  public:
    // The part's looks come from the skin's kind `kind`; a held part repeats every `period`
    // seconds (none when 0).
    ControlScrollBarPart(Container* container, const std::wstring& kind, ControlScrollBar* owner,
                         double period);
    ~ControlScrollBarPart() override;

    bool want_focus() const override { return false; }
    void on_pen_down(Point p, uint32_t flags) override;
    void on_pen_up(Point p, uint32_t flags) override;
    void on_pointer_move(Point p) override;
    void on_timer() override;
    void click(Point) override {}

    // The fixed zones of the Normal picture: the part's least size.
    Point min_size() const { return looks()[NORMAL].picture.min_size(); }

  private:
    ControlScrollBar* owner_;
    Point pen_offset_;
    double period_;
    int32_t countdown_ = 0;
};

class ControlScrollBar : public ControlPanel {
  public:
    ControlScrollBar(Container* container, const std::wstring& id, SkinScope scope);
    ~ControlScrollBar() override;

    void set_rect(Point position, Point size) override;
    void load_properties() override;
    virtual void raise_scroll();

    void set_position(int32_t value, bool force_layout);
    void set_range(int32_t min, int32_t max);
    void set_page(int32_t page);
    int32_t get_page() const { return page_; }
    void set_line(int32_t line) { line_ = line < 0 ? 0 : line; }
    int32_t get_line() const { return line_; }

    // What a press on a part does, and the thumb dragged to a would-be top-left corner.
    void step(const ControlScrollBarPart* part);
    void drag_thumb(const ControlScrollBarPart* part, Point top_left);

    int32_t min() const { return min_; }
    int32_t max() const { return max_; }
    int32_t position_value() const { return position_; }
    bool vertical() const { return vertical_; }
    ControlScrollBarPart& line_back() { return line_back_; }
    ControlScrollBarPart& line_forward() { return line_forward_; }
    ControlScrollBarPart& space_before() { return space_before_; }
    ControlScrollBarPart& space_after() { return space_after_; }
    ControlScrollBarPart& thumb() { return thumb_; }

  private:
    void read_bar_properties();
    void layout_parts();

    int32_t min_button_length_ = 0;
    int32_t max_button_length_ = 0;
    Point min_button_size_;
    Point max_button_size_;
    Point thumb_size_;
    ControlScrollBarPart line_back_;
    ControlScrollBarPart line_forward_;
    ControlScrollBarPart space_before_;
    ControlScrollBarPart space_after_;
    ControlScrollBarPart thumb_;
    int32_t min_ = 0;
    int32_t max_ = 0;
    int32_t page_ = 1;
    int32_t line_ = 1;
    int32_t position_ = 0;
    bool vertical_ = false;
};
