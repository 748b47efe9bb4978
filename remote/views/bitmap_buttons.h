// The bitmap buttons of dialogs and pages: a plain one that never turns a held stylus into a
// gesture, one that swaps between two face sets on every press, and one with a caption drawn
// over its face that turns with the screen.
#pragma once

#include "platform/classlib/ctrl_wrappers.h"
#include "remote/views/screen_orientation.h"

class CPlainBitmapButton : public CBitmapButton {
  protected:
    afx_msg BOOL OnGesture(NMHDR* header, LRESULT* result);
    DECLARE_MESSAGE_MAP()
};

class CToggleBitmapButton : public CPlainBitmapButton {
  public:
    CToggleBitmapButton() = default;
    ~CToggleBitmapButton() override;

    // Resource ids of set A (normal, selected, focused, disabled) and of set B; 0 loads nothing.
    // Set A is shown afterwards.
    BOOL LoadBitmaps(UINT a1, UINT a2, UINT a3, UINT a4, UINT b1, UINT b2, UINT b3, UINT b4);
    BOOL LoadBitmaps(LPCTSTR a1, LPCTSTR a2, LPCTSTR a3, LPCTSTR a4, LPCTSTR b1, LPCTSTR b2,
                     LPCTSTR b3, LPCTSTR b4);
    // Shows the other set; with `redraw` the button is drawn again at once.
    void SetState(BOOL redraw);
    // 0 while set A is shown, 1 while set B is.
    BOOL GetSetShown() const { return m_setShown; }
    void DrawItem(LPDRAWITEMSTRUCT dis) override;

  private:
    BOOL LoadSet(const LPCTSTR names[8]);
    // The base's four face slots only borrow the handles of the shown set.
    void ShowSet(int set);
    void ReleaseSlots();

    CBitmap m_faces[8];
    BOOL m_wasPressed = FALSE;
    BOOL m_setShown = FALSE;
};

class CRotatedCaptionButton : public CPlainBitmapButton, public COrientationLayout {
  public:
    void SetCaption(const CString& caption) { m_caption = caption; }
    const CString& GetCaption() const { return m_caption; }
    // Turns the four faces a quarter turn (1 clockwise, else counter-clockwise) and sizes the
    // button to them.
    void Rotate(int direction);

    void LayoutPortrait() override;
    void LayoutLandscape() override;
    void CreatePortrait() override;
    void CreateLandscape() override;
    void DrawItem(LPDRAWITEMSTRUCT dis) override;

  protected:
    afx_msg int OnCreate(LPCREATESTRUCT cs);
    DECLARE_MESSAGE_MAP()

  private:
    void DrawLandscapeCaption(CDC* dc, const RECT& item);

    CString m_caption;
};
