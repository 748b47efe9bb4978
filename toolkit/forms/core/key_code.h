// The toolkit's key codes, made from the platform's virtual keys by map_virtual_key.
#pragma once

#include <cstdint>

enum KeyCode : int32_t {
    KEY_NONE = 0,
    KEY_SHIFT = 1,
    KEY_CTRL = 2,
    KEY_ALT = 3,
    KEY_LEFT = 4,
    KEY_RIGHT = 5,
    KEY_UP = 6,
    KEY_DOWN = 7,
    KEY_ESCAPE = 8,
    KEY_ENTER = 9,
    KEY_SPACE = 10,
    KEY_BACKSPACE = 11,
    KEY_DELETE = 12,
    KEY_INSERT = 13,
    KEY_HOME = 14,
    KEY_END = 15,
    KEY_PAGE_DOWN = 16,
    KEY_PAGE_UP = 17,
    KEY_TAB = 18,
    KEY_MENU = 19,
    KEY_A = 20, // to KEY_A + 25: Z
    KEY_0 = 46, // to KEY_0 + 9: 9
};

// The key code of a platform virtual key; KEY_NONE for a key the toolkit does not know.
KeyCode map_virtual_key(uint32_t virtual_key);
