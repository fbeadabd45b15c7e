#pragma once

#include <cstdint>

#include "engine/content/ComponentRegistry.h"
#include "engine/content/Reflection.h"
#include "engine/tween/IAlphaTarget.h"
#include "engine/ui/UiComponent.h"

namespace sw {

class GameObject;

// Fades and locks a whole UI subtree. Alpha multiplies down the hierarchy with the groups
// above; interactable and blocksRaycasts are and-ed with them. A group that ignores its
// parent groups starts afresh. Alpha does not affect hit testing: a transparent group
// still blocks touches until blocksRaycasts is switched off.
class CanvasGroup final : public UiComponent, public IAlphaTarget {
    SW_COMPONENT(CanvasGroup)
public:
    // Fade tweens drive it (Tweens::Fade(group, 0, 0.2f)).
    float alpha() const override { return alpha_; }
    // Clamped to [0, 1].
    void SetAlpha(float alpha) override;
    bool interactable() const { return interactable_; }
    void SetInteractable(bool v);
    bool blocksRaycasts() const { return blocksRaycasts_; }
    void SetBlocksRaycasts(bool v) { blocksRaycasts_ = v; }
    bool ignoreParentGroups() const { return ignoreParentGroups_; }
    void SetIgnoreParentGroups(bool v);

    // Grows whenever a group's say on interactable may have changed (its flags, a group
    // enabled, disabled or gone); with GameObject::HierarchyVersion() it tells a control
    // when to look at its groups again.
    static uint64_t InteractableVersion() { return s_interactableVersion; }

    void OnEnable() override { ++s_interactableVersion; }
    void OnDisable() override { ++s_interactableVersion; }
    ~CanvasGroup() override { ++s_interactableVersion; }

    // What the enabled groups on an object and its ancestors make of it.
    struct State {
        float alpha = 1.0f;
        bool interactable = true;
        bool blocksRaycasts = true;
    };
    static State EffectiveState(const GameObject* object);
    // Combines the groups on one object with the state inherited from its parent.
    static State Apply(const GameObject* object, State inherited);

    const CanvasGroup* AsCanvasGroup() const override { return this; }

    static void Reflect(Fields<CanvasGroup>& f);

private:
    static inline uint64_t s_interactableVersion = 0;

    float alpha_ = 1.0f;
    bool interactable_ = true;
    bool blocksRaycasts_ = true;
    bool ignoreParentGroups_ = false;
};

}  // namespace sw
