// The menu bar of a form window: built lazily through the shell from the form's menu providers,
// rebuilt after an invalidation, and the commands of its buttons and popups.
#pragma once

#include <string>
#include <vector>

#include "platform/shell/menu_bar.h"
#include "platform/user/user.h"

class Form;
class OwnerInterface;

class MenuManager {
  public:
    virtual ~MenuManager() = default;
    virtual void on_command(Form& form, WPARAM wparam, LPARAM lparam) = 0;
    virtual void on_init_popup(Form& form, WPARAM wparam, LPARAM lparam) = 0;
    virtual void on_hotkey(Form& form, WPARAM wparam, LPARAM lparam) = 0;
    virtual void invalidate(Form& form) = 0;
    virtual void update(Form& form) = 0;
    virtual void show(Form& form, bool visible) = 0;
};

class MenuManagerImplPocket : public MenuManager {
  public:
    explicit MenuManagerImplPocket(bool soft_keys);
    ~MenuManagerImplPocket() override;

    void on_command(Form& form, WPARAM wparam, LPARAM lparam) override;
    void on_init_popup(Form& form, WPARAM wparam, LPARAM lparam) override;
    void on_hotkey(Form& form, WPARAM wparam, LPARAM lparam) override {}
    void invalidate(Form& form) override { dirty_ = true; }
    void update(Form& form) override;
    void show(Form& form, bool visible) override;

    HWND menu_bar() const { return info_.hwndMB; }
    const std::vector<std::wstring>& ids() const { return ids_; }
    size_t command_count() const { return command_count_; }

  private:
    void build(Form& form);
    void clear();
    void destroy_popups();
    void add_buttons(const class MenuItem& item, bool popup, bool not_last, int& position);
    void load_bitmaps();

    SHMENUBARINFO info_{};
    bool has_toolbar_id_ = false;
    std::vector<std::wstring> ids_;
    std::vector<OwnerInterface*> targets_;
    // The drop-down popups of the bar's buttons, destroyed when the buttons go.
    std::vector<HMENU> popups_;
    size_t command_count_ = 100;
    int first_bitmap_ = -1;
    int bitmap_count_ = 0;
    bool soft_keys_;
    bool dirty_ = false;
};

// The pool of menu-bar resource ids (117 to 121): one per live menu bar.
namespace toolbar_ids {
// The last id of the pool, taken out; 0 when the pool is empty.
UINT take();
void give_back(UINT id);
size_t available();
} // namespace toolbar_ids
