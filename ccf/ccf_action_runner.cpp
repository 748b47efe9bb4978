#include "ccf/ccf_action_runner.h"

#include <algorithm>
#include <vector>

namespace {

// The file offsets of the buttons whose actions are running, outermost first (copies of one
// button record are one button). Actions run on the user-interface thread only.
std::vector<uint32_t>& RunningButtons() {
    static std::vector<uint32_t> running;
    return running;
}

class RunningScope {
  public:
    explicit RunningScope(uint32_t button) { RunningButtons().push_back(button); }
    ~RunningScope() { RunningButtons().pop_back(); }
    RunningScope(const RunningScope&) = delete;
    RunningScope& operator=(const RunningScope&) = delete;
};

} // namespace

bool RunCCFButtonActions(const CCFButton* button, CCFActionExecutor* executor) {
    if (!button)
        return true;
    std::vector<uint32_t>& running = RunningButtons();
    if (running.size() >= kMaxCCFAliasDepth ||
        std::find(running.begin(), running.end(), button->FileOffset()) != running.end())
        return false;
    RunningScope scope(button->FileOffset());
    for (auto lists = button->NewActionListIterator(); lists->IsValid(); lists->Next())
        for (auto actions = lists->Current()->NewActionIterator(); actions->IsValid();
             actions->Next())
            actions->Current()->Execute(executor);
    return true;
}
