#pragma once

#include <glm/glm.hpp>

#include "engine/content/ComponentRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

// Trails a target after all updates, each axis by its own fixed per-frame fraction.
class FollowTarget : public sw::Component {
    SW_COMPONENT(FollowTarget)
public:
    sw::Ref<sw::Transform> Target;
    glm::vec3 Offset{0.0f};
    // Per-axis fraction of the remaining distance covered each frame (1 = snap).
    glm::vec3 MovePow{1.0f, 1.0f, 1.0f};

    // Snaps onto the target (plus Offset); nothing without a target.
    void FixPosition();

    void Start() override;
    void LateUpdate() override;

    static void Reflect(sw::Fields<FollowTarget>& f) {
        f.Field("Target", &FollowTarget::Target)
            .Field("Offset", &FollowTarget::Offset)
            .Field("MovePow", &FollowTarget::MovePow);
    }
};
