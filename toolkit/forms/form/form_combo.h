// A drop-down form: a borderless popup placed at a point of its owner form, holding the pointer
// capture, that closes itself on a tap outside it or when the capture goes elsewhere.
#pragma once

#include "toolkit/forms/form/form.h"

class FormCombo : public Form {
  public:
    // The position is in the owner's client coordinates.
    FormCombo(Form* owner, Properties* skin, const std::wstring& id, OwnerInterface* listener,
              Point position, Point size);
    ~FormCombo() override;

    bool can_close() override;
};
