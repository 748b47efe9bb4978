/*
 * Plain register storage under the board's lock; a write is reported to the board before the old
 * value is replaced.
 */
#include "platform/hardware/stored_page.h"

#include "platform/hardware/board.h"

namespace handheld::hardware {

DWORD StoredPage::read(DWORD offset) {
    std::lock_guard guard(board().lock);
    board().note_read();
    return word(offset);
}

void StoredPage::write(DWORD offset, DWORD value) {
    std::lock_guard guard(board().lock);
    board().note_write(this, offset, value);
    word(offset) = value;
}

} // namespace handheld::hardware
