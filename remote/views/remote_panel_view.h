// The on-screen remote of a device: a child window (240 by 270 in portrait, 270 by 240 in
// landscape) that paints the device's background and its button views, and turns taps, drags,
// arrow keys and hardware keys into button actions. The main panel shows the ordinary buttons,
// the function panel the function keys.
#pragma once

#include "platform/classlib/collections.h"
#include "platform/classlib/ctrl_wrappers.h"
#include "platform/classlib/wnd.h"
#include "remote/model/button_layout.h"
#include "remote/model/button_visitor.h"
#include "remote/views/button_view.h"
#include "remote/views/dib_surface.h"
#include "remote/views/remote_mode.h"
#include "remote/views/screen_orientation.h"

// Panel kinds, the kinds of the buttons they show.
constexpr LONG kMainPanel = kMainButton;
constexpr LONG kFunctionPanel = kFunctionKeyButton;

// The panel's size: 240 by 270 in portrait, 270 by 240 in landscape.
constexpr int kPanelLong = 270;
constexpr int kPanelShort = 240;
CRect PanelRectFor(ScreenOrientation orientation);

// Commands of the design-mode menus.
constexpr UINT ID_EDIT_ADDBUTTON = 32789;
constexpr UINT ID_BUTTON_PROPERTIES = 32793;
constexpr UINT ID_BUTTON_DELETE = 32794;
constexpr UINT IDR_ADD_MENU = 165;
constexpr UINT IDR_BUTTON_MENU = 166;

class CRemotePanelView : public CWnd, public CButtonVisitor, public COrientationLayout {
  public:
    CRemotePanelView(CButtonLayout* layout, LONG kind);
    ~CRemotePanelView() override;

    virtual void ReloadBackground();
    virtual void SetNormalMode();
    virtual void SetLearningMode();
    virtual void SetDesignMode();

    // Offers the point to each view in panel order; the first that handles it is returned.
    CButtonView* ForEachButton(ButtonPointOperation operation, CPoint point);
    // Taps the first button with that command name (voice commands).
    void PressByName(const CString& name);
    // The visitor operation: a view for a button of this panel's kind.
    void VisitButton(CButtonModel* button) override { AddButtonView(button); }
    void AddButtonView(CButtonModel* button);

    void LayoutPortrait() override;
    void LayoutLandscape() override;
    void CreatePortrait() override;
    void CreateLandscape() override;

    BOOL PreTranslateMessage(MSG* msg) override;

    RemoteMode GetMode() const { return m_mode; }
    LONG GetKind() const { return m_kind; }
    int GetViewCount() const { return static_cast<int>(m_views.GetCount()); }
    CButtonView* GetView(int index) const;

  protected:
    afx_msg int OnCreate(LPCREATESTRUCT cs);
    afx_msg void OnDestroy();
    afx_msg void OnPaint();
    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    afx_msg void OnLButtonUp(UINT flags, CPoint point);
    afx_msg void OnMouseMove(UINT flags, CPoint point);
    afx_msg void OnKeyDown(UINT key, UINT repeat, UINT flags);
    afx_msg void OnActivate(UINT state, CWnd* other, BOOL minimized);
    afx_msg void OnAddButton();
    afx_msg void OnButtonProperties();
    afx_msg void OnButtonDelete();
    DECLARE_MESSAGE_MAP()

  private:
    void SetMode(RemoteMode mode, void (CButtonView::*apply)());
    void MakeBackgroundSurface();
    void LoadPicture();
    void TurnPicture(int direction);
    const CDibSurface* BackgroundForViews() const;
    void PaintBackground(CDC& dc, const CRect& client);
    bool OwnsView(const CButtonView* view) const;
    void DrawView(CButtonView* view);
    void RedrawPanel();
    void DesignStylusDown(CPoint point);
    void ShowPopup(CMenu& menu, CPoint point);
    void RegisterHotKeys();
    void UnregisterHotKeys();
    void UnregisterHotKey(const CButtonView* view);

    RemoteMode m_mode = RemoteNormal;
    CButtonLayout* m_layout;
    LONG m_kind;
    CBitmap m_picture;
    CDibSurface m_background;
    CList<CButtonView*, CButtonView*> m_views{10};
    CDC m_memoryDC;
    CMenu m_addMenu;
    CMenu m_buttonMenu;
    BOOL m_hotKeysHeld = FALSE;
};
