// Drawing shared by the controls, in the handheld's flat look: one-pixel black frames, white
// fields, grey faces, system colours.
#pragma once

#include <string>

#include "platform/gdi/gdi.h"
#include "platform/user/user.h"

namespace handheld::controls {

// BeginPaint/EndPaint for the lifetime of the object.
class PaintScope {
  public:
    explicit PaintScope(HWND hwnd) : hwnd_(hwnd), hdc_(BeginPaint(hwnd, &ps_)) {}
    ~PaintScope() { EndPaint(hwnd_, &ps_); }
    PaintScope(const PaintScope&) = delete;
    PaintScope& operator=(const PaintScope&) = delete;
    HDC dc() const { return hdc_; }

  private:
    HWND hwnd_;
    PAINTSTRUCT ps_{};
    HDC hdc_;
};

void fill(HDC hdc, const RECT& rect, COLORREF color);
void frame(HDC hdc, const RECT& rect, COLORREF color);
void line(HDC hdc, int x0, int y0, int x1, int y1, COLORREF color);

// Text in the font and colour, transparent background; returns the height drawn.
int draw_text(HDC hdc, HFONT font, const std::wstring& text, RECT rect, UINT format,
              COLORREF color);
SIZE text_size(HFONT font, const std::wstring& text);
// Height of a line of text in the font (character height plus external leading).
int line_height(HFONT font);

// The square box of a check box (13 pixels) with its mark.
void draw_check_box(HDC hdc, int x, int y, bool checked, bool enabled);
// The round box of a radio button (12 pixels) with its dot.
void draw_radio_box(HDC hdc, int x, int y, bool checked, bool enabled);
enum class Arrow { up, down, left, right };
// A small solid triangle centred in the rectangle.
void draw_arrow(HDC hdc, const RECT& rect, Arrow direction, COLORREF color);
// A pushed or raised button face: grey, black frame, inverted while pressed.
void draw_button_face(HDC hdc, const RECT& rect, bool pressed, bool thick_frame);
// A grey face standing out of what lies around it: black frame, lit inside along the top and
// left, shaded along the bottom and right.
void draw_raised_face(HDC hdc, const RECT& rect);
// Alternate pixels of two colours, a checkerboard lighter or darker than either alone.
void fill_checkered(HDC hdc, const RECT& rect, COLORREF even, COLORREF odd);

// Washes out what is drawn in the rectangle the way a disabled picture shows: every colour
// turns to a grey between the grey text colour (for black) and white.
void grey_out(HDC hdc, const RECT& rect);

COLORREF sys(int index);

} // namespace handheld::controls
