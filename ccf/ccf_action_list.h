// An action list record: a count, a kept byte and that many 9-byte action entries.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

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
    const std::vector<std::unique_ptr<CCFAction>>& Actions() const { return actions_; }
    // The list's name (the button label or device key name), null until set.
    const char* Name() const { return name_ ? name_->c_str() : nullptr; }
    // An empty or unset text leaves the name null.
    void SetName(const CCFString& name);
    void SetName(const char* name);

    // The actions in order, ending at the first unknown kind.
    std::unique_ptr<CCFIterator<CCFAction>> NewActionIterator() const;

  private:
    uint8_t count_;
    uint8_t secondByte_;
    std::vector<std::unique_ptr<CCFAction>> actions_;
    std::optional<std::string> name_;
};

// The list at `reference`; null for 0, a record past the end of the file or past the budget.
std::unique_ptr<CCFActionList> CreateCCFActionList(CCFLoadContext& context, uint32_t reference);
