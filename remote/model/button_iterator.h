// A walk over a device's buttons for the screens that do not hold the layout (the voice page of
// the settings sheet).
#pragma once

#include "platform/classlib/collections.h"
#include "platform/classlib/cstring.h"
#include "remote/model/button_model.h"

class CButtonIteratorBase {
  public:
    virtual ~CButtonIteratorBase() = default;
    // Makes the first button current; false when there is none.
    virtual BOOL First() = 0;
    // Moves to the next button; false at the end.
    virtual BOOL Next() = 0;
    virtual BOOL IsValid() const = 0;
    // The current button's names; empty without a current button.
    virtual CString GetKeyName() const = 0;
    virtual CString GetCommandName() const = 0;
    // Sends the current button's codes; false without a current button.
    virtual BOOL Send() = 0;
};

class CButtonIterator : public CButtonIteratorBase {
  public:
    // `buttons` may be null: the walk is then always empty.
    explicit CButtonIterator(CList<CButtonModel>* buttons) : m_buttons(buttons) {}

    BOOL First() override;
    BOOL Next() override;
    BOOL IsValid() const override { return m_current != nullptr; }
    CString GetKeyName() const override;
    CString GetCommandName() const override;
    BOOL Send() override;
    // Whether the current button has at least one code.
    BOOL HasCodes() const;

  private:
    CButtonModel* Current() const;

    CList<CButtonModel>* m_buttons;
    POSITION m_current = nullptr;
};
