#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"

namespace sw {

class CanvasGroup;
class Graphic;
class RectTransform;

// Base of the UI components. The layout and hit-test walks look at every component of every
// UI object each time. A cast per component compares type names (it was most of a hit
// test's cost), so UI components mark their object slot instead, and Of() reads the mark.
class UiComponent : public Component {
public:
    UiComponent();
    ~UiComponent() override;

    virtual Graphic* AsGraphic() { return nullptr; }
    virtual const CanvasGroup* AsCanvasGroup() const { return nullptr; }
    virtual const RectTransform* AsRectTransform() const { return nullptr; }

    // The UI component `c` is, or null.
    static UiComponent* Of(Component* c) {
        const uint32_t slot = c->InstanceSlot();
        return slot < marks_.size() && marks_[slot] ? static_cast<UiComponent*>(c) : nullptr;
    }
    static const UiComponent* Of(const Component* c) { return Of(const_cast<Component*>(c)); }

private:
    // One flag per object slot: set while a UI component holds the slot.
    static inline std::vector<uint8_t> marks_;
};

}  // namespace sw
