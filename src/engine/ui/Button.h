#pragma once

#include "engine/content/ComponentRegistry.h"
#include "engine/core/Event.h"
#include "engine/ui/Selectable.h"

namespace sw {

// A push button: onClick runs when it is pressed and released over itself while
// interactable.
class Button : public Selectable {
    SW_COMPONENT(Button)
public:
    Event<> onClick;

    // Clicks as a pointer would (the debug tools and tests press buttons this way).
    void Press();

    void OnPointerClick(const PointerEventData& data) override;

    static void Reflect(Fields<Button>& f) { ReflectSelectable(f); }
};

}  // namespace sw
