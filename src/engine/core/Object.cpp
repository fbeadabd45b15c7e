/*
 * Gives each object a table slot, reusing freed ones first, and raises the slot's generation on
 * destruction so that older handles stop resolving.
 */
#include "engine/core/Object.h"

namespace sw {

std::vector<Object::Slot> Object::slots_;
std::vector<uint32_t> Object::freeSlots_;

Object::Object() {
    if (!freeSlots_.empty()) {
        slot_ = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        slot_ = static_cast<uint32_t>(slots_.size());
        slots_.push_back({});
    }
    Slot& s = slots_[slot_];
    s.object = this;
    generation_ = s.generation;
}

Object::~Object() {
    Slot& s = slots_[slot_];
    s.object = nullptr;
    // A handle that holds generation 0 no longer matches once this reads 1, even after the slot is
    // reused.
    ++s.generation;
    freeSlots_.push_back(slot_);
}

}  // namespace sw
