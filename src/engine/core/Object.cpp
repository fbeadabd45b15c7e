/*
 * Hands out a table slot at construction, reusing freed ones first, and returns it at destruction;
 * the table itself does not shrink.
 */
#include "engine/core/Object.h"

namespace sw {

std::vector<std::unique_ptr<Object::Slot[]>> Object::chunks_;
uint32_t Object::slotCount_ = 0;
std::vector<uint32_t> Object::freeSlots_;

Object::Object() {
    if (!freeSlots_.empty()) {
        slot_ = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        slot_ = slotCount_++;
        if ((slot_ >> kChunkBits) == chunks_.size())
            chunks_.push_back(std::make_unique<Slot[]>(size_t{1} << kChunkBits));
    }
    Slot& s = SlotAt(slot_);
    s.object = this;
    generation_ = s.generation;
}

Object::~Object() {
    Slot& s = SlotAt(slot_);
    s.object = nullptr;
    // Handles holding the old generation stop resolving before the slot is reused.
    ++s.generation;
    freeSlots_.push_back(slot_);
}

}  // namespace sw
