/*
 * Paints a white ground, then the rounded shape, then the label, so the corners outside the shape
 * stay white. The model is read at every paint, so after changing it the owner only has to
 * invalidate this window.
 */
#include "remote/dialogs/button_preview.h"

#include "remote/views/gdi_guards.h"
#include "remote/views/masked_bitmap.h"

BEGIN_MESSAGE_MAP(CButtonPreview, CWnd)
ON_WM_PAINT()
END_MESSAGE_MAP()

void CButtonPreview::OnPaint() {
    CPaintDC dc(this);
    CRect client;
    GetClientRect(&client);
    dc.FillSolidRect(&client, RGB(255, 255, 255));
    if (!m_model)
        return;
    CBrush brush;
    brush.CreateSolidBrush(m_model->GetColor());
    {
        // The selection object ends with this block, before the label is drawn and before the
        // brush is destroyed.
        CGdiObjectSelection selected(&dc, &brush);
        dc.RoundRect(&client, CPoint(10, 10));
    }
    CMaskedBitmap label(m_model->GetLabel());
    label.DrawCentered(&dc, client);
}
