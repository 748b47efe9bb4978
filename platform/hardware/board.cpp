/*
 * Maps physical addresses to simulated register pages and decides when a polling program makes
 * simulated time pass. Free functions such as page_at and peek take the board's lock; the Board
 * methods take none and rely on their caller to hold it. note_read and note_write share a flag
 * that tells a repeated read from a single one, and wait_for_next_event moves the clock. peek and
 * poke set quiet, which keeps their accesses out of that flag and the trace.
 */
#include "platform/hardware/board.h"

#include <algorithm>

#include "platform/kernel/clock.h"

namespace handheld::hardware {

Board& board() {
    // Initialisation of a local static is thread-safe in C++, so the first call needs no lock,
    // which is itself a member of the board being created.
    static Board* instance = new Board;
    return *instance;
}

// Returns whether the previous access was a read too: the sequence read, read, write, read gives
// false, true and, after the write, false.
bool Board::note_read() {
    bool polling = previous_was_read_ && !quiet;
    if (!quiet)
        previous_was_read_ = true;
    return polling;
}

void Board::note_write(RegisterPage* page, DWORD offset, DWORD value) {
    if (quiet)
        return;
    previous_was_read_ = false;
    if (tracing) {
        // Traced by full physical address. A page that physical_of does not know is left out of
        // the trace.
        if (auto physical = physical_of(page))
            trace.push_back({*physical + offset, value});
    }
}

// Moves to the earliest of three times. With an edge 4,000 ns ahead and the timer expiring in
// 7,000 ns, the clock advances by 4,000 instead of the full 10,000 step. A clock that is not
// stepped is left alone.
void Board::wait_for_next_event() {
    if (!clock::stepped())
        return;
    int64_t now = clock::now_ns();
    int64_t target = now + poll_step_ns;
    if (auto edge = link.next_receiver_edge(now))
        target = std::min(target, *edge);
    // An expiry that is not ahead of now is ignored; as the target it would keep the poll from
    // making progress.
    if (auto expiry = s3c24xx_timer.expiry(); expiry && *expiry > now)
        target = std::min(target, *expiry);
    clock::advance_to(target);
}

// The reverse of page_at, by object identity. A new page has to be added here, in page_at, in
// quietly and in reset.
std::optional<DWORD> Board::physical_of(RegisterPage* page) const {
    if (page == &s3c24xx_gpio)
        return s3c24xx_gpio_page;
    if (page == &s3c24xx_timer)
        return s3c24xx_timer_page;
    if (page == &pxa_gpio)
        return pxa_gpio_page;
    if (page == &pxa_os_timer)
        return pxa_os_timer_page;
    if (page == &pxa_interrupts)
        return pxa_interrupt_page;
    return std::nullopt;
}

RegisterPage* Board::page_at(DWORD physical_page) {
    // A page marked absent looks just like an address that is not modelled.
    if (absent_.contains(physical_page))
        return nullptr;
    switch (physical_page) {
    case s3c24xx_gpio_page:
        return &s3c24xx_gpio;
    case s3c24xx_timer_page:
        return &s3c24xx_timer;
    case pxa_gpio_page:
        return &pxa_gpio;
    case pxa_os_timer_page:
        return &pxa_os_timer;
    case pxa_interrupt_page:
        return &pxa_interrupts;
    default:
        return nullptr;
    }
}

void Board::set_present(DWORD physical_page, bool present) {
    if (present)
        absent_.erase(physical_page);
    else
        absent_[physical_page] = true;
}

void Board::reset() {
    s3c24xx_gpio.reset();
    s3c24xx_timer.reset();
    pxa_gpio.reset();
    pxa_os_timer.reset();
    pxa_interrupts.reset();
    link.reset();
    // Every page that was marked absent is present again after a reset.
    absent_.clear();
    previous_was_read_ = false;
    quiet = false;
    tracing = false;
    trace.clear();
}

// The public face.

RegisterPage* page_at(DWORD physical_page) {
    // The lock is released on return, but the pointer stays valid because the pages are members of
    // the board, which is not destroyed.
    std::lock_guard guard(board().lock);
    return board().page_at(physical_page);
}

void set_page_present(DWORD physical_page, bool present) {
    std::lock_guard guard(board().lock);
    board().set_present(physical_page, present);
}

namespace {

template <class Access> auto quietly(DWORD physical, Access access) {
    auto& b = board();
    std::lock_guard guard(b.lock);
    RegisterPage* page = nullptr;
    // Selects the page directly instead of through page_at, so peek and poke also reach pages
    // marked absent. The low 12 bits give the offset, rounded down to a word: 0x016 becomes 0x014.
    switch (physical & ~0xFFFu) {
    case s3c24xx_gpio_page:
        page = &b.s3c24xx_gpio;
        break;
    case s3c24xx_timer_page:
        page = &b.s3c24xx_timer;
        break;
    case pxa_gpio_page:
        page = &b.pxa_gpio;
        break;
    case pxa_os_timer_page:
        page = &b.pxa_os_timer;
        break;
    case pxa_interrupt_page:
        page = &b.pxa_interrupts;
        break;
    }
    // quiet is a board-wide flag, so it is set and cleared under the lock; otherwise another
    // thread's accesses could go unnoticed too.
    b.quiet = true;
    auto result = access(page, physical & 0xFFCu);
    b.quiet = false;
    return result;
}

} // namespace

DWORD peek(DWORD physical) {
    return quietly(physical, [](RegisterPage* page, DWORD offset) -> DWORD {
        // An address outside the modelled pages reads as 0, and poke ignores it.
        return page ? page->read(offset) : 0;
    });
}

void poke(DWORD physical, DWORD value) {
    quietly(physical, [value](RegisterPage* page, DWORD offset) {
        if (page)
            page->write(offset, value);
        // quietly stores the result of access in a variable, so the lambda has to return
        // something.
        return 0;
    });
}

void trace_writes(bool on) {
    std::lock_guard guard(board().lock);
    board().tracing = on;
    // Turning tracing off also empties the trace, so call traced_writes first.
    board().trace.clear();
}

std::vector<RegisterWrite> traced_writes() {
    std::lock_guard guard(board().lock);
    return board().trace;
}

void reset() {
    std::lock_guard guard(board().lock);
    board().reset();
}

} // namespace handheld::hardware
