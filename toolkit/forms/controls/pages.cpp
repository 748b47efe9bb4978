/*
 * Keeps a set of pages with at most one shown, and switches between them by key or through a popup
 * list. A page adds itself to its set when constructed and removes itself when destroyed; the set
 * holds plain pointers and does not delete pages. Showing a page is enough to switch: its
 * on_visible_changed hides the others and then calls pages_changed. The current page is not stored
 * but found by asking the pages.
 */
#include "toolkit/forms/controls/pages.h"

#include <algorithm>
#include <cwchar>

#include "toolkit/forms/form/form.h"
#include "toolkit/forms/menus/popup_menu.h"

namespace {

// The list button lies above every page.
constexpr int32_t kListButtonZOrder = 1000000;

} // namespace

ControlPages::ControlPages(Container* container, const std::wstring& id, SkinScope scope)
    : ControlPanel(container, id, scope) {}

ControlPages::~ControlPages() {
    for (ControlPage* page : pages_) {
        // Without this, a page destroyed later would call remove_page on a set that no longer
        // exists.
        page->owner_ = nullptr;
        inner().unregister_control(page);
        page->detach_from_container();
    }
}

ControlPage* ControlPages::visible_page() const {
    for (ControlPage* page : pages_) {
        if (page->own_visible())
            return page;
    }
    return nullptr;
}

void ControlPages::show_page(ControlPage* page) {
    page->set_visible(true);
    page->set_focus();
}

void ControlPages::add_page(ControlPage* page) {
    pages_.push_back(page);
    // Applying the same rectangle again lets an overriding set_rect place the new page too, so the
    // page must already be in the list.
    set_rect(position(), size());
    if (pages_.size() == 1)
        show_page(page);
    else
        page->set_visible(false);
    pages_changed();
}

void ControlPages::remove_page(ControlPage* page) {
    auto it = std::find(pages_.begin(), pages_.end(), page);
    if (it == pages_.end())
        return;
    pages_.erase(it);
    // The page is already erased and no longer counts as visible. Removing the visible B from A,
    // B, C shows C.
    if (!visible_page() && !pages_.empty())
        pages_.back()->set_visible(true);
    // Page sets that show the pages' list (the tab strip) must follow a hidden page's removal
    // too, or they would draw a tab for a page that is gone.
    pages_changed();
    invalidate();
}

void ControlPages::set_pages_rect(Point position, Point size) {
    for (ControlPage* page : pages_)
        page->set_rect(position, size);
}

void ControlPages::next_page() {
    auto it = std::find_if(pages_.begin(), pages_.end(),
                           [](const ControlPage* page) { return page->own_visible(); });
    // There is no wrap at the last page. With no page visible nothing happens, while previous_page
    // then shows the last one.
    if (it != pages_.end() && it + 1 != pages_.end())
        show_page(*(it + 1));
}

void ControlPages::previous_page() {
    auto it = std::find_if(pages_.begin(), pages_.end(),
                           [](const ControlPage* page) { return page->own_visible(); });
    if (it == pages_.end()) {
        if (!pages_.empty())
            show_page(pages_.back());
    } else if (it != pages_.begin()) {
        show_page(*(it - 1));
    }
}

ControlPage::ControlPage(ControlPages* owner, const std::wstring& id, SkinScope scope,
                         Properties* skin)
    : ControlPanel(owner->get_panel_container(), id, scope, skin), owner_(owner),
      caption_(get_text(L"Text", L"")) {
    // This comes last because add_page can show the page at once, and on_visible_changed then
    // needs owner_.
    owner_->add_page(this);
}

ControlPage::~ControlPage() {
    if (owner_)
        owner_->remove_page(this);
}

void ControlPage::load_properties() {
    ControlPanel::load_properties();
    caption_ = get_text(L"Text", L"");
}

void ControlPage::set_caption(const std::wstring& caption) {
    if (caption == caption_)
        return;
    caption_ = caption;
    // The set is repainted because it may draw the captions, as a tab strip does.
    if (owner_)
        owner_->invalidate();
}

void ControlPage::on_visible_changed(bool visible) {
    ControlPanel::on_visible_changed(visible);
    if (!visible || !owner_)
        return;
    // At most one page is visible.
    for (ControlPage* other : owner_->pages()) {
        // Hiding a page enters this method again for that page, which returns at the visible check
        // above, so the calls do not recurse further.
        if (other != this)
            other->set_visible(false);
    }
    owner_->pages_changed();
    invalidate();
}

bool ControlPage::on_key_down(KeyCode key) {
    // Controls on the page get the key first. Left and Right that they leave switch pages, and
    // count as handled even at the first or last page.
    if (inner().on_key_down(key))
        return true;
    if (!owner_ || (key != KEY_LEFT && key != KEY_RIGHT))
        return false;
    if (key == KEY_LEFT)
        owner_->previous_page();
    else
        owner_->next_page();
    return true;
}

bool ControlPage::on_key_up(KeyCode key) {
    return inner().on_key_up(key);
}

ControlPagesList::ControlPagesList(Container* container, const std::wstring& id, SkinScope scope)
    : ControlPages(container, id, scope),
      list_button_(get_panel_container(), L"btnList", SCOPE_SECTION) {
    list_button_.set_zorder(kListButtonZOrder);
}

void ControlPagesList::set_rect(Point position, Point size) {
    ControlPanel::set_rect(position, size);
    // The pages take the set's own rectangle; add_page relies on this to size a new page.
    set_pages_rect(position, size);
}

void ControlPagesList::on_click(Control* sender, Point) {
    if (sender != &list_button_ || !get_form())
        return;
    MenuItem root(L"menuPopup", L"&Create New...");
    const std::vector<ControlPage*>& all = pages();
    for (size_t i = 0; i < all.size(); ++i) {
        // The item's id is the page's index, so choosing the third page yields 2, which is
        // converted back below.
        MenuItem item(std::to_wstring(i), all[i]->get_caption());
        item.checked = all[i]->own_visible();
        root.children.push_back(item);
    }
    std::wstring chosen =
        PopupMenu::track(*get_form(), root.children, list_button_.position(), 0, 0);
    if (chosen.empty())
        return;
    // A text that is no number reads as 0.
    long index = std::wcstol(chosen.c_str(), nullptr, 10);
    // The sign is tested before the cast, which would turn a negative index into a huge one.
    // Unlike show_page, this does not set the focus.
    if (index >= 0 && static_cast<size_t>(index) < pages().size())
        pages()[static_cast<size_t>(index)]->set_visible(true);
}
