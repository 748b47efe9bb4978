#include "remote/app/owned_threads.h"

#include <algorithm>

#include "platform/kernel/handles.h"
#include "platform/kernel/threads.h"
#include "platform/user/user.h"

namespace {

// How long a quit is given before it is sent again, and how often a thread is asked before it is
// let go.
constexpr DWORD kAskAgainMs = 20;
constexpr int kMostAsks = 250;

} // namespace

COwnedThreads::~COwnedThreads() {
    for (const Owned& thread : m_threads)
        CloseHandle(thread.handle);
}

void COwnedThreads::ForgetEnded() {
    auto ended = std::remove_if(m_threads.begin(), m_threads.end(), [](const Owned& thread) {
        if (WaitForSingleObject(thread.handle, 0) != WAIT_OBJECT_0)
            return false;
        CloseHandle(thread.handle);
        return true;
    });
    m_threads.erase(ended, m_threads.end());
}

void COwnedThreads::Add(HANDLE thread, DWORD threadId) {
    ForgetEnded();
    m_threads.push_back({thread, threadId});
}

BOOL COwnedThreads::EndAll() {
    BOOL allEnded = TRUE;
    for (const Owned& thread : m_threads) {
        int asked = 0;
        // A thread that has no queue yet takes the quit once it has one: asked again until then.
        while (WaitForSingleObject(thread.handle, 0) == WAIT_TIMEOUT) {
            if (asked++ == kMostAsks) {
                allEnded = FALSE;
                break;
            }
            PostThreadMessageW(thread.id, WM_QUIT, 0, 0);
            if (WaitForSingleObject(thread.handle, kAskAgainMs) != WAIT_TIMEOUT)
                break;
            // It may be sending to the caller's windows meanwhile.
            MSG message;
            PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE);
        }
        CloseHandle(thread.handle);
    }
    m_threads.clear();
    return allEnded;
}
