#pragma once

#include <vector>

#include "engine/content/ComponentRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/physics/Collider.h"
#include "game/flow/IBaseGameObject.h"

// A pole the runner can hit ("Wall" colliders). DisableCollider is reached by name from a
// trigger or an event binding. Blades and doors carry one too, so the level reset switches
// on the colliders that food or the runner spent during the last run.
class HitPole : public sw::Component, public IBaseGameObject {
    SW_COMPONENT(HitPole)
public:
    sw::Ref<sw::Collider> Collider;
    std::vector<sw::Ref<sw::Collider>> ColliderList;

    static void Reflect(sw::Fields<HitPole>& f) {
        f.Field("Collider", &HitPole::Collider).Field("ColliderList", &HitPole::ColliderList);
    }

    // Colliders on.
    void Initialize() override;
    void EnableCollider();
    void DisableCollider();
};
