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

class CTextColorSelection : public CGdiSelection {
  public:
    CTextColorSelection(CDC* dc, COLORREF color)
        : CGdiSelection(dc), m_old(dc ? dc->SetTextColor(color) : 0) {}
    ~CTextColorSelection() {
        if (m_dc)
            m_dc->SetTextColor(m_old);
    }

  private:
    COLORREF m_old;
};

class CBkColorSelection : public CGdiSelection {
  public:
    CBkColorSelection(CDC* dc, COLORREF color)
        : CGdiSelection(dc), m_old(dc ? dc->SetBkColor(color) : 0) {}
    ~CBkColorSelection() {
        if (m_dc)
            m_dc->SetBkColor(m_old);
    }

  private:
    COLORREF m_old;
};

class CBkModeSelection : public CGdiSelection {
  public:
    // Mode 1 transparent, 2 opaque.
    CBkModeSelection(CDC* dc, int mode) : CGdiSelection(dc), m_old(dc ? dc->SetBkMode(mode) : 0) {}
    ~CBkModeSelection() {
        if (m_dc)
            m_dc->SetBkMode(m_old);
    }

  private:
    int m_old;
};
