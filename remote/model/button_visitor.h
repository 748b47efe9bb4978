// The one-operation interface through which a layout hands its buttons to the panel and the
// dialogs.
#pragma once

class CButtonModel;

class CButtonVisitor {
  public:
    virtual void VisitButton(CButtonModel* button) = 0;

  protected:
    ~CButtonVisitor() = default;
};
