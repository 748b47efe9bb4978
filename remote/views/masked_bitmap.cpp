/*
 * Loads a label's image and mask as a pair, gives both the same turn and copies each into a
 * surface. Drawing and the size getters read only the surfaces, so a new label or rotation shows
 * once Load has run again. Reload does that with the remembered name.
 */
#include "remote/views/masked_bitmap.h"

#include "platform/gdi/gdi.h"
#include "remote/views/bitmap_rotation.h"
#include "remote/views/face_library.h"
#include "remote/views/view_settings.h"

namespace {

// The button rotation setting: 0 none, 1 a quarter turn clockwise, 2 a half turn, 3 a quarter
// turn counter-clockwise.
void TurnByRotation(CBitmap& bitmap, DWORD rotation) {
    switch (rotation) {
    case 1:
        RotateBitmap90Depth(&bitmap, 24, kTurnClockwise);
        break;
    case 2:
        RotateBitmap90Depth(&bitmap, 24, kTurnClockwise);
        RotateBitmap90Depth(&bitmap, 24, kTurnClockwise);
        break;
    case 3:
        RotateBitmap90Depth(&bitmap, 24, kTurnCounterClockwise);
        break;
    default:
        break;
    }
}

} // namespace

CMaskedBitmap::CMaskedBitmap(const CString& name) {
    Load(name);
}

void CMaskedBitmap::Load(const CString& name) {
    m_name = name;
    LoadFaceBitmap(m_image, name);
    LoadFaceBitmap(m_mask, name + L"_MASK");
    // Read once for both bitmaps: with different turns the mask would clear other pixels than the
    // image fills.
    const DWORD rotation = CurrentButtonRotation();
    TurnByRotation(m_image, rotation);
    TurnByRotation(m_mask, rotation);
    m_imageSurface.RecreateFromBitmap(nullptr, &m_image);
    m_maskSurface.RecreateFromBitmap(nullptr, &m_mask);
}

void CMaskedBitmap::Reload() {
    Load(m_name);
}

void CMaskedBitmap::Draw(CDC* dc, CPoint point) {
    if (!dc)
        return;
    // A white mask pixel keeps the background, a black one sets it to 0, where the XOR below then
    // gives the image's own colour. Where the image is black, the XOR changes nothing.
    BitBlt(dc->m_hDC, point.x, point.y, m_maskSurface.GetWidth(), m_maskSurface.GetHeight(),
           m_maskSurface.GetDC(), 0, 0, SRCAND);
    BitBlt(dc->m_hDC, point.x, point.y, m_imageSurface.GetWidth(), m_imageSurface.GetHeight(),
           m_imageSurface.GetDC(), 0, 0, SRCINVERT);
}

void CMaskedBitmap::DrawCentered(CDC* dc, const CRect& rect) {
    // Right and bottom serve as width and height: in a rectangle 100 wide, a label 40 wide starts
    // at x = 30.
    Draw(dc, CPoint((rect.right - GetWidth()) / 2, (rect.bottom - GetHeight()) / 2));
}
