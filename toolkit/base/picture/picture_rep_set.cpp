/*
 * Shares loaded pictures between handles by two levels of counting. The user count decides whether
 * the set exists, so add_user must come before instance is used; within the set, acquire and
 * release count the handles of each node. Neither count is locked.
 */
#include "toolkit/base/picture/picture_rep_set.h"

namespace {

// Plain process-wide state of the user-interface thread, as the toolkit keeps its registries.
std::unique_ptr<PictureRepSet> the_set;
uint32_t the_users = 0;

} // namespace

bool PictureKey::operator<(const PictureKey& other) const {
    if (scale != other.scale) {
        return scale < other.scale;
    }
    // A nonzero comparison settles the order; only equal paths go on to the names.
    if (int order = path.compare(other.path)) {
        return order < 0;
    }
    return name.compare(other.name) < 0;
}

void PictureRepSet::add_user() {
    if (the_users++ == 0) {
        the_set = std::make_unique<PictureRepSet>();
    }
}

void PictureRepSet::remove_user() {
    if (the_users > 0 && --the_users == 0) {
        the_set.reset();
    }
}

PictureRepSet* PictureRepSet::instance() {
    return the_set.get();
}

PictureRepNode* PictureRepSet::acquire(const PictureKey& key) {
    auto found = nodes_.find(key);
    if (found == nodes_.end()) {
        PictureRepNode node;
        node.key = key;
        node.rep = std::make_unique<PictureRep>(key);
        found = nodes_.emplace(key, std::move(node)).first;
    }
    // A new node starts at 0, so new and found nodes both gain one here. Map nodes stay in place,
    // so the returned pointer survives later insertions.
    ++found->second.count;
    return &found->second;
}

void PictureRepSet::release(PictureRepNode* node) {
    if (node && --node->count == 0) {
        nodes_.erase(node->key);
    }
}
