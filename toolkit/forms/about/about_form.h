// The program's About screen: the product text, an optional partner logo with its link, the
// maker's link, an OK control and an empty menu bar, all from the skin form "About".
#pragma once

#include <memory>
#include <string>

#include "toolkit/forms/form/form.h"

class ControlAutoButton;
class ControlFrame;
class ControlMenuMain;
class ControlPictureButton;

// The About controls in a container (a form, or a page of a tabbed form).
class AboutContent {
  public:
    AboutContent(Form* form, Container* container, const std::wstring& product_text);
    ~AboutContent();
    AboutContent(const AboutContent&) = delete;
    AboutContent& operator=(const AboutContent&) = delete;

    void on_click(Control* sender);

    ControlFrame& product() { return *product_; }
    ControlPictureButton& logo() { return *logo_; }
    ControlAutoButton& logo_button() { return *logo_button_; }
    ControlAutoButton& maker_button() { return *maker_button_; }
    const std::wstring& portal() const { return portal_; }

  private:
    void choose_logo();

    Form* form_;
    std::unique_ptr<ControlFrame> product_;
    std::unique_ptr<ControlPictureButton> logo_;
    std::unique_ptr<ControlAutoButton> logo_button_;
    std::unique_ptr<ControlAutoButton> maker_button_;
    std::wstring portal_;
};

class AboutForm : public Form {
  public:
    AboutForm(Form* owner, FormWindow* window, Properties* skin, const std::wstring& id,
              const std::wstring& product_text);
    ~AboutForm() override;

    void on_click(Control* sender, Point point) override;
    AboutContent& content() { return *content_; }

  private:
    std::unique_ptr<AboutContent> content_;
    std::unique_ptr<ControlMenuMain> menu_main_;
};

// Starts the web browser with the link. The browser's process handle that the request asks for
// is closed at once; the value it had is returned (null when none came), so that a caller can
// tell it is no longer open.
HANDLE open_url(const std::wstring& url);
