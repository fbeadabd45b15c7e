/*
 * Tracks registered toggles and switches the others off when one goes on. It works by calling back
 * into each toggle's setter, which in turn queries this group, so the two classes recurse into
 * each other.
 */
#include "engine/ui/ToggleGroup.h"

#include <algorithm>

#include "engine/ui/Toggle.h"

namespace sw {

SW_REGISTER_COMPONENT(ToggleGroup)

void ToggleGroup::RegisterToggle(Toggle* toggle) {
    for (const auto& t : toggles_)
        if (t.Get() == toggle) return;
    toggles_.emplace_back(toggle);
}

// Also drops references whose toggle is gone.
void ToggleGroup::UnregisterToggle(Toggle* toggle) {
    std::erase_if(toggles_, [toggle](const Ref<Toggle>& t) { return !t || t.Get() == toggle; });
}

bool ToggleGroup::AnyTogglesOn() const {
    for (const auto& t : toggles_)
        if (t && t->isOn()) return true;
    return false;
}

void ToggleGroup::NotifyToggleOn(Toggle* toggle, bool notify) {
    // Index loop: listeners may register or unregister toggles.
    for (size_t i = 0; i < toggles_.size(); ++i) {
        Toggle* t = toggles_[i].Get();
        // Skipping toggles already off spares them a needless setter call.
        if (!t || t == toggle || !t->isOn()) continue;
        if (notify)
            t->SetIsOn(false);
        else
            t->SetIsOnWithoutNotify(false);
    }
}

void ToggleGroup::SetAllTogglesOff(bool notify) {
    const bool old = allowSwitchOff_;
    // Without this, a toggle in a strict group would find no other on and switch itself back on.
    // The old setting returns after the loop, so listeners called meanwhile see switching off
    // allowed.
    allowSwitchOff_ = true;
    for (size_t i = 0; i < toggles_.size(); ++i) {
        Toggle* t = toggles_[i].Get();
        if (!t) continue;
        if (notify)
            t->SetIsOn(false);
        else
            t->SetIsOnWithoutNotify(false);
    }
    allowSwitchOff_ = old;
}

}  // namespace sw
