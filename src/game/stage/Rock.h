#pragma once

#include <vector>

#include "engine/content/ComponentRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/physics/Collider.h"
#include "engine/render/MeshRenderer.h"
#include "game/flow/IBaseGameObject.h"

// A rock on the course. Its collider is tagged "Wall": the player loses its stack on it and
// then hides the rock and switches its colliders off, so it is hit once per level.
class Rock : public sw::Component, public IBaseGameObject {
    SW_COMPONENT(Rock)
public:
    sw::Ref<sw::Collider> Collider;
    std::vector<sw::Ref<sw::Collider>> ColliderList;
    sw::Ref<sw::MeshRenderer> Renderer;

    static void Reflect(sw::Fields<Rock>& f) {
        f.Field("Collider", &Rock::Collider)
            .Field("ColliderList", &Rock::ColliderList)
            .Field("Renderer", &Rock::Renderer);
    }

    // Shown, colliders on.
    void Initialize() override;
    void Show();
    void Hide();
    void EnableCollider();
    void DisableCollider();
};
