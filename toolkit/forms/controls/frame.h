// A text over a background picture: one line, or several when wrapped.
#pragma once

#include <vector>

#include "toolkit/forms/controls/look.h"
#include "toolkit/forms/core/control.h"

class ControlFrame : public Control {
  public:
    ControlFrame(Container* container, const std::wstring& id, SkinScope scope);
    ~ControlFrame() override;

    void paint(Canvas& canvas) override;
    Point get_preferred_size() const override { return point_max(text_size_, design_size()); }
    void reload() override;
    void set_rect(Point position, Point size) override;
    // Splits the text into lines and measures it.
    virtual void set_text(const std::wstring& text);

    void change_text(const std::wstring& text);
    void set_picture(const Picture& picture);
    void set_colour(Rgb colour);

    const std::wstring& text() const { return text_; }
    const std::vector<std::wstring>& lines() const { return lines_; }
    Point text_size() const { return text_size_; }

  private:
    void read_frame_properties();

    Point border_min_;
    Point border_max_;
    Picture picture_;
    Font font_;
    Rgb colour_;
    std::wstring text_;
    int32_t halign_ = 1;
    int32_t valign_ = 1;
    Point text_size_;
    std::vector<std::wstring> lines_;
    std::wstring separator_ = L"\\n";
    bool wrap_ = false;
    bool auto_size_ = false;
    bool ellipsis_ = false;
};

// The lines of a text wrapped at blanks (and any character up to U+0020) to `available` units of
// width as `measure` gives them; line feeds and the two characters backslash, "n" end lines.
// A word wider than the width goes on a line of its own.
template <class Measure>
std::vector<std::wstring> wrap_text(const std::wstring& text, int32_t available,
                                    const Measure& measure);

#include "toolkit/forms/controls/text_wrap.h"
