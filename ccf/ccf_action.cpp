/*
 * Turns the entries of an action list into arena objects and carries them out. CreateCCFAction
 * picks the class by kind; later each Execute here either blocks the calling thread itself, for
 * codes and delays, or passes file offsets to the executor, and gives 0 when there is no executor
 * to pass them to.
 */
#include "ccf/ccf_action.h"

#include <algorithm>

#include "ccf/ccf_action_runner.h"
#include "ccf/ccf_ir_send.h"
#include "platform/kernel/threads.h"

CCFIRAction::CCFIRAction(CCFActionList* owner, uint8_t kind, CCFIRCode* code)
    : CCFAction(owner, kind), code_(code) {
    if (code_)
        code_->SetOwningAction(this);
}

int CCFIRAction::Execute(CCFActionExecutor*) {
    return SendCCFIRCode(code_);
}

int CCFAliasButtonAction::Execute(CCFActionExecutor* executor) {
    return executor ? executor->RunButtonAlias(device_, button_) : 0;
}

int CCFJumpAction::Execute(CCFActionExecutor* executor) {
    return executor ? executor->JumpToPanel(device_, panel_) : 0;
}

int CCFDelayAction::Execute(CCFActionExecutor*) {
    // The clamp bounds one delay even outside a press; within one, the press's remaining wait
    // bounds it again: 60000 ms is cut to 10000, and after 25000 already waited it sleeps 5000.
    Sleep(TakeCCFPressWait(std::min(milliseconds_, kMaxDelayMs)));
    return 1;
}

int CCFDeviceAliasAction::Execute(CCFActionExecutor* executor) {
    return executor ? executor->ShowDeviceAlias(device_) : 0;
}

CCFAction* CreateCCFAction(CCFLoadContext& context, uint32_t offset, CCFActionList* owner) {
    const CCFBytes& bytes = context.Bytes();
    CCFArena& arena = context.Arena();
    const uint8_t kind = bytes.U8(offset);
    // Widened before adding, so an offset near the 32-bit limit cannot wrap round to the start of
    // the file.
    const uint32_t p1 = bytes.U32(uint64_t{offset} + 1);
    const uint32_t p2 = bytes.U32(uint64_t{offset} + 5);
    switch (kind) {
    case CCFAction::kIR:
        return arena.New<CCFIRAction>(owner, kind, CreateCCFIRCode(context, p2));
    case CCFAction::kAliasButton:
        return arena.New<CCFAliasButtonAction>(owner, kind, p1, p2);
    case CCFAction::kJump:
    case CCFAction::kJumpOther:
        return arena.New<CCFJumpAction>(owner, kind, p1, p2);
    case CCFAction::kDelay:
        return arena.New<CCFDelayAction>(owner, kind, p2);
    // These get an object rather than null, so the list's iterator passes them instead of ending
    // there.
    case CCFAction::kIgnored5:
    case CCFAction::kIgnored7:
    case CCFAction::kIgnored8:
        return arena.New<CCFIgnoredAction>(owner, kind);
    case CCFAction::kDeviceAlias:
        return arena.New<CCFDeviceAliasAction>(owner, kind, p1);
    default:
        return nullptr;
    }
}
