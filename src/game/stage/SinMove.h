#pragma once

#include "engine/content/ComponentRegistry.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

// Swings Contents along this object's local x axis between -Width/2 and +Width/2, one
// full swing every 2 * Second seconds, starting at phase StartSecond. Second must not be 0.
class SinMove : public sw::Component {
    SW_COMPONENT(SinMove)
public:
    float Width = 0.0f;
    float Second = 1.0f;
    float StartSecond = 0.0f;
    sw::Ref<sw::Transform> Contents;
    float m_Count = 0.0f;

    static void Reflect(sw::Fields<SinMove>& f) {
        f.Field("Width", &SinMove::Width)
            .Field("Second", &SinMove::Second)
            .Field("StartSecond", &SinMove::StartSecond)
            .Field("Contents", &SinMove::Contents);
    }

    // Where Contents stands for a phase count, in world space.
    glm::vec3 PositionAt(float count) const;

    void Start() override;
    void Update() override;
};
