#include "remote/voice/thread_wait.h"

#include "platform/kernel/threads.h"
#include "platform/user/user.h"

namespace {

constexpr DWORD kServePollMs = 20;

} // namespace

void WaitForThreadServingSends(HANDLE thread) {
    while (WaitForSingleObject(thread, kServePollMs) == WAIT_TIMEOUT) {
        MSG message;
        PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE);
    }
}

void WaitForThreadAskingToQuit(HANDLE thread, DWORD threadId) {
    // A thread without a queue yet takes the quit once it has one: it is asked at every look.
    // A post that fails finds the thread gone, its handle signalled or about to be: asking
    // again is no use.
    while (WaitForSingleObject(thread, kServePollMs) == WAIT_TIMEOUT) {
        if (!PostThreadMessageW(threadId, WM_QUIT, 0, 0)) {
            WaitForThreadServingSends(thread);
            return;
        }
        MSG message;
        PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE);
    }
}
