/*
 * Turns pointer clicks and code presses into onClick, only while interactable.
 */
#include "engine/ui/Button.h"

namespace sw {

SW_REGISTER_COMPONENT(Button)

void Button::Press() {
    if (!IsInteractable()) return;
    onClick.Invoke();
}

void Button::OnPointerClick(const PointerEventData&) {
    Press();
}

}  // namespace sw
