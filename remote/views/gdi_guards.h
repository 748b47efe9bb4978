// Scoped changes of a device context: each guard puts back what it changed when it goes, so
// drawing code can leave early without leaving a DC in a changed state. With a null CDC a guard
// does nothing.
#pragma once

#include "platform/classlib/dc.h"

class CGdiSelection {
  public:
    explicit CGdiSelection(CDC* dc) : m_dc(dc) {}
    CGdiSelection(const CGdiSelection&) = delete;
    CGdiSelection& operator=(const CGdiSelection&) = delete;

  protected:
    ~CGdiSelection() = default;
    CDC* m_dc;
};

class CGdiObjectSelection : public CGdiSelection {
  public:
    CGdiObjectSelection(CDC* dc, CGdiObject* object)
        : CGdiSelection(dc), m_old(dc && object ? dc->SelectObject(object->m_hObject) : nullptr) {}
    ~CGdiObjectSelection() {
        if (m_dc && m_old)
            m_dc->SelectObject(m_old);
    }

  private:
    HGDIOBJ m_old;
};

// A value of the DC (text colour, background colour, background mode) set for the guard's life.
template <class Value, Value (CDC::*Set)(Value)> class CDcValueSelection : public CGdiSelection {
  public:
    CDcValueSelection(CDC* dc, Value value)
        : CGdiSelection(dc), m_old(dc ? (dc->*Set)(value) : Value{}) {}
    ~CDcValueSelection() {
        if (m_dc)
            (m_dc->*Set)(m_old);
    }

  private:
    Value m_old;
};

using CTextColorSelection = CDcValueSelection<COLORREF, &CDC::SetTextColor>;
using CBkColorSelection = CDcValueSelection<COLORREF, &CDC::SetBkColor>;
// Mode 1 transparent, 2 opaque.
using CBkModeSelection = CDcValueSelection<int, &CDC::SetBkMode>;
