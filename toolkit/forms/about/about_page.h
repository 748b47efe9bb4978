// The About content as one page of a page set (a tabbed form).
#pragma once

#include "toolkit/forms/about/about_form.h"
#include "toolkit/forms/controls/pages.h"

class AboutPage : public ControlPage {
  public:
    AboutPage(ControlPages* owner, const std::wstring& id, SkinScope scope,
              const std::wstring& product_text);
    ~AboutPage() override;

    void on_click(Control* sender, Point point) override;

    AboutContent& content() { return content_; }

  private:
    AboutContent content_;
};
