// "STATIC": text, bitmaps and icons.
#include "platform/controls/static_control.h"

#include "platform/controls/control_window.h"
#include "platform/controls/drawing.h"
#include "platform/user/resources/icons.h"

namespace handheld::controls {
namespace {

// Shows text or one image, as its style says. It only holds the image handle: neither a replaced
// image nor the last one is deleted here.
class Static : public ControlWindow {
  public:
    using ControlWindow::ControlWindow;
    LRESULT handle(UINT msg, WPARAM wp, LPARAM lp) override;

  private:
    // The kind is a number in the low bits, so it is compared whole: SS_BITMAP (0x0E) also has the
    // bit of SS_RIGHT (0x02) set.
    DWORD type() const { return style() & SS_TYPEMASK; }
    void paint();
    void paint_image(HDC hdc, const RECT& rc) const;
    LRESULT set_image(UINT kind, HANDLE image);

    UINT image_kind_ = IMAGE_BITMAP;
    HANDLE image_ = nullptr;
};

LRESULT Static::handle(UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
    case WM_PAINT:
        paint();
        return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
    case WM_MOUSEMOVE:
        // Without SS_NOTIFY the parent gets the stylus as if the label were not there. With it,
        // lifts and moves end here and only downs and double taps are reported.
        if (!(style() & SS_NOTIFY))
            return pass_to_parent(msg, wp, lp);
        if (msg == WM_LBUTTONDOWN)
            command(STN_CLICKED);
        else if (msg == WM_LBUTTONDBLCLK)
            command(STN_DBLCLK);
        return 0;
    case WM_ENABLE:
        invalidate();
        if (style() & SS_NOTIFY)
            command(wp ? STN_ENABLE : STN_DISABLE);
        return 0;
    case WM_GETDLGCODE:
        return DLGC_STATIC;
    case STM_SETIMAGE:
        return set_image(static_cast<UINT>(wp), reinterpret_cast<HANDLE>(lp));
    case STM_GETIMAGE:
        // Asking for the kind that is not held gives 0, even when an image is set.
        return wp == image_kind_ ? reinterpret_cast<LRESULT>(image_) : 0;
    case STM_SETICON:
        return set_image(IMAGE_ICON, reinterpret_cast<HANDLE>(wp));
    case STM_GETICON:
        return image_kind_ == IMAGE_ICON ? reinterpret_cast<LRESULT>(image_) : 0;
    default:
        return ControlWindow::handle(msg, wp, lp);
    }
}

// Returns the image it replaces when that was of the same kind, otherwise 0. An unknown kind
// changes nothing, and a null image clears the picture.
LRESULT Static::set_image(UINT kind, HANDLE image) {
    if (kind != IMAGE_BITMAP && kind != IMAGE_ICON)
        return 0;
    HANDLE old = kind == image_kind_ ? image_ : nullptr;
    image_kind_ = kind;
    image_ = image;
    invalidate();
    return reinterpret_cast<LRESULT>(old);
}

void Static::paint_image(HDC hdc, const RECT& rc) const {
    if (!image_)
        return;
    // Centred, a 40 wide image in a 100 wide control starts at 30. One 160 wide starts at -30 and
    // loses both edges alike. The sums take rc to start at 0, 0.
    bool centre = (style() & SS_CENTERIMAGE) != 0;
    if (image_kind_ == IMAGE_ICON) {
        SIZE s = resources::icon_size(static_cast<HICON>(image_));
        int x = centre ? (rc.right - s.cx) / 2 : 0, y = centre ? (rc.bottom - s.cy) / 2 : 0;
        DrawIconEx(hdc, x, y, static_cast<HICON>(image_), 0, 0, 0, nullptr, DI_NORMAL);
        return;
    }
    BITMAP bm{};
    if (!GetObjectW(image_, sizeof bm, &bm))
        return;
    int x = centre ? (rc.right - bm.bmWidth) / 2 : 0,
        y = centre ? (rc.bottom - bm.bmHeight) / 2 : 0;
    HDC mem = CreateCompatibleDC(hdc);
    HGDIOBJ old = SelectObject(mem, image_);
    BitBlt(hdc, x, y, bm.bmWidth, bm.bmHeight, mem, 0, 0, SRCCOPY);
    // The bitmap is taken out before the DC goes, as a bitmap can be selected into only one DC at
    // a time.
    SelectObject(mem, old);
    DeleteDC(mem);
}

void Static::paint() {
    PaintScope ps(hwnd());
    HDC hdc = ps.dc();
    RECT rc = client();
    HBRUSH brush = control_colors(WM_CTLCOLORSTATIC, hdc);
    // Read after control_colors, since whoever answers WM_CTLCOLORSTATIC may set the text colour
    // on this DC.
    COLORREF ink = GetTextColor(hdc);
    FillRect(hdc, &rc, brush);
    DWORD t = type();
    // The style decides, not the image: one set on a text control is kept but not drawn.
    if (t == SS_BITMAP || t == SS_ICON) {
        paint_image(hdc, rc);
        return;
    }
    UINT format = DT_EXPANDTABS;
    if (t == SS_CENTER)
        format |= DT_CENTER | DT_WORDBREAK;
    else if (t == SS_RIGHT)
        format |= DT_RIGHT | DT_WORDBREAK;
    else if (t == SS_LEFTNOWORDWRAP)
        format |= DT_LEFT | DT_SINGLELINE;
    else
        format |= DT_LEFT | DT_WORDBREAK;
    if (style() & SS_NOPREFIX)
        format |= DT_NOPREFIX;
    // DT_VCENTER works only together with DT_SINGLELINE, so centred text gives up wrapping.
    if ((style() & SS_CENTERIMAGE) && (t == SS_LEFT || t == SS_CENTER || t == SS_RIGHT))
        format = (format & ~DT_WORDBREAK) | DT_SINGLELINE | DT_VCENTER;
    draw_text(hdc, font(), text(), rc, format, enabled() ? ink : sys(COLOR_GRAYTEXT));
}

} // namespace

void register_static_class() {
    register_control_class(WC_STATIC, control_proc<Static>, 0);
}

} // namespace handheld::controls
