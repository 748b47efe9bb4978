// One button of a remote device on the panel: drawn from the face library (a face tinted with the
// button's colour and shaded, a label over it), hit-tested against the face's own shape, turned
// and moved with the screen, and pressed: sending in normal mode, capturing a code in learning
// mode, selected and dragged in design mode.
#pragma once

#include "platform/classlib/wnd.h"
#include "remote/model/button_model.h"
#include "remote/views/dib_surface.h"
#include "remote/views/masked_bitmap.h"
#include "remote/views/remote_mode.h"
#include "remote/views/screen_orientation.h"

class CButtonView : public COrientationLayout {
  public:
    // `panel` shows the view (its hint's parent, invalidated by a press); `model` belongs to the
    // layout and may be null.
    CButtonView(CWnd* panel, CButtonModel* model, BOOL design);
    ~CButtonView() override;

    void LayoutPortrait() override;
    void LayoutLandscape() override;
    void CreatePortrait() override;
    void CreateLandscape() override;

    virtual void ReloadLabel();
    virtual void Reset();
    virtual void Learn();
    virtual void Design();
    // Draws face, label, overlay and selection; `background` is the panel's picture (or null).
    virtual void Draw(CDC* dc, const CDibSurface* background);
    // The tinted face alone at a point, without a picture under it.
    virtual void DrawFace(CDC* dc, CPoint point);

    // The point operations the panel walks its views with: each may ask for a redraw of the
    // view and stop the walk (handled); the result tells whether the point hit.
    virtual BOOL DeselectIfOutside(CPoint point, BOOL& redraw, BOOL& handled);
    virtual BOOL OnStylusDown(CPoint point, BOOL& redraw, BOOL& handled);
    virtual BOOL OnStylusUp(CPoint point, BOOL& redraw, BOOL& handled);
    virtual BOOL OnStylusMove(CPoint point, BOOL& redraw, BOOL& handled);
    virtual BOOL HitTestOnly(CPoint point, BOOL& ignored, BOOL& handled);

    // After the button's properties changed: the label again, centred at the current place.
    void Refresh();
    CRect GetRect() const;
    BOOL HitTest(CPoint point) const;
    void MoveBy(int dx, int dy);
    // Sends, learns or does nothing, by mode; blocks while the stylus stays down.
    void Press();
    // The text of the hint shown while a code is learned, at most 999 units.
    static CString LearningHintText();
    // A point of the panel as the model's portrait layout has it: in landscape the panel shows
    // that layout turned a quarter turn counter-clockwise.
    static CPoint PortraitPointOf(CPoint panelPoint, bool landscape);

    CButtonModel* GetModel() const { return m_model; }
    RemoteMode GetMode() const { return m_mode; }
    BOOL IsSelected() const { return m_selected; }
    BOOL IsPressed() const { return m_pressed; }
    CPoint GetPosition() const { return m_position; }
    CPoint GetLabelPosition() const { return m_labelPosition; }

  private:
    void PlaceFor(bool landscape);
    void ComputeLabelPosition(bool landscape);
    void TurnFaceAndOverlay(int direction);
    void DrawTinted(CDC* dc, CPoint at, const CDibSurface* background, BOOL pressed);
    COLORREF ButtonColor() const;
    void PressNormal();
    void PressLearning();

    RemoteMode m_mode;
    CWnd* m_panel;
    CButtonModel* m_model;
    CPoint m_position;
    CBitmap m_face;
    CDibSurface m_faceSurface;
    int m_portraitFaceWidth = 0;
    CMaskedBitmap m_label;
    CPoint m_labelPosition;
    CBitmap m_overlay;
    CDibSurface m_overlaySurface;
    CPoint m_overlayOffset;
    BOOL m_pressed = FALSE;
    BYTE m_selected = FALSE;
};

// The pointer to a point operation, as the panel walks its views with it.
using ButtonPointOperation = BOOL (CButtonView::*)(CPoint, BOOL&, BOOL&);
