/*
 * Places a button's face, label and overlay for the screen's orientation and turns stylus events
 * into pressing, selecting and dragging. The model keeps portrait coordinates, from which PlaceFor
 * derives the place on the panel; MoveBy shifts both, turning the step back for the model in
 * landscape. The stylus operations all start from HitTest, which reads the face's pixels, so the
 * surfaces must be rebuilt whenever the bitmaps turn.
 */
#include "remote/views/button_view.h"

#include "remote/app/trace_log.h"
#include "remote/views/bitmap_rotation.h"
#include "remote/views/face_library.h"

namespace {

// The panel is 240 wide in portrait; landscape shows the portrait layout turned a quarter turn
// counter-clockwise, like the faces.
constexpr int kPortraitPanelWidth = 240;

// Shared by all views: a drag moves one view at a time.
CPoint g_lastDragPoint;

CString ModelFace(const CButtonModel* model) {
    return model ? model->GetFace() : CString();
}

CString ModelLabel(const CButtonModel* model) {
    return model ? model->GetLabel() : CString();
}

} // namespace

CButtonView::CButtonView(CWnd* panel, CButtonModel* model, BOOL design)
    : m_mode(design ? RemoteDesign : RemoteNormal), m_panel(panel), m_model(model),
      m_label(ModelLabel(model)) {
    LoadFaceBitmap(m_face, ModelFace(model));
    m_faceSurface.RecreateFromBitmap(nullptr, &m_face);
    // Taken before any turn: afterwards the surface's width may be the portrait height, while
    // PlaceFor needs the portrait width.
    m_portraitFaceWidth = m_faceSurface.GetWidth();
    LoadFaceBitmap(m_overlay, L"IDB_BTNFACE");
    m_overlaySurface.RecreateFromBitmap(nullptr, &m_overlay);
}

CButtonView::~CButtonView() = default;

// Layout.

void CButtonView::TurnFaceAndOverlay(int direction) {
    RotateBitmap90Depth(&m_face, 24, direction);
    RotateBitmap90Depth(&m_overlay, 24, direction);
    // The surfaces hold copies: without this, HitTest would go on testing the shape from before
    // the turn.
    m_faceSurface.RecreateFromBitmap(nullptr, &m_face);
    m_overlaySurface.RecreateFromBitmap(nullptr, &m_overlay);
}

// Undoes the turn of CreateLandscape, so the view must be in landscape before; CreatePortrait
// alone turns nothing.
void CButtonView::LayoutPortrait() {
    TurnFaceAndOverlay(kTurnClockwise);
    CreatePortrait();
}

void CButtonView::LayoutLandscape() {
    CreateLandscape();
}

void CButtonView::CreatePortrait() {
    PlaceFor(false);
}

void CButtonView::CreateLandscape() {
    TurnFaceAndOverlay(kTurnCounterClockwise);
    PlaceFor(true);
}

void CButtonView::PlaceFor(bool landscape) {
    const int x = m_model ? m_model->GetX() : 0;
    const int y = m_model ? m_model->GetY() : 0;
    // In landscape the portrait y becomes x, and the face's right edge becomes its top: a face 60
    // wide at (20, 50) goes to (50, 240 - 20 - 60) = (50, 160).
    m_position =
        landscape ? CPoint(y, kPortraitPanelWidth - x - m_portraitFaceWidth) : CPoint(x, y);
    ComputeLabelPosition(landscape);
    const CString face = ModelFace(m_model);
    if (face == L"F_LEFT")
        m_overlayOffset = landscape ? CPoint(12, 12) : CPoint(39, 12);
    else if (face == L"F_RIGHT")
        m_overlayOffset = landscape ? CPoint(12, 39) : CPoint(12, 12);
}

CPoint CButtonView::PortraitPointOf(CPoint panelPoint, bool landscape) {
    return landscape ? CPoint(kPortraitPanelWidth - panelPoint.y, panelPoint.x) : panelPoint;
}

void CButtonView::ComputeLabelPosition(bool landscape) {
    int dx = 0;
    int dy = 0;
    // Without a centre (dx, dy) is (0, 0) and the label is centred on the face's top left corner.
    // With the face at (20, 50), the centre at (30, 15) and a label of 24 by 10, the label starts
    // at (38, 60).
    FindLabelCentre(ModelFace(m_model), landscape, dx, dy);
    m_labelPosition = CPoint(m_position.x + dx - m_label.GetWidth() / 2,
                             m_position.y + dy - m_label.GetHeight() / 2);
}

