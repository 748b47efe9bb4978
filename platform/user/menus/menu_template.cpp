// Menus from menu resources: a 4-byte header, then per level items of a flags word (MF_END on
// the last), a command id for plain items, and a terminated UTF-16 text; a popup's level follows
// its text.
#include <algorithm>
#include <cstdint>
#include <optional>

#include "platform/kernel/last_error.h"
#include "platform/user/menus/menu_model.h"
#include "platform/user/resources/module_registry.h"
#include "platform/user/resources/resources.h"

using namespace handheld::menus;

namespace {

class Reader {
  public:
    // Without a size (a template in memory) the reader trusts the data to end where it says.
    Reader(const unsigned char* p, std::optional<size_t> size)
        : p_(p), left_(size.value_or(SIZE_MAX)) {}
    bool word(WORD& out) {
        if (left_ < 2)
            return false;
        left_ -= 2;
        out = static_cast<WORD>(p_[0] | (p_[1] << 8));
        p_ += 2;
        return true;
    }
    bool text(std::wstring& out) {
        out.clear();
        for (WORD c;;) {
            if (!word(c))
                return false;
            if (c == 0)
                return true;
            out.push_back(static_cast<wchar_t>(c));
        }
    }
    void skip(size_t n) {
        n = std::min(n, left_);
        p_ += n;
        left_ -= n;
    }

  private:
    const unsigned char* p_;
    size_t left_;
};

bool read_level(Reader& r, HMENU menu, int depth) {
    if (depth > 16)
        return false;
    for (;;) {
        WORD flags, id = 0;
        if (!r.word(flags))
            return false;
        bool popup = (flags & MF_POPUP) != 0;
        if (!popup && !r.word(id))
            return false;
        std::wstring text;
        if (!r.text(text))
            return false;
        UINT item_flags = flags & ~(MF_END | MF_POPUP);
        if (popup) {
            HMENU sub = CreatePopupMenu();
            if (!read_level(r, sub, depth + 1)) {
                DestroyMenu(sub);
                return false;
            }
            AppendMenuW(menu, item_flags | MF_POPUP, reinterpret_cast<UINT_PTR>(sub), text.c_str());
        } else if (id == 0 && text.empty() && (flags & ~MF_END) == 0) {
            AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
        } else {
            AppendMenuW(menu, item_flags, id, text.c_str());
        }
        if (flags & MF_END)
            return true;
    }
}

HMENU menu_from(const unsigned char* data, std::optional<size_t> size) {
    Reader r(data, size);
    WORD version, header;
    if (!r.word(version) || !r.word(header) || version != 0) {
        SetLastError(ERROR_INVALID_DATA);
        return nullptr;
    }
    r.skip(header);
    HMENU menu = CreateMenu();
    if (!read_level(r, menu, 0)) {
        DestroyMenu(menu);
        SetLastError(ERROR_INVALID_DATA);
        return nullptr;
    }
    return menu;
}

} // namespace

HMENU LoadMenuW(HINSTANCE instance, LPCWSTR name) {
    const auto* entry = handheld::resources::find_entry(instance, name, RT_MENU);
    return entry ? menu_from(entry->data, entry->size) : nullptr;
}

HMENU LoadMenuIndirectW(const void* menu_template) {
    if (!menu_template) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    // A template in memory carries no size; it is read until its last item.
    return menu_from(static_cast<const unsigned char*>(menu_template), std::nullopt);
}
