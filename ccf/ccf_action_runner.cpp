#include "ccf/ccf_action_runner.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "ccf/ccf_ir_send.h"
#include "driver/Tarvel.h"

namespace {

// What the press being run has used. Actions run on the user-interface thread only.
struct PressBudget {
    // The file offsets of the buttons whose actions are running, outermost first (copies of one
    // button record are one button).
    std::vector<uint32_t> running;
    uint32_t actions = 0;
    uint64_t work = 0;
    uint64_t pixelBytes = 0;
    uint32_t waitedMs = 0;

    bool Spent() const {
        return actions >= CCFPressLimits::kMaxActions || work >= CCFPressLimits::kMaxWork ||
               pixelBytes >= CCFPressLimits::kMaxPixelBytes ||
               waitedMs >= CCFPressLimits::kMaxWaitMs;
    }
};

PressBudget& Press() {
    static PressBudget press;
    return press;
}

class RunningScope {
  public:
    explicit RunningScope(uint32_t button) {
        PressBudget& press = Press();
        if (press.running.empty())
            press = PressBudget{};
        press.running.push_back(button);
    }
    ~RunningScope() { Press().running.pop_back(); }
    RunningScope(const RunningScope&) = delete;
    RunningScope& operator=(const RunningScope&) = delete;
};

// How long sending an infrared action's code keeps the thread: its marks and spaces, once.
uint32_t SendingMilliseconds(const CCFAction& action) {
    if (action.Kind() != CCFAction::kIR)
        return 0;
    const CCFIRCode* code = static_cast<const CCFIRAction&>(action).IRCode();
    IrCodeBuffer record;
    if (!code || !code->RawCode() || !ConvertCCFRawCode(*code->RawCode(), &record))
        return 0;
    uint64_t microseconds = 0;
    for (int i = 0; i < record.count; ++i)
        microseconds += static_cast<uint64_t>(std::abs(int64_t{record.durations[i]}));
    return static_cast<uint32_t>(std::min<uint64_t>((microseconds + 999) / 1000, UINT32_MAX));
}

// Takes the whole of `milliseconds` from the press's waiting, or nothing when it does not fit.
bool TakeWholeWait(PressBudget& press, uint32_t milliseconds) {
    if (milliseconds >
        CCFPressLimits::kMaxWaitMs - std::min(press.waitedMs, CCFPressLimits::kMaxWaitMs))
        return false;
    press.waitedMs += milliseconds;
    return true;
}

} // namespace

bool RunCCFButtonActions(const CCFButton* button, CCFActionExecutor* executor) {
    if (!button)
        return true;
    PressBudget& press = Press();
    if (press.running.size() >= kMaxCCFAliasDepth ||
        std::find(press.running.begin(), press.running.end(), button->FileOffset()) !=
            press.running.end())
        return false;
    RunningScope scope(button->FileOffset());
    for (auto lists = button->NewActionListIterator(); lists->IsValid(); lists->Next())
        for (auto actions = lists->Current()->NewActionIterator(); actions->IsValid();
             actions->Next()) {
            if (press.Spent())
                return true;
            ++press.actions;
            // Sending a code blocks the thread as a delay does, and shares its budget.
            const uint32_t sending = SendingMilliseconds(*actions->Current());
            if (sending != 0 && !TakeWholeWait(press, sending))
                return true;
            actions->Current()->Execute(executor);
        }
    return true;
}

bool ChargeCCFPressWork(uint64_t units) {
    PressBudget& press = Press();
    if (press.running.empty())
        return true;
    if (press.work >= CCFPressLimits::kMaxWork)
        return false;
    press.work += units;
    return true;
}

void ChargeCCFPressPixels(uint64_t bytes) {
    PressBudget& press = Press();
    if (!press.running.empty())
        press.pixelBytes += bytes;
}

uint32_t TakeCCFPressWait(uint32_t milliseconds) {
    PressBudget& press = Press();
    if (press.running.empty())
        return milliseconds;
    const uint32_t allowed =
        std::min(milliseconds,
                 CCFPressLimits::kMaxWaitMs - std::min(press.waitedMs, CCFPressLimits::kMaxWaitMs));
    press.waitedMs += allowed;
    return allowed;
}
