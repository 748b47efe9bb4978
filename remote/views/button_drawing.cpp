// Drawing a button view: the face tinted with the button's colour and shaded, blended with what
// lies under it; the label; the function-key overlay; the design-mode outline.
#include "platform/gdi/gdi.h"
#include "remote/views/button_view.h"
#include "remote/views/view_settings.h"

namespace {

constexpr COLORREF kWhite = 0x00FFFFFF;
constexpr int kPlainShade = 170;

// Shade 170 gives the channel itself, lower darkens it towards black, higher lightens it
// towards white.
int Shade(int channel, int shade) {
    if (shade < kPlainShade)
        return channel * shade / kPlainShade;
    // The upper range is 85 steps wide, from 170 to 255. For channel 100, shade 85 gives 50, shade
    // 170 gives 100, shade 212 gives 126 + 50 = 176 and shade 255 gives 255.
    return (shade - kPlainShade) * 255 / 85 + (255 - shade) * channel / 85;
}

// Coverage 0 gives the lower value and 255 the upper one. Each term is rounded down by itself: 200
// under 100 at coverage 128 gives 99 + 50 = 149.
int Blend(int under, int over, int coverage) {
    return under * (255 - coverage) / 255 + coverage * over / 255;
}

struct Rgb {
    int r, g, b;
};

Rgb FromColorRef(COLORREF c) {
    return {GetRValue(c), GetGValue(c), GetBValue(c)};
}

} // namespace

// While learning, a button without codes appears in the grey of its colour's brightness, so pure
// red becomes 76, 76, 76. The model must exist; DrawTinted checks that before calling.
COLORREF CButtonView::ButtonColor() const {
    COLORREF color = m_model->GetColor();
    if (m_mode == RemoteLearning && m_model->GetCodeCount() == 0) {
        const auto grey = static_cast<BYTE>(0.299 * GetRValue(color) + 0.587 * GetGValue(color) +
                                            0.114 * GetBValue(color));
        color = RGB(grey, grey, grey);
    }
    return color;
}

// Each face pixel holds data, not a colour: byte 0 is the coverage, byte 1 the shade when pressed
// and byte 2 the shade when not. The shaded colour is blended over the backdrop k by that
// coverage.
void CButtonView::DrawTinted(CDC* dc, CPoint at, const CDibSurface* background, BOOL pressed) {
    if (!dc || !m_model || m_model->GetFace().IsEmpty() || m_faceSurface.IsEmpty())
        return;
    const CDeviceEntry& device = CurrentDeviceEntry();
    const bool plainBackground = m_mode == RemoteLearning || m_mode == RemoteDesign;
    // This backdrop counts only when the caller passes no background; with one, k is chosen again
    // for each pixel.
    const Rgb fixedK = FromColorRef(plainBackground ? kWhite : device.m_backgroundColor);
    const Rgb color = FromColorRef(ButtonColor());
    const bool transparent = device.m_transparentButtons != FALSE;
    const bool picture = background && !background->IsEmpty();
    const int width = m_faceSurface.GetWidth();
    const int height = m_faceSurface.GetHeight();

    CDibSurface screen;
    if (!screen.Create(dc, width, height))
        return;
    // The current screen content is fetched first because pixels with coverage 0 are skipped and
    // go back unchanged in the final blit.
    BitBlt(screen.GetDC(), 0, 0, width, height, dc->m_hDC, at.x, at.y, SRCCOPY);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const BYTE* face = m_faceSurface.PixelAt(x, y);
            const int coverage = face[0];
            if (coverage == 0)
                continue;
            Rgb k = fixedK;
            Rgb p = color;
            if (background) {
                // Beyond the picture (or without one) the device's colour lies under the button.
                const int bx = at.x + x;
                const int by = at.y + y;
                k = FromColorRef(device.m_backgroundColor);
                // A button can reach past the picture's edges on any side, so both ends of each
                // axis are checked before PixelAt.
                if (picture && bx >= 0 && by >= 0 && bx < background->GetWidth() &&
                    by < background->GetHeight()) {
                    const BYTE* under = background->PixelAt(bx, by);
                    // Surface pixels are stored blue, green, red, so index 2 is the red channel.
                    k = {under[2], under[1], under[0]};
                }
                // A transparent button takes the backdrop as its own colour, so the face only
                // darkens or lightens what lies below. Without a background it keeps its own
                // colour.
                if (transparent)
                    p = k;
            }
            const int shade = pressed ? face[1] : face[2];
            BYTE* out = screen.PixelAt(x, y);
            out[2] = static_cast<BYTE>(Blend(k.r, Shade(p.r, shade), coverage));
            out[1] = static_cast<BYTE>(Blend(k.g, Shade(p.g, shade), coverage));
            out[0] = static_cast<BYTE>(Blend(k.b, Shade(p.b, shade), coverage));
        }
    }
    BitBlt(dc->m_hDC, at.x, at.y, width, height, screen.GetDC(), 0, 0, SRCCOPY);
}

void CButtonView::DrawFace(CDC* dc, CPoint point) {
    DrawTinted(dc, point, nullptr, FALSE);
}

// Later steps cover earlier ones: face, label, overlay, outline. A press moves the label one pixel
// right and down, while the overlay stays where it is.
void CButtonView::Draw(CDC* dc, const CDibSurface* background) {
    if (!dc)
        return;
    DrawTinted(dc, m_position, background, m_pressed);
    m_label.Draw(dc, m_pressed ? m_labelPosition + CPoint(1, 1) : m_labelPosition);
    if (m_model && m_model->GetKind() == kFunctionKeyButton &&
        (m_model->GetFace() == L"F_LEFT" || m_model->GetFace() == L"F_RIGHT") &&
        !m_overlaySurface.IsEmpty()) {
        BitBlt(dc->m_hDC, m_position.x + m_overlayOffset.x, m_position.y + m_overlayOffset.y,
               m_overlaySurface.GetWidth(), m_overlaySurface.GetHeight(), m_overlaySurface.GetDC(),
               0, 0, SRCCOPY);
    }
    if (m_selected) {
        const CRect r = GetRect();
        // Polyline does not close the shape, so the first corner is repeated as the fifth point.
        const POINT outline[5] = {{r.left, r.top},
                                  {r.right, r.top},
                                  {r.right, r.bottom},
                                  {r.left, r.bottom},
                                  {r.left, r.top}};
        dc->Polyline(outline, 5);
    }
}
