/*
 * Keeps scripted responders, queued by kind, and the prompts asked so far in one process-wide
 * store behind one lock. ask() records the prompt, runs a copy of the front responder and takes it
 * off the queue only once it has answered.
 */
#include "platform/testing/responders.h"
#include "platform/kernel/suspension.h"

#include <deque>
#include <map>
#include <mutex>

namespace handheld::responders {
namespace {

struct Store {
    handheld::KernelMutex lock;
    std::map<std::wstring, std::deque<Responder>> waiting;
    std::vector<Prompt> asked;
};

Store& store() {
    // Never deleted, so threads still running during process exit can use it.
    static Store* s = new Store;
    return *s;
}

} // namespace

void add(const std::wstring& kind, Responder responder) {
    auto& s = store();
    std::lock_guard guard(s.lock);
    s.waiting[kind].push_back(std::move(responder));
}

std::optional<int> ask(const Prompt& prompt) {
    auto& s = store();
    Responder first;
    {
        std::lock_guard guard(s.lock);
        s.asked.push_back(prompt);
        auto it = s.waiting.find(prompt.kind);
        if (it == s.waiting.end() || it->second.empty())
            return std::nullopt;
        first = it->second.front();
    }
    // Called without the lock: a responder may look at windows or add further responders.
    auto answer = first(prompt);
    if (answer) {
        std::lock_guard guard(s.lock);
        // Looked up again because the responder may have called clear() meanwhile, leaving nothing
        // to pop.
        auto& list = s.waiting[prompt.kind];
        if (!list.empty())
            list.pop_front();
    }
    return answer;
}

std::vector<Prompt> asked() {
    auto& s = store();
    std::lock_guard guard(s.lock);
    return s.asked;
}

void clear() {
    auto& s = store();
    std::lock_guard guard(s.lock);
    s.waiting.clear();
    s.asked.clear();
}

} // namespace handheld::responders
