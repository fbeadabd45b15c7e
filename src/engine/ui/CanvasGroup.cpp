/*
 * Works out the alpha and input flags that nested groups pass down to an object. Apply adds one
 * object's groups to an inherited state, and EffectiveState chains it from the topmost ancestor
 * down.
 */
#include "engine/ui/CanvasGroup.h"

#include <algorithm>

#include "engine/core/GameObject.h"

namespace sw {

SW_REGISTER_COMPONENT(CanvasGroup)

void CanvasGroup::Reflect(Fields<CanvasGroup>& f) {
    f.Field("alpha", &CanvasGroup::alpha_)
        .Field("interactable", &CanvasGroup::interactable_)
        .Field("blocksRaycasts", &CanvasGroup::blocksRaycasts_)
        .Field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups_);
}

void CanvasGroup::SetInteractable(bool v) {
    // The version moves only on a real change, so setting the same value again doesn't disturb
    // anything comparing versions.
    if (v == interactable_) return;
    interactable_ = v;
    ++s_interactableVersion;
}

void CanvasGroup::SetIgnoreParentGroups(bool v) {
    if (v == ignoreParentGroups_) return;
    ignoreParentGroups_ = v;
    ++s_interactableVersion;
}

void CanvasGroup::SetAlpha(float alpha) {
    alpha_ = std::clamp(alpha, 0.0f, 1.0f);
}

CanvasGroup::State CanvasGroup::Apply(const GameObject* object, State inherited) {
    State s = inherited;
    for (const auto& c : object->components()) {
        const UiComponent* ui = UiComponent::Of(c.get());
        const CanvasGroup* g = ui ? ui->AsCanvasGroup() : nullptr;
        if (!g || !g->isActiveAndEnabled()) continue;
        // Drops all that was inherited: alpha 0.5 under a 0.5 parent gives 0.25 normally, but 0.5
        // here.
        if (g->ignoreParentGroups_) s = State{};
        // Clamped again because Reflect binds the field directly, bypassing SetAlpha.
        s.alpha *= std::clamp(g->alpha_, 0.0f, 1.0f);
        s.interactable = s.interactable && g->interactable_;
        s.blocksRaycasts = s.blocksRaycasts && g->blocksRaycasts_;
    }
    return s;
}

CanvasGroup::State CanvasGroup::EffectiveState(const GameObject* object) {
    if (!object) return {};
    return Apply(object, EffectiveState(object->parentObject()));
}

}  // namespace sw
