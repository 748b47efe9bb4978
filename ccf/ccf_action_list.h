// An action list record: a count, a kept byte and that many 9-byte action entries.
#pragma once

#include <cstdint>
#include <memory>
#include <span>

#include "ccf/ccf_action.h"
#include "ccf/ccf_iterator.h"
#include "ccf/ccf_load_context.h"
#include "ccf/ccf_object.h"

class CCFActionList final : public CCFObject {
  public:
    static constexpr uint32_t kHeaderSize = 2;

    CCFActionList(CCFLoadContext& context, uint32_t offset);

    uint8_t ActionCount() const { return count_; }
    uint8_t SecondByte() const { return secondByte_; }
    // One entry per action; null for an unknown kind and for entries past the end of the file.
    std::span<CCFAction* const> Actions() const { return actions_; }
    // The list's name (the button label or device key name), null until set.
    const char* Name() const { return name_; }
    // An empty or unset text leaves the name null. The text is not copied: it is a text of the
    // tree or a literal, which lives as long as the tree.
    void SetName(const CCFString& name);
    void SetName(const char* name);

    // The actions in order, ending at the first unknown kind.
    std::unique_ptr<CCFIterator<CCFAction>> NewActionIterator() const;

  private:
    uint8_t count_;
    uint8_t secondByte_;
    std::span<CCFAction*> actions_;
    const char* name_ = nullptr;
};

// The list at `reference`; null for 0, a record past the end of the file or past the budget.
CCFActionList* CreateCCFActionList(CCFLoadContext& context, uint32_t reference);
