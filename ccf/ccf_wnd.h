// The base of the panel library's windows: a window object that owns the objects of its child
// windows, in the order they were added, and creates and destroys their windows with its own.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/classlib/window_classes.h"

class CCFWnd : public CWnd {
  public:
    CCFWnd();
    ~CCFWnd() override;

    // Appends a child object, taken over; no window is created.
    void AddChild(std::unique_ptr<CCFWnd> child);
    // Creates the child's window (when this window exists), then appends it.
    void AddAndCreateChild(std::unique_ptr<CCFWnd> child);
    // Calls fn for every child in order; the logical AND of the results (true when empty).
    bool ForEach(const std::function<bool(CCFWnd* parent, CCFWnd* child)>& fn);
    size_t ChildCount() const { return children_.size(); }

    // A child window: no class or title, visible, clipping its siblings, an empty rectangle at
    // (0, 0) (the child's PreCreateWindow places it), this window as parent, id 0.
    virtual BOOL CreateChildWindow(CCFWnd* child);
    virtual BOOL DestroyChildWindow(CCFWnd* child);
    // Destroys the child object (its window and its own children with it).
    virtual bool DeleteChild(CCFWnd* child);
    virtual void RemoveAllChildren();

    // Creates this window, then the windows of all children.
    BOOL Create(LPCTSTR class_name, LPCTSTR window_name, DWORD style, const RECT& rect,
                CWnd* parent, UINT id, CCreateContext* context = nullptr) override;
    // Destroys the children's windows, then this one.
    BOOL DestroyWindow() override;

  protected:
    // Creation hook of the subclasses: the window's size, and where it is placed.
    static void SetCreateSize(CREATESTRUCT& cs, int width, int height);

    afx_msg void OnPaint();
    DECLARE_MESSAGE_MAP()

  private:
    void HideBeforeTakingDown();

    std::vector<std::unique_ptr<CCFWnd>> children_;
};
