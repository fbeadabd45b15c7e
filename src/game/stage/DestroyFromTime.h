#pragma once

#include "engine/content/ComponentRegistry.h"
#include "engine/core/Component.h"

// Destroys its own object once it has lived AliveTime seconds of game time.
class DestroyFromTime : public sw::Component {
    SW_COMPONENT(DestroyFromTime)
public:
    float AliveTime = 0.0f;
    float m_TimeCount = 0.0f;

    static void Reflect(sw::Fields<DestroyFromTime>& f) {
        f.Field("AliveTime", &DestroyFromTime::AliveTime);
    }

    void Update() override;
};
