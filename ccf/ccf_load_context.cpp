#include "ccf/ccf_load_context.h"

#include <algorithm>

CCFLoadContext::CCFLoadContext(CCFBytes bytes)
    : bytes_(bytes), budget_(kBudgetBase + kBudgetPerFileByte * bytes.Size()),
      icons_(std::make_shared<CCFIconStore>()) {}

bool CCFLoadContext::Charge(uint64_t bytes) {
    if (bytes > budget_)
        return false;
    budget_ -= bytes;
    return true;
}

bool CCFLoadContext::EnterFrame(uint32_t offset) {
    if (framePath_.size() >= kMaxFrameDepth)
        return false;
    if (std::find(framePath_.begin(), framePath_.end(), offset) != framePath_.end())
        return false;
    framePath_.push_back(offset);
    return true;
}

void CCFLoadContext::LeaveFrame() {
    if (!framePath_.empty())
        framePath_.pop_back();
}
