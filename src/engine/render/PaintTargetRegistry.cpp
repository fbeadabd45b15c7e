/*
 * Keeps a flat list of paint targets in which each target stores its own slot index, so Remove
 * takes constant time. Add does not look for duplicates, so a target must not be listed already.
 */
#include "engine/render/PaintTargetRegistry.h"

#include "engine/render/PaintTarget.h"

namespace sw {

PaintTargetRegistry::~PaintTargetRegistry() {
    for (PaintTarget* t : painted_) {
        t->registry_ = nullptr;
        t->registryIndex_ = -1;
    }
}

void PaintTargetRegistry::Add(PaintTarget* t) {
    t->registry_ = this;
    t->registryIndex_ = static_cast<int32_t>(painted_.size());
    painted_.push_back(t);
}

void PaintTargetRegistry::Remove(PaintTarget* t) {
    const int32_t i = t->registryIndex_;
    if (t->registry_ != this || i < 0 || i >= static_cast<int32_t>(painted_.size())) return;
    // The last entry fills the gap; t's own fields are reset afterwards, because t may itself be
    // that entry.
    PaintTarget* last = painted_.back();
    painted_[static_cast<size_t>(i)] = last;
    last->registryIndex_ = i;
    painted_.pop_back();
    t->registry_ = nullptr;
    t->registryIndex_ = -1;
}

void PaintTargetRegistry::ClearAll() {
    for (PaintTarget* t : painted_) {
        t->marks_.clear();
        t->paintCount_ = 0;
        t->registry_ = nullptr;
        t->registryIndex_ = -1;
    }
    painted_.clear();
}

}  // namespace sw
