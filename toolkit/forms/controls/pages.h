// Pages of which one is visible at a time: the page set, one page with its caption, and the
// page set switched through a popup list.
#pragma once

#include <vector>

#include "toolkit/forms/controls/button.h"
#include "toolkit/forms/controls/panel.h"

class ControlPage;

class ControlPages : public ControlPanel {
  public:
    ControlPages(Container* container, const std::wstring& id, SkinScope scope);
    // The pages that outlive the set forget it.
    ~ControlPages() override;

    virtual void pages_changed() {}

    void add_page(ControlPage* page);
    void remove_page(ControlPage* page);
    void set_pages_rect(Point position, Point size);
    void next_page();
    void previous_page();

    const std::vector<ControlPage*>& pages() const { return pages_; }
    // The first visible page, or null.
    ControlPage* visible_page() const;

  protected:
    void show_page(ControlPage* page);

  private:
    std::vector<ControlPage*> pages_;
};

class ControlPage : public ControlPanel {
  public:
    ControlPage(ControlPages* owner, const std::wstring& id, SkinScope scope,
                Properties* skin = nullptr);
    ~ControlPage() override;

    void on_visible_changed(bool visible) override;
    bool on_key_down(KeyCode key) override;
    bool on_key_up(KeyCode key) override;
    void load_properties() override;

    const std::wstring& get_caption() const { return caption_; }
    void set_caption(const std::wstring& caption);
    ControlPages* owner() const { return owner_; }

  private:
    friend class ControlPages;

    ControlPages* owner_;
    std::wstring caption_;
};

class ControlPagesList : public ControlPages {
  public:
    ControlPagesList(Container* container, const std::wstring& id, SkinScope scope);

    void on_click(Control* sender, Point point) override;
    void set_rect(Point position, Point size) override;

    ControlAutoButton& list_button() { return list_button_; }

  private:
    ControlAutoButton list_button_;
};
