/*
 * Flips a value on click and keeps it consistent with an optional group. Changes go through Set,
 * which stores the value, lets the group switch the others off or overrules a switch-off, then
 * updates the checkmark and calls listeners. The toggle is registered with its group while active.
 */
#include "engine/ui/Toggle.h"

#include "engine/ui/ToggleGroup.h"

namespace sw {

SW_REGISTER_COMPONENT(Toggle)

void Toggle::Reflect(Fields<Toggle>& f) {
    ReflectSelectable(f);
    f.Field("isOn", &Toggle::isOn_)
        .Field("graphic", &Toggle::graphic_)
        .Field("group", &Toggle::group_);
}

void Toggle::SetGraphic(Graphic* g) {
    graphic_.Reset(g);
    ShowGraphic();
}

void Toggle::SetGroup(ToggleGroup* group) {
    if (group_.Get() == group) return;
    if (ToggleGroup* old = group_.Get()) old->UnregisterToggle(this);
    group_.Reset(group);
    // An inactive toggle just keeps the reference; OnEnable registers it later.
    if (group && isActiveAndEnabled()) {
        group->RegisterToggle(this);
        if (isOn_) group->NotifyToggleOn(this, true);
    }
}

void Toggle::OnEnable() {
    Selectable::OnEnable();
    if (ToggleGroup* g = group_.Get()) {
        g->RegisterToggle(this);
        // Others in the group are switched off without calling their listeners.
        if (isOn_ && g->isActiveAndEnabled()) g->NotifyToggleOn(this, false);
    }
    ShowGraphic();
}

void Toggle::OnDisable() {
    if (ToggleGroup* g = group_.Get()) g->UnregisterToggle(this);
    Selectable::OnDisable();
}

void Toggle::Set(bool value, bool notify) {
    const bool before = isOn_;
    // Stored before the group is asked, so AnyTogglesOn sees the new value. When B goes on while A
    // is on, A's nested Set(false) finds B on and stays off.
    isOn_ = value;
    ToggleGroup* g = group_.Get();
    if (g && g->isActiveAndEnabled() && isActiveAndEnabled()) {
        // The last toggle on in a group that must keep one stays on.
        if (isOn_ || (!g->AnyTogglesOn() && !g->allowSwitchOff())) {
            isOn_ = true;
            g->NotifyToggleOn(this, notify);
        }
    }
    ShowGraphic();
    // Compares the final value: clicking the only toggle on in a strict group goes true, false,
    // true and reports nothing.
    if (notify && before != isOn_) onValueChanged.Invoke(isOn_);
}

void Toggle::OnPointerClick(const PointerEventData&) {
    if (!IsInteractable()) return;
    SetIsOn(!isOn_);
}

void Toggle::ShowGraphic() {
    if (Graphic* g = graphic_.Get()) g->SetCrossFadeAlpha(isOn_ ? 1.0f : 0.0f);
}

}  // namespace sw
