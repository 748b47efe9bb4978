// A panel with a vertical and a horizontal scroll bar around a client area: the base of
// scrolled controls, which lay the client and the bars out themselves.
#pragma once

#include "toolkit/forms/controls/scroll_bar.h"

class ControlScrollView : public ControlPanel {
  public:
    ControlScrollView(Container* container, const std::wstring& id, SkinScope scope);
    ~ControlScrollView() override;

    void load_properties() override;

    // Gives the client the area the content of this size leaves beside the bars it needs and
    // shows those bars. The area always starts from the view's current rectangle.
    void layout_client(Control& client, Point content, Point position, Point size);
    void layout_bars();

    Point client_position() const { return client_position_; }
    Point client_size() const { return client_size_; }
    ControlScrollBar& vertical_bar() { return vertical_bar_; }
    ControlScrollBar& horizontal_bar() { return horizontal_bar_; }

  private:
    void read_view_properties();

    Point client_position_;
    Point client_size_;
    int32_t scroll_width_ = 0;
    int32_t scroll_height_ = 0;
    Point border_min_;
    Point border_max_;
    Point scroll_border_min_;
    Point scroll_border_max_;
    ControlScrollBar vertical_bar_;
    ControlScrollBar horizontal_bar_;
};
