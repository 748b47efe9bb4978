// One of twelve system cursors, by name ("ARROW", "HAND", "IBEAM", ...), or none.
#pragma once

#include "platform/kernel/types.h"

class Cursor {
  public:
    Cursor() = default;
    ~Cursor() = default; // system cursors are shared: nothing to free
    Cursor(const Cursor&) = default;
    Cursor& operator=(const Cursor& other) {
        handle_ = other.handle_;
        return *this;
    }

    // The end of the text when it names a cursor exactly (case matters), else null; the handle
    // becomes that cursor, or none.
    const wchar_t* parse(const wchar_t* begin, const wchar_t* end);
    const char* parse(const char* begin, const char* end);
    // Makes this the current cursor; one without handle applies the arrow.
    void apply() const;
    bool is_set() const { return handle_ != nullptr; }
    HCURSOR handle() const { return handle_; }

  private:
    HCURSOR handle_ = nullptr;
};

// The predefined id of a cursor name, or 0.
int cursor_id(const wchar_t* begin, const wchar_t* end);
