/*
 * Shows the About content in a page: the controls go into the page's panel, and a click reaches
 * the content before the base class.
 */
#include "toolkit/forms/about/about_page.h"

AboutPage::AboutPage(ControlPages* owner, const std::wstring& id, SkinScope scope,
                     const std::wstring& product_text)
    : ControlPage(owner, id, scope), content_(get_form(), get_panel_container(), product_text) {}

AboutPage::~AboutPage() = default;

void AboutPage::on_click(Control* sender, Point point) {
    content_.on_click(sender);
    ControlPage::on_click(sender, point);
}
