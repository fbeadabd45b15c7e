#pragma once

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
    void SetInteractable(bool v) { interactable_ = v; }
    bool blocksRaycasts() const { return blocksRaycasts_; }
    void SetBlocksRaycasts(bool v) { blocksRaycasts_ = v; }
    bool ignoreParentGroups() const { return ignoreParentGroups_; }
    void SetIgnoreParentGroups(bool v) { ignoreParentGroups_ = v; }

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
    float alpha_ = 1.0f;
    bool interactable_ = true;
    bool blocksRaycasts_ = true;
    bool ignoreParentGroups_ = false;
};

}  // namespace sw
