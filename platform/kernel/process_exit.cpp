#include "platform/kernel/process_exit.h"

#include <cstdio>
#include <cstdlib>

void ExitProcess(UINT exit_code) {
    std::fflush(nullptr);
    // std::exit would run static destructors while other threads still use the objects.
    std::_Exit(static_cast<int>(exit_code));
}
