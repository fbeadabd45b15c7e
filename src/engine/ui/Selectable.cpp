/*
 * Turns a control's state into a tint on its graphic. Pointer and flag changes, and a check in
 * each Update, go through ApplyTint, which compares the wanted colour with fadeTo_ and starts a
 * fade or sets the colour at once. Update then advances that fade, so a change in a canvas group
 * above shows without any event.
 */
#include "engine/ui/Selectable.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/CanvasGroup.h"

namespace sw {

void Selectable::SetInteractable(bool v) {
    if (v == interactable_) return;
    interactable_ = v;
    // Dropping the press here keeps pressedColor from returning when the flag is set again.
    if (!v) pressed_ = false;
    ApplyTint(false);
}

Graphic* Selectable::targetGraphic() const {
    // Unset (or gone): the graphic on this object, which may have been added after us.
    if (!targetGraphic_) targetGraphic_.Reset(GetComponent<Graphic>());
    return targetGraphic_.Get();
}

bool Selectable::GroupsInteractable() const {
    if (groupsSeen_ != CanvasGroup::InteractableVersion() ||
        hierarchySeen_ != GameObject::HierarchyVersion()) {
        groupsInteractable_ = CanvasGroup::EffectiveState(gameObject()).interactable;
        groupsSeen_ = CanvasGroup::InteractableVersion();
        hierarchySeen_ = GameObject::HierarchyVersion();
    }
    return groupsInteractable_;
}

bool Selectable::IsInteractable() const {
    return interactable_ && isActiveAndEnabled() && GroupsInteractable();
}

void Selectable::OnEnable() {
    ApplyTint(true);
}

void Selectable::OnDisable() {
    pressed_ = false;
    fading_ = false;
    fadeTo_ = Color::White();
    if (transition_ == SelectableTransition::ColorTint)
        if (Graphic* g = targetGraphic_.Get()) g->SetCrossFadeColor(Color::White());
}

void Selectable::OnPointerDown(const PointerEventData&) {
    if (!IsInteractable()) return;
    pressed_ = true;
    ApplyTint(false);
}

void Selectable::OnPointerUp(const PointerEventData&) {
    // Tests pressed_ rather than IsInteractable(), so a press still ends if a group blocked the
    // control meanwhile.
    if (!pressed_) return;
    pressed_ = false;
    ApplyTint(false);
}

Color Selectable::TargetTint() const {
    // Disabled wins over pressed.
    const Color& base = !IsInteractable() ? colors_.disabledColor
                        : pressed_        ? colors_.pressedColor
                                          : colors_.normalColor;
    const float m = colors_.colorMultiplier;
    return {base.r * m, base.g * m, base.b * m, base.a * m};
}

void Selectable::ApplyTint(bool instant) {
    if (transition_ != SelectableTransition::ColorTint) return;
    // Checked every frame: the graphic is looked up only when there is a tint to give it.
    const Color target = TargetTint();
    if (!instant && target == fadeTo_) return;
    Graphic* g = targetGraphic();
    // fadeTo_ is still the old colour here, so later frames retry until a graphic exists.
    if (!g) return;
    fadeTo_ = target;
    if (instant || colors_.fadeDuration <= 0.0f) {
        g->SetCrossFadeColor(target);
        fading_ = false;
        return;
    }
    // Starting from the colour now shown lets a fade interrupted midway turn without a jump.
    fadeFrom_ = g->crossFadeColor();
    fadeElapsed_ = 0.0f;
    fading_ = true;
}

void Selectable::Update() {
    // Groups above may have changed what this control may do.
    ApplyTint(false);
    if (!fading_) return;
    Graphic* g = targetGraphic();
    if (!g) {
        fading_ = false;
        return;
    }
    fadeElapsed_ += Time::unscaledDeltaTime();
    // With a fadeDuration of 0.1, 0.05 s elapsed gives t = 0.5; a long frame is capped at 1 and
    // lands exactly on fadeTo_.
    const float t = std::min(1.0f, fadeElapsed_ / colors_.fadeDuration);
    g->SetCrossFadeColor(t >= 1.0f ? fadeTo_ : Color::Lerp(fadeFrom_, fadeTo_, t));
    if (t >= 1.0f) fading_ = false;
}

}  // namespace sw
