// A label of the face library drawn through its mask: the mask clears the drawn part of the
// background, the image is then added in there.
#pragma once

#include "remote/views/dib_surface.h"

class CMaskedBitmap {
  public:
    explicit CMaskedBitmap(const CString& name);
    CMaskedBitmap(const CMaskedBitmap&) = delete;
    CMaskedBitmap& operator=(const CMaskedBitmap&) = delete;
    virtual ~CMaskedBitmap() = default;

    // Loads the image and its "_MASK" from the library, turned by the button rotation setting.
    void Load(const CString& name);
    virtual void Reload();
    virtual void Draw(CDC* dc, CPoint point);
    // Centred in a rectangle that starts at 0, 0.
    virtual void DrawCentered(CDC* dc, const CRect& rect);

    const CString& GetName() const { return m_name; }
    int GetWidth() const { return m_imageSurface.GetWidth(); }
    int GetHeight() const { return m_imageSurface.GetHeight(); }

  private:
    CString m_name;
    CBitmap m_image;
    CBitmap m_mask;
    CDibSurface m_imageSurface;
    CDibSurface m_maskSurface;
};
