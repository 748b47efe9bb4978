// The actions of a CCF action list: send an infrared code, wait, jump to a device or panel, or
// run another button's actions. Jumps and aliases reach the screen through the executor.
#pragma once

#include <cstdint>

#include "ccf/ccf_ir_code.h"
#include "ccf/ccf_load_context.h"
#include "ccf/ccf_object.h"

class CCFActionList;

// Implemented by the screen. Arguments are file offsets of device (home, device or macro),
// panel and button records.
class CCFActionExecutor {
  public:
    virtual ~CCFActionExecutor() = default;
    virtual int ShowDeviceAlias(uint32_t device) = 0;
    virtual int JumpToPanel(uint32_t device, uint32_t panel) = 0;
    virtual int RunButtonAlias(uint32_t device, uint32_t button) = 0;
};

class CCFAction : public CCFObject {
  public:
    // One action entry: kind (u8), first parameter (u32), second parameter (u32).
    static constexpr uint32_t kEntrySize = 9;

    enum Kind : uint8_t {
        kIR = 1,
        kAliasButton = 2,
        kJump = 3,
        kDelay = 4,
        kIgnored5 = 5,
        kDeviceAlias = 6,
        kIgnored7 = 7,
        kIgnored8 = 8,
        kJumpOther = 9,
    };

    CCFActionList* OwningList() const { return owner_; }
    uint8_t Kind() const { return kind_; }
    virtual int Execute(CCFActionExecutor* executor) = 0;

  protected:
    CCFAction(CCFActionList* owner, uint8_t kind) : CCFObject(0), owner_(owner), kind_(kind) {}

  private:
    CCFActionList* owner_;
    uint8_t kind_;
};

class CCFIRAction final : public CCFAction {
  public:
    CCFIRAction(CCFActionList* owner, uint8_t kind, CCFIRCode* code);
    const CCFIRCode* IRCode() const { return code_; }
    // Sends the code once through the driver: 1 when sent, 0 when there is nothing to send.
    int Execute(CCFActionExecutor* executor) override;

  private:
    CCFIRCode* code_;
};

class CCFAliasButtonAction final : public CCFAction {
  public:
    CCFAliasButtonAction(CCFActionList* owner, uint8_t kind, uint32_t device, uint32_t button)
        : CCFAction(owner, kind), device_(device), button_(button) {}
    uint32_t Device() const { return device_; }
    uint32_t Button() const { return button_; }
    int Execute(CCFActionExecutor* executor) override;

  private:
    uint32_t device_;
    uint32_t button_;
};

class CCFJumpAction final : public CCFAction {
  public:
    CCFJumpAction(CCFActionList* owner, uint8_t kind, uint32_t device, uint32_t panel)
        : CCFAction(owner, kind), device_(device), panel_(panel) {}
    uint32_t Device() const { return device_; }
    // 0 = the device's first panel.
    uint32_t Panel() const { return panel_; }
    int Execute(CCFActionExecutor* executor) override;

  private:
    uint32_t device_;
    uint32_t panel_;
};

class CCFDelayAction final : public CCFAction {
  public:
    // The longest wait one delay action blocks for: a damaged or hostile value such as
    // 0xFFFFFFFF must not freeze the program.
    static constexpr uint32_t kMaxDelayMs = 10000;

    CCFDelayAction(CCFActionList* owner, uint8_t kind, uint32_t milliseconds)
        : CCFAction(owner, kind), milliseconds_(milliseconds) {}
    uint32_t Milliseconds() const { return milliseconds_; }
    // Sleeps on the calling thread (at most kMaxDelayMs); result 1.
    int Execute(CCFActionExecutor* executor) override;

  private:
    uint32_t milliseconds_;
};

// Kinds 5, 7 and 8: nothing to do.
class CCFIgnoredAction final : public CCFAction {
  public:
    CCFIgnoredAction(CCFActionList* owner, uint8_t kind) : CCFAction(owner, kind) {}
    int Execute(CCFActionExecutor*) override { return 0; }
};

class CCFDeviceAliasAction final : public CCFAction {
  public:
    CCFDeviceAliasAction(CCFActionList* owner, uint8_t kind, uint32_t device)
        : CCFAction(owner, kind), device_(device) {}
    uint32_t Device() const { return device_; }
    int Execute(CCFActionExecutor* executor) override;

  private:
    uint32_t device_;
};

// The action of the entry at `offset` (which lies inside the file); null for an unknown kind.
CCFAction* CreateCCFAction(CCFLoadContext& context, uint32_t offset, CCFActionList* owner);
