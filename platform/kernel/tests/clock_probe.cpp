// Prints the clock's reading right after a process switches to virtual time, as every test
// fixture does; the clock test runs it twice and compares.
#include <cinttypes>
#include <cstdio>

#include "platform/kernel/clock.h"

int main() {
    handheld::clock::set_mode(handheld::clock::Mode::virtual_time);
    std::printf("%" PRId64 "\n", handheld::clock::now_ns());
    return 0;
}
