// What contributes one button to a form's menu bar, and the form's list of them by priority.
#pragma once

#include <string>
#include <vector>

#include "toolkit/forms/menus/menu_item.h"

class Form;

class MenuProvider {
  public:
    virtual ~MenuProvider() = default;
    virtual void get_menu(MenuItem& out) = 0;
    virtual bool has_popup() { return false; }
    virtual std::wstring category() { return {}; }
    virtual int priority() { return 0; }
    // Given a meaning only by the providers that use it.
    virtual int reserved() { return 0; }
};

class MenuProviderList {
  public:
    explicit MenuProviderList(Form* form) : form_(form) {}

    void add(MenuProvider* provider);
    void remove(MenuProvider* provider);
    void changed();
    // Lets every provider of the same item id fill the item; items without a target are left.
    void update_item(MenuItem& item);

    const std::vector<MenuProvider*>& providers() const { return providers_; }
    size_t size() const { return providers_.size(); }

  private:
    Form* form_;
    std::vector<MenuProvider*> providers_;
};
