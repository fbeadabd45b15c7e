#pragma once

#include <glm/glm.hpp>

#include "engine/content/ComponentRegistry.h"
#include "engine/core/Component.h"
#include "game/flow/IBaseGameObject.h"

// Spins its object from its start angles at RotateSpeed degrees per second per axis. Food
// on the course spins with it; the player switches it off when an item joins the stack.
class AutoRotate : public sw::Component, public IBaseGameObject {
    SW_COMPONENT(AutoRotate)
public:
    glm::vec3 RotateSpeed{0.0f};
    glm::vec3 StartEulerRotate{0.0f};
    glm::vec3 EulerRotate{0.0f};

    static void Reflect(sw::Fields<AutoRotate>& f) {
        f.Field("RotateSpeed", &AutoRotate::RotateSpeed);
    }

    // Back to the start angles on the next frame.
    void Initialize() override;

    void Start() override;
    void Update() override;
};
