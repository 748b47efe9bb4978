/*
 * Keeps the accounts of one load: the bytes charged against the budget, the frames still being
 * built, and the pixel objects found again by icon offset.
 */
#include "ccf/ccf_load_context.h"

#include <algorithm>

#include "ccf/ccf_icon.h"

CCFLoadContext::CCFLoadContext(CCFBytes bytes, CCFArena& arena)
    : bytes_(bytes), arena_(arena), usedBefore_(arena.BytesUsed()),
      budget_(BudgetFor(bytes.Size())) {}

bool CCFLoadContext::Reserve(uint64_t bytes) {
    if (!Charge(bytes))
        return false;
    // Used() adds this to the arena's own count, so later charges find the space taken before
    // anything is allocated.
    reserved_ += bytes;
    return true;
}

bool CCFLoadContext::EnterFrame(uint32_t offset) {
    if (framePath_.size() >= kMaxFrameDepth)
        return false;
    // Only frames still open are searched, so a frame may occur twice side by side but not inside
    // itself.
    if (std::find(framePath_.begin(), framePath_.end(), offset) != framePath_.end())
        return false;
    framePath_.push_back(offset);
    return true;
}

void CCFLoadContext::LeaveFrame() {
    if (!framePath_.empty())
        framePath_.pop_back();
}

CCFIconPixels* CCFLoadContext::FindIconPixels(uint32_t offset) {
    CCFIconPixels** known = icons_.Find(offset);
    return known ? *known : nullptr;
}

CCFIconPixels* CCFLoadContext::AddIconPixels(uint32_t offset) {
    CCFIconPixels* pixels = arena_.New<CCFIconPixels>(&arena_);
    bool added = false;
    icons_.Insert(offset, &added) = pixels;
    return pixels;
}