void CButtonView::ReloadLabel() {
    m_label.Reload();
}

void CButtonView::Refresh() {
    m_label.Load(ModelLabel(m_model));
    ComputeLabelPosition(GetScreenOrientation() == kLandscape);
}

// Modes.

void CButtonView::Reset() {
    m_mode = RemoteNormal;
    m_selected = FALSE;
}

void CButtonView::Learn() {
    m_mode = RemoteLearning;
}

void CButtonView::Design() {
    m_mode = RemoteDesign;
}

// Geometry.

CRect CButtonView::GetRect() const {
    return CRect(m_position.x, m_position.y, m_position.x + m_faceSurface.GetWidth(),
                 m_position.y + m_faceSurface.GetHeight());
}

BOOL CButtonView::HitTest(CPoint point) const {
    // PtInRect leaves out the right and bottom edges, so a point that passes lies inside the
    // surface, as PixelAt requires.
    if (!GetRect().PtInRect(point) || m_faceSurface.IsEmpty())
        return FALSE;
    // Only the blue byte decides: where it is 0, the point counts as outside the face's shape.
    return m_faceSurface.PixelAt(point.x - m_position.x, point.y - m_position.y)[0] != 0;
}

void CButtonView::MoveBy(int dx, int dy) {
    m_position.Offset(dx, dy);
    m_labelPosition.Offset(dx, dy);
    if (!m_model)
        return;
    // The reverse of the turn in PlaceFor: 5 right and 3 down on the landscape panel is x - 3, y +
    // 5 in the model.
    if (GetScreenOrientation() == kLandscape)
        m_model->MoveBy(-dy, dx);
    else
        m_model->MoveBy(dx, dy);
}

// Stylus.

BOOL CButtonView::OnStylusDown(CPoint point, BOOL& redraw, BOOL& handled) {
    if (!HitTest(point))
        return FALSE;
    if (m_mode == RemoteDesign) {
        g_lastDragPoint = point;
        m_selected = TRUE;
    } else if (!m_pressed) {
        m_pressed = TRUE;
        CString name = m_model && !m_model->GetCommandName().IsEmpty() ? m_model->GetCommandName()
                                                                       : CString(L"unknown");
        CTraceLog::GetInstance().Write(L"button '" + name + L"' was pressed");
        redraw = TRUE;
    }
    handled = TRUE;
    return TRUE;
}

BOOL CButtonView::OnStylusUp(CPoint point, BOOL& redraw, BOOL& handled) {
    if (!HitTest(point))
        return FALSE;
    if (m_pressed) {
        m_pressed = FALSE;
        redraw = TRUE;
    }
    handled = TRUE;
    return TRUE;
}

BOOL CButtonView::OnStylusMove(CPoint point, BOOL& redraw, BOOL& handled) {
    // Tested at the place before the move. While dragging, a point off the face moves nothing and
    // keeps the last drag point, so a stylus that comes back moves the view by the whole distance
    // since then.
    const BOOL hit = HitTest(point);
    if (m_mode == RemoteDesign && m_selected) {
        if (!hit)
            return FALSE;
        MoveBy(point.x - g_lastDragPoint.x, point.y - g_lastDragPoint.y);
        g_lastDragPoint = point;
        redraw = TRUE;
        handled = TRUE;
        return TRUE;
    }
    if (!m_pressed)
        return hit;
    // Sliding off the face releases the button; sliding back does not press it again, as only
    // OnStylusDown sets the flag.
    if (!hit) {
        m_pressed = FALSE;
        redraw = TRUE;
    }
    handled = TRUE;
    return hit;
}

BOOL CButtonView::DeselectIfOutside(CPoint point, BOOL& redraw, BOOL& handled) {
    if (HitTest(point))
        return TRUE;
    if (!m_selected)
        return FALSE;
    m_selected = FALSE;
    redraw = TRUE;
    handled = TRUE;
    return FALSE;
}

BOOL CButtonView::HitTestOnly(CPoint point, BOOL&, BOOL& handled) {
    if (!HitTest(point))
        return FALSE;
    handled = TRUE;
    return TRUE;
}
