#include "engine/ui/UiComponent.h"

namespace sw {

UiComponent::UiComponent() {
    const uint32_t slot = InstanceSlot();
    if (slot >= marks_.size()) marks_.resize(slot + 1, 0);
    marks_[slot] = 1;
}

UiComponent::~UiComponent() {
    // The slot is freed (and may be reused by any object) right after this.
    marks_[InstanceSlot()] = 0;
}

}  // namespace sw
